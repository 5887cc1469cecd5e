// Effect recipes: ticks, chimes, cracks, clinks, whooshes, thumps, swirls and bells.
#include "Effects.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include "Dsp.h"

namespace synth {

// Reads a text list of sound effects and renders each entry to a mono buffer. parseEffects turns
// each line into an EffectDef whose settings stay as strings; the recipes read them later through
// number() and numbers(), with a default for what is absent. renderEffect finds the recipe in the
// table, gives it a generator seeded for that effect alone, then centres, fades and scales the
// result. Levels inside a recipe therefore matter only relative to each other. The order of random
// draws within a recipe is part of its sound.
double EffectDef::number(const std::string& key, double def) const {
    auto it = params.find(key);
    if (it == params.end()) return def;
    try {
        // stod reads a leading number and ignores what follows, so "12ms" gives 12. Text without a
        // number, or out of range, throws and yields the default without any report.
        return std::stod(it->second);
    } catch (...) {
        return def;
    }
}

std::vector<double> EffectDef::numbers(const std::string& key) const {
    std::vector<double> out;
    auto it = params.find(key);
    if (it == params.end()) return out;
    std::stringstream ss(it->second);
    std::string part;
    // Pieces that do not parse are dropped and the rest keep their order: "79,x,83" gives 79 and
    // 83. Callers must therefore cope with a shorter or empty list.
    while (std::getline(ss, part, ',')) {
        try {
            out.push_back(std::stod(part));
        } catch (...) {
        }
    }
    return out;
}

namespace {

using Buf = std::vector<float>;

// A small tuned ping: a few partials with the given ratios, fading fast (bars, tines, glass).
void ping(Buf& b, double t0, double hz, double amp, double decay, const std::vector<double>& ratios,
          const std::vector<double>& amps, Rng& rng) {
    // amps needs at least as many entries as ratios. Higher partials fade sooner: a decay of 0.12
    // s becomes 0.12, 0.067 and 0.046 s for the first three. A start beyond the buffer's end adds
    // nothing.
    int at = samplesOf(t0);
    for (std::size_t k = 0; k < ratios.size(); ++k)
        addPartial(b, at, static_cast<int>(b.size()) - at, hz * ratios[k], amp * amps[k], decay / (1.0 + k * 0.8),
                   rng.uni() * 2 * kPi, 0.0008);
}

// Noise through a band-pass whose centre moves from f0 to f1 (exponentially) under an envelope.
// Two filters in a row keep the band narrow, so the movement is heard as a sweep.
void sweptNoise(Buf& b, double t0, double len, double f0, double f1, double q, double amp,
                const std::function<double(double)>& env, Rng& rng) {
    Svf f, g;
    int at = samplesOf(t0), n = samplesOf(len);
    for (int i = 0; i < n && at + i < static_cast<int>(b.size()); ++i) {
        // u runs over the requested length even when the buffer ends sooner, so a cut sweep keeps
        // its speed and envelope.
        double u = static_cast<double>(i) / n;
        // The tangent in set() is costly, so the centre moves once every 16 samples, about 0.36
        // ms. The first pass always sets the filters before they are used.
        if ((i & 15) == 0) {
            // Equal times cover equal musical intervals: from 700 to 2200 Hz the midpoint is 1241
            // Hz, not 1450. Both ends must be above zero.
            double fc = f0 * std::pow(f1 / f0, u);
            f.set(fc, q);
            g.set(fc, q);
        }
        f.process(rng.bip());
        // Dividing by q after each filter cancels its gain at the centre, so q changes the width
        // of the band without raising its peak.
        g.process(f.bp / q);
        b[at + i] += static_cast<float>(amp * env(u) * g.bp / q);
    }
}

// Zero at both ends and 1 at u = 0.5. The clamp holds it at zero outside that range instead of
// letting the curve repeat.
double hann(double u) { return std::sin(kPi * std::clamp(u, 0.0, 1.0)) * std::sin(kPi * std::clamp(u, 0.0, 1.0)); }

Buf tick(const EffectDef& e, Rng& rng) {
    Buf b(samplesOf(e.number("len", 0.06)), 0.0f);
    double f = e.number("freq", 1900);
    // Phase 0 starts each partial at a zero crossing. The half-frequency one lasts longest and
    // gives the tick its body.
    addPartial(b, 0, static_cast<int>(b.size()), f, 1.0, 0.010, 0, 0.0005);
    addPartial(b, 0, static_cast<int>(b.size()), f * 2.71, 0.25, 0.005, 0, 0.0005);
    addPartial(b, 0, static_cast<int>(b.size()), f * 0.5, 0.35, 0.018, 0, 0.001);
    OnePole lp;
    lp.set(5000);
    // A 4 ms burst of dulled noise, faded linearly to nothing, adds the contact sound to the pure
    // tones.
    const int knock = samplesOf(0.004);
    for (int i = 0; i < knock; ++i) b[i] += static_cast<float>(0.3 * lp.process(rng.bip()) * (1.0 - double(i) / knock));
    return b;
}

Buf blip(const EffectDef& e, Rng& rng) {
    Buf b(samplesOf(e.number("len", 0.09)), 0.0f);
    double f = midiToHz(e.number("note", 91));
    ping(b, 0.0, f, 1.0, 0.05, {1.0, 2.0, 3.01}, {1.0, 0.25, 0.1}, rng);
    // The second ping comes 18 ms later, a fifth higher and at half the level, so the ear takes
    // the pair as one rising blip.
    ping(b, 0.018, f * 1.5, 0.5, 0.04, {1.0, 2.0}, {1.0, 0.2}, rng);
    return b;
}

Buf put(const EffectDef& e, Rng& rng) {
    Buf b(samplesOf(e.number("len", 0.22)), 0.0f);
    double f = e.number("thud", 170);
    double ph = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The pitch starts at 1.6 times f and drops with a 12 ms time constant: 272 Hz falling to
        // 170 by default. Summing the phase step by step keeps the wave continuous while the
        // frequency moves.
        ph += 2 * kPi * f * (1.0 + 0.6 * std::exp(-t / 0.012)) / kRate;
        b[i] += static_cast<float>(std::sin(ph) * std::exp(-t / 0.035) * std::min(1.0, t / 0.001));
    }
    OnePole lp;
    lp.set(600);
    const int thump = samplesOf(0.03);
    for (int i = 0; i < thump; ++i)
        b[i] += static_cast<float>(0.5 * lp.process(rng.bip()) * std::exp(-i / (0.008 * kRate)) * (1.0 - double(i) / thump));
    double bell = midiToHz(e.number("bell", 81));
    // The bell enters 12 ms after the thud, so the low onset is heard first.
    ping(b, 0.012, bell, 0.3, 0.12, {1.0, 2.0, 4.17}, {1.0, 0.3, 0.15}, rng);
    return b;
}

Buf crack(const EffectDef& e, Rng& rng) {
    Buf b(samplesOf(e.number("len", 0.32)), 0.0f);
    Svf hp;
    hp.set(2500, 0.7);
    const int burst = samplesOf(0.012);
    // Only the filter's high-pass output is used; process() must run first to refresh it.
    for (int i = 0; i < burst; ++i) {
        hp.process(rng.bip());
        b[i] += static_cast<float>(0.6 * hp.hp * std::exp(-i / (0.004 * kRate)) * (1.0 - double(i) / burst));
    }
    // Crackle: short band-passed bursts, densest at the start.
    for (int k = 0; k < 14; ++k) {
        // The power pulls the times towards zero: a draw of 0.5 lands at 20 ms, not 30.
        double t = 0.06 * std::pow(rng.uni(), 1.6);
        double fc = rng.range(2800, 8000);
        sweptNoise(b, t, 0.008, fc, fc * 0.9, 4.0, rng.range(0.4, 1.0), [](double u) { return std::exp(-6 * u); }, rng);
    }
    // The glass itself: inharmonic ringing partials.
    const double glass[4] = {2350, 3720, 5180, 6930};
    double tune = e.number("tune", 1.0);
    // (Random draws each in a statement of their own: argument order is up to the compiler.)
    for (int k = 0; k < 4; ++k) {
        // Each partial is mistuned by up to 2 percent, so the ratios differ between seeds, while
        // tune moves the whole set.
        double hz = glass[k] * tune * rng.range(0.98, 1.02);
        double phase = rng.uni() * 2 * kPi;
        addPartial(b, 0, static_cast<int>(b.size()), hz, 0.22 / (1 + k * 0.3), 0.16 / (1 + k * 0.5), phase, 0.0005);
    }
    // Shards tinkling down.
    for (int k = 0; k < 6; ++k) {
        // The shards begin after the burst and most of the crackle, so they stand out as separate
        // pings.
        double t = rng.range(0.05, 0.24);
        double hz = rng.range(4500, 9000);
        double amp = rng.range(0.06, 0.14);
        ping(b, t, hz, amp, 0.04, {1.0, 1.63}, {1.0, 0.4}, rng);
    }
    return b;
}

Buf clink(const EffectDef& e, Rng& rng) {
    Buf b(samplesOf(e.number("len", 0.25)), 0.0f);
    double f = e.number("freq", 1200);
    int hits = static_cast<int>(e.number("hits", 2));
    for (int h = 0; h < hits; ++h) {
        // The random part is at most 8 ms against a spacing of 42 ms, so hits keep their order.
        double t = h * 0.042 + rng.range(0.0, 0.008);
        // Levels run 1, 0.55, 0.275. The first hit is a case of its own because h is the divisor.
        double amp = h == 0 ? 1.0 : 0.55 / h;
        double fh = f * (1.0 + 0.07 * h) * rng.range(0.99, 1.01);
        ping(b, t, fh, amp, 0.11, {1.0, 2.32, 4.25, 6.63, 9.38}, {1.0, 0.6, 0.35, 0.2, 0.1}, rng);
        // A new filter for each hit, so nothing rings over from the last one.
        Svf hp;
        hp.set(6000, 0.7);
        int at = samplesOf(t);
        const int tick = samplesOf(0.003);
        for (int i = 0; i < tick && at + i < static_cast<int>(b.size()); ++i) {
            hp.process(rng.bip());
            b[at + i] += static_cast<float>(0.4 * amp * hp.hp * (1.0 - double(i) / tick));
        }
    }
    return b;
}

// Celesta-like notes one after another, with a faint shimmer: the match chimes.
Buf chime(const EffectDef& e, Rng& rng) {
    auto notes = e.numbers("notes");
    double gap = e.number("gap", 0.03);
    // The default length leaves 0.26 s after the last gap, up to 0.4 s in all: three notes at 0.03
    // s give 0.35 s. A list without notes still leaves the shimmer.
    double len = e.number("len", std::min(0.4, gap * notes.size() + 0.26));
    Buf b(samplesOf(len), 0.0f);
    for (std::size_t k = 0; k < notes.size(); ++k) {
        double f = midiToHz(notes[k]);
        // Later notes are slightly louder, 0.8, 0.85, 0.9 and 0.95 for four of them, so the run
        // leads upward.
        ping(b, gap * k, f, 0.8 + 0.2 * k / std::max<std::size_t>(1, notes.size()), e.number("decay", 0.22),
             {1.0, 2.0, 3.0, 4.0}, {1.0, 0.3, 0.08, 0.12}, rng);
    }
    double sparkle = e.number("sparkle", 0.08);
    // The shimmer lasts at most 0.2 s and falls off from the start, so it colours the onset rather
    // than the ringing notes.
    sweptNoise(b, 0.0, std::min(len, 0.2), 7000, 9000, 1.2, sparkle, [](double u) { return std::exp(-5 * u); }, rng);
    return b;
}

Buf whoosh(const EffectDef& e, Rng& rng) {
    double len = e.number("len", 0.12);
    Buf b(samplesOf(len), 0.0f);
    // Raising u to 0.7 before the Hann curve moves the peak from the middle to about 37 percent,
    // giving a quicker swell and a longer fade.
    sweptNoise(b, 0.0, len, e.number("from", 700), e.number("to", 2200), e.number("q", 1.3), 1.0,
               [](double u) { return hann(std::pow(u, 0.7)); }, rng);
    return b;
}

Buf puff(const EffectDef& e, Rng& rng) {
    double len = e.number("len", 0.07);
    Buf b(samplesOf(len), 0.0f);
    double f = e.number("freq", 560);
    OnePole lp;
    lp.set(1400);
    double ph = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // A 4 ms rise against an 18 ms decay keeps the onset soft, without a click.
        double env = std::min(1.0, t / 0.004) * std::exp(-t / 0.018);
        // The pitch sinks by 15 percent over the whole length, whatever len is: 560 Hz ends near
        // 476.
        ph += 2 * kPi * f * (1.0 - 0.15 * t / len) / kRate;
        b[i] = static_cast<float>(env * (0.6 * std::sin(ph) + 0.7 * lp.process(rng.bip())));
    }
    return b;
}

Buf sparkleUp(const EffectDef& e, Rng& rng) {
    auto notes = e.numbers("notes");
    double len = e.number("len", 0.38);
    double gap = e.number("gap", 0.035);
    Buf b(samplesOf(len), 0.0f);
    // Notes climb in level from 0.55 towards 1. Any that would start after len are left out by
    // ping's clipping.
    for (std::size_t k = 0; k < notes.size(); ++k)
        ping(b, gap * k, midiToHz(notes[k]), 0.55 + 0.45 * k / notes.size(), 0.16, {1.0, 2.76, 5.4}, {1.0, 0.25, 0.08}, rng);
    // A shimmering tail that trembles.
    sweptNoise(b, 0.0, len, 5500, 9500, 2.0, 0.25,
               [](double u) { return hann(u) * (0.6 + 0.4 * std::sin(2 * kPi * 18 * u)); }, rng);
    return b;
}

Buf boom(const EffectDef& e, Rng& rng) {
    double len = e.number("len", 0.4);
    Buf b(samplesOf(len), 0.0f);
    double low = e.number("low", 90);
    double ph = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Starts at 2.6 times low and falls with a 30 ms time constant: 234 Hz down to 90 by
        // default. The fast drop gives the punch, the settled tone the weight.
        ph += 2 * kPi * low * (1.0 + 1.6 * std::exp(-t / 0.03)) / kRate;
        b[i] += static_cast<float>(std::sin(ph) * std::exp(-t / 0.14) * std::min(1.0, t / 0.002));
    }
    OnePole lp;
    lp.set(450);
    // The noise is cut to below about 450 Hz, hence the high gain of 1.6 to make it heard beside
    // the sine.
    const int blast = samplesOf(0.12);
    for (int i = 0; i < blast; ++i)
        b[i] += static_cast<float>(1.6 * lp.process(rng.bip()) * std::exp(-i / (0.035 * kRate)) * (1.0 - double(i) / blast));
    // Sparkle thrown out by the blast.
    int sparks = static_cast<int>(e.number("sparks", 7));
    // Pentatonic sparks (G A B D E), in tune with the music underneath.
    static const int sparkNotes[] = {86, 88, 91, 93, 95, 98, 100};
    for (int k = 0; k < sparks; ++k) {
        double t = rng.range(0.03, 0.28);
        // uni() stays below 1, so the index is 0 to 6. A change to the number of notes must change
        // the 7 as well.
        int note = sparkNotes[static_cast<int>(rng.uni() * 7)];
        double amp = rng.range(0.08, 0.16);
        ping(b, t, midiToHz(note), amp, 0.07, {1.0, 2.76}, {1.0, 0.3}, rng);
    }
    return b;
}

Buf sweep(const EffectDef& e, Rng& rng) {
    double len = e.number("len", 0.32);
    Buf b(samplesOf(len), 0.0f);
    double f0 = e.number("from", 400), f1 = e.number("to", 5000);
    // Swells in, peaks a third of the way through, fades as the air rushes past.
    auto env = [](double u) { return u < 0.35 ? std::sin(kPi / 2 * u / 0.35) : std::pow((1.0 - u) / 0.65, 1.3); };
    // Both halves of the envelope equal 1 at u = 0.35, so they join without a step. The second,
    // quieter band below runs 1.5 times higher and wider, filling out the air.
    sweptNoise(b, 0.0, len, f0, f1, 2.2, 1.0, env, rng);
    sweptNoise(b, 0.0, len, f0 * 1.5, f1 * 1.5, 1.2, 0.35, env, rng);
    // A tonal zing riding along with the air.
    double ph = 0;
    // The tone follows the sweep an octave lower and is held to 1500 Hz: a sweep from 400 to 5000
    // gives 200 to 1500, which stops it from turning into a whistle.
    double z0 = std::min(f0, 3000.0) * 0.5, z1 = std::min(f1, 3000.0) * 0.5;
    for (std::size_t i = 0; i < b.size(); ++i) {
        double u = static_cast<double>(i) / b.size();
        ph += 2 * kPi * z0 * std::pow(z1 / z0, u) / kRate;
        b[i] += static_cast<float>(0.1 * env(u) * (std::sin(ph) + 0.3 * std::sin(2 * ph)));
    }
    return b;
}

Buf swirl(const EffectDef& e, Rng& rng) {
    double len = e.number("len", 0.4);
    Buf b(samplesOf(len), 0.0f);
    double f0 = e.number("from", 420), f1 = e.number("to", 1500);
    double ph1 = 0, ph2 = 0;
    double vibPh = 0;
    Svf air;
    for (std::size_t i = 0; i < b.size(); ++i) {
        double u = static_cast<double>(i) / b.size();
        double rate = 6 + 14 * u;
        // The vibrato speeds up from 6 to 20 Hz, so its phase is summed step by step. Multiplying
        // the current rate by time would make it run too fast.
        vibPh += 2 * kPi * rate / kRate;
        // The vibrato depth grows from 2 to 8 percent along with its speed, on top of the
        // exponential glide from f0 to f1.
        double f = f0 * std::pow(f1 / f0, u) * (1.0 + (0.02 + 0.06 * u) * std::sin(vibPh));
        ph1 += 2 * kPi * f / kRate;
        // 1.26 is close to a major third above the first voice; sharing f makes both bend
        // together.
        ph2 += 2 * kPi * f * 1.26 / kRate;
        double env = hann(std::pow(u, 0.8));
        // The air band follows the melody three times higher. Sample 0 passes this test, so the
        // filter has its coefficients before the first process().
        if ((i & 15) == 0) air.set(f * 3, 2.5);
        air.process(rng.bip());
        b[i] = static_cast<float>(env * (0.5 * std::sin(ph1) + 0.3 * std::sin(ph2) + 0.12 * std::sin(2 * ph1) +
                                         0.7 * air.bp * (0.5 + 0.5 * std::sin(vibPh))));
    }
    return b;
}

Buf gobell(const EffectDef& e, Rng& rng) {
    double len = e.number("len", 0.4);
    Buf b(samplesOf(len), 0.0f);
    double f = midiToHz(e.number("note", 79));
    // Entry k of amps belongs to entry k of ratios, so the two lists must stay the same length.
    // The 0.5 entry sounds an octave below the named note.
    const std::vector<double> ratios = {0.5, 1.0, 1.19, 1.5, 2.0, 2.52, 3.0, 4.07};
    const std::vector<double> amps = {0.2, 1.0, 0.35, 0.25, 0.35, 0.15, 0.1, 0.06};
    for (std::size_t k = 0; k < ratios.size(); ++k)
        addPartial(b, 0, static_cast<int>(b.size()), f * ratios[k], amps[k], 0.35 / (1 + 0.3 * k), rng.uni() * 2 * kPi,
                   0.0008);
    // A short ping an octave up brightens the onset and is gone well before the main partials.
    ping(b, 0.0, f * 2, 0.35, 0.12, {1.0, 2.76}, {1.0, 0.2}, rng);
    // The clapper's strike: bright, inharmonic and gone in a few milliseconds.
    ping(b, 0.0, f * 5.43, 0.25, 0.03, {1.0, 1.34, 1.81}, {1.0, 0.6, 0.35}, rng);
    return b;
}

// Built on first use and kept. knownRecipe and renderEffect share this table, so a recipe accepted
// while parsing is also found when rendering; a new recipe needs only its function and an entry
// here.
const std::map<std::string, std::function<Buf(const EffectDef&, Rng&)>>& recipes() {
    static const std::map<std::string, std::function<Buf(const EffectDef&, Rng&)>> r = {
        {"tick", tick},   {"blip", blip},     {"put", put},           {"crack", crack}, {"clink", clink},
        {"chime", chime}, {"whoosh", whoosh}, {"puff", puff},         {"sparkle", sparkleUp},
        {"boom", boom},   {"sweep", sweep},   {"swirl", swirl},       {"gobell", gobell}};
    return r;
}

}  // namespace

bool knownRecipe(const std::string& recipe) { return recipes().count(recipe) != 0; }

// Stops at the first error with path and line number in error. Entries are appended to out, and
// those from earlier lines stay there on failure.
bool parseEffects(const std::string& path, std::vector<EffectDef>& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot read";
        return false;
    }
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // A '#' cuts the line wherever it stands, even inside a value. Without one, find returns
        // npos and substr keeps the whole line.
        std::string line = raw.substr(0, raw.find('#'));
        std::istringstream ws(line);
        EffectDef e;
        // Blank and comment-only lines yield no first word and are skipped, though they still
        // count in lineNo.
        if (!(ws >> e.id)) continue;
        if (!(ws >> e.out >> e.recipe)) {
            error = path + ":" + std::to_string(lineNo) + ": expected ID PATH RECIPE [key=value...]";
            return false;
        }
        if (!knownRecipe(e.recipe)) {
            error = path + ":" + std::to_string(lineNo) + ": unknown recipe '" + e.recipe + "'";
            return false;
        }
        std::string kv;
        while (ws >> kv) {
            // Only the first '=' splits, so a value may contain more of them. Values cannot
            // contain spaces, because words are split at whitespace.
            std::size_t eq = kv.find('=');
            if (eq == std::string::npos) {
                error = path + ":" + std::to_string(lineNo) + ": expected key=value, got '" + kv + "'";
                return false;
            }
            // A repeated key keeps its last value. Keys are not checked against the recipe, so an
            // unknown one has no effect.
            e.params[kv.substr(0, eq)] = kv.substr(eq + 1);
        }
        out.push_back(e);
    }
    return true;
}

std::vector<float> renderEffect(const EffectDef& e) {
    auto it = recipes().find(e.recipe);
    if (it == recipes().end()) return {};
    // Seeded from the id (FNV-1a) and the effect's own seed: the same sound on every build.
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : e.id) h = (h ^ c) * 1099511628211ull;
    // Changing seed in the list gives another variation of the same effect. Renaming the id also
    // changes the sound, since the hash starts from it.
    Rng rng(h + static_cast<std::uint64_t>(e.number("seed", 1)) * 104729);
    Buf b = it->second(e, rng);
    // Remove any DC offset the noise left, so the sound starts and ends on zero.
    double mean = 0;
    for (float v : b) mean += v;
    mean /= std::max<std::size_t>(1, b.size());
    for (auto& v : b) v = static_cast<float>(v - mean);
    // The fade-out takes at most a quarter of the sound: 15 ms for a 60 ms tick instead of the
    // full 40.
    fadeEdges(b, 0.001, std::min(0.04, b.size() / 4.0 / kRate));
    Levels lv = measure(b);
    // peak is in decibels below full scale: -6 gives 0.501, and 0 gives 1.0.
    double target = std::pow(10.0, e.number("peak", -6) / 20.0);
    // A silent buffer is returned as it is, which avoids dividing by zero.
    if (lv.peak > 0)
        for (auto& v : b) v = static_cast<float>(v * target / lv.peak);
    return b;
}

}  // namespace synth
