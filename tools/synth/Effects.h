// The sound effects: one recipe per kind of sound, tuned by the parameters of the effect list.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace synth {

struct EffectDef {
    std::string id, out, recipe;
    std::map<std::string, std::string> params;
    double number(const std::string& key, double def) const;
    std::vector<double> numbers(const std::string& key) const;  // "a,b,c"
};

// Reads the effect list (one effect per line: id, output path, recipe, key=value...).
bool parseEffects(const std::string& path, std::vector<EffectDef>& out, std::string& error);
// Mono samples at the synthesiser's rate, normalised to the effect's peak (dBFS, "peak=").
// Empty when the recipe is unknown.
std::vector<float> renderEffect(const EffectDef& e);
bool knownRecipe(const std::string& recipe);

}  // namespace synth
