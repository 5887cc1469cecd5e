// qm_synth: renders every sound effect and music track of the game from our own recipes and
// scores, writes them as OGG Vorbis and writes the sound table; also reports levels of OGG files.
//   qm_synth build SOURCE_ROOT RESOURCES_OUT
//   qm_synth stats FILE...
//   qm_synth score FILE OUT.ogg
//   qm_synth inspect FILE
//   qm_synth list SOURCE_ROOT
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Dsp.h"
#include "Effects.h"
#include "Ogg.h"
#include "Score.h"

namespace fs = std::filesystem;
using namespace synth;

namespace {

// build picks between these two by job type. oneScore uses the music value too, so a trial export
// is encoded with the same setting as the track in a full build.
constexpr float kEffectQuality = 0.4f;
constexpr float kMusicQuality = 0.3f;

// Failure comes back through the error_code as false instead of an exception, which matters
// because build calls this inside worker threads, where an uncaught exception ends the program. A
// folder that already exists counts as success.
bool ensureParent(const fs::path& p) {
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    return !ec;
}

// The key/group sound table the game reads: string values written ` "text"`, every line ended
// by a line feed.
bool writeTable(const fs::path& path, const std::vector<EffectDef>& effects, const std::vector<Score>& music) {
    // Eight entries so that a slot number 1 to 7 is used directly as the index; entry 0 stays
    // null. The pointers refer into music, so that vector must not change while they are in use.
    std::vector<const Score*> slots(8, nullptr);
    for (const auto& s : music)
        if (s.slot >= 1 && s.slot <= 7) slots[s.slot] = &s;
    std::string t = "globalSnd {\n";
    t += "\tsounds = " + std::to_string(effects.size()) + "\n";
    t += "\tmusics = 7\n";
    for (std::size_t k = 0; k < effects.size(); ++k) {
        // Effects are numbered from 1 in list order: effects[0] becomes sound1. Reordering the
        // effect list therefore renumbers the entries in the table.
        t += "\tsound" + std::to_string(k + 1) + " {\n";
        t += "\t\turl = \"" + effects[k].out + "\"\n";
        t += "\t\tid = \"" + effects[k].id + "\"\n";
        t += "\t}\n";
    }
    // All seven slots must be filled. The return on a gap comes before the output file is opened,
    // so a table from an earlier build is left as it was.
    for (int n = 1; n <= 7; ++n) {
        if (!slots[n]) {
            std::fprintf(stderr, "qm_synth: no score fills music slot %d\n", n);
            return false;
        }
        t += "\tmusic" + std::to_string(n) + " {\n";
        t += "\t\tid = \"" + slots[n]->id + "\"\n";
        t += "\t\turl = \"" + slots[n]->out + "\"\n";
        t += "\t}\n";
    }
    t += "}\n\n";
    if (!ensureParent(path)) return false;
    // Binary mode keeps the line feeds as they are; text mode on Windows would turn each one into
    // a carriage return and line feed.
    std::ofstream out(path, std::ios::binary);
    out << t;
    return static_cast<bool>(out);
}

// writeTable pastes values between quotes without escaping, so validate has to pass them through
// here first. An empty value is refused as well.
bool checkText(const std::string& what, const std::string& v) {
    // The table cannot carry these inside a string.
    if (v.find_first_of("\"={}\n\r,") != std::string::npos || v.empty()) {
        std::fprintf(stderr, "qm_synth: %s '%s' cannot be written to the sound table\n", what.c_str(), v.c_str());
        return false;
    }
    return true;
}

// Paths stay inside the resource folder, no two sounds share an id or a file, and each music
// slot has one track.
bool validate(const std::vector<EffectDef>& effects, const std::vector<Score>& music) {
    bool ok = true;
    std::set<std::string> ids, files, slots;
    auto path = [&](const std::string& p) {
        fs::path rel(p);
        bool inside = rel.is_relative() && !p.empty();
        // Any ".." part is refused, even in a path such as a/../b.ogg that would end up inside the
        // folder.
        for (const auto& part : rel) inside = inside && part != "..";
        if (!inside) std::fprintf(stderr, "qm_synth: output path '%s' leaves the resource folder\n", p.c_str());
        // The normalised form is what gets compared, so a/./b.ogg and a/b.ogg count as the same
        // file. A path already refused above is still recorded, so a second use of it is reported
        // too.
        if (!files.insert(rel.lexically_normal().generic_string()).second) {
            std::fprintf(stderr, "qm_synth: two sounds write '%s'\n", p.c_str());
            inside = false;
        }
        return inside;
    };
    auto id = [&](const std::string& what, const std::string& v) {
        // The kind is part of the key, so an effect and a track may share an id ("effect:bell" and
        // "music:bell"), but two effects may not.
        if (!ids.insert(what + ":" + v).second) {
            std::fprintf(stderr, "qm_synth: %s id '%s' given twice\n", what.c_str(), v.c_str());
            return false;
        }
        return checkText(what + " id", v);
    };
    // ok stands last so that && cannot skip the checks of later entries after one has failed; one
    // run reports problems from many entries. Within one entry, the first failed check hides the
    // ones after it.
    for (const auto& e : effects) ok = path(e.out) && checkText("path", e.out) && id("effect", e.id) && ok;
    for (const auto& s : music) {
        ok = path(s.out) && ok;
        // A score without a slot is rendered but left out of the table, so only its path needs
        // checking.
        if (s.slot == 0) continue;
        // The range is tested first, so only slots 1 to 7 enter the set. An unfilled slot is not
        // noticed here; writeTable reports it.
        if (s.slot < 0 || s.slot > 7 || !slots.insert(std::to_string(s.slot)).second) {
            std::fprintf(stderr, "qm_synth: %s: music slot %d is out of range or taken\n", s.file.c_str(), s.slot);
            ok = false;
        }
        ok = checkText("path", s.out) && id("music", s.id) && ok;
    }
    return ok;
}

// The effect list and every score of the source tree.
bool readSources(const fs::path& src, std::vector<EffectDef>& effects, std::vector<Score>& music) {
    const fs::path soundDir = src / "resources" / "sound";
    std::string err;
    if (!parseEffects((soundDir / "effects.txt").string(), effects, err)) {
        std::fprintf(stderr, "qm_synth: %s\n", err.c_str());
        return false;
    }
    std::vector<fs::path> scoreFiles;
    std::error_code ec;
    // If the folder cannot be opened, the iterator equals the end and the loop body never runs,
    // which is why ec is tested after the loop.
    for (const auto& entry : fs::directory_iterator(soundDir / "music", ec))
        if (entry.path().extension() == ".txt") scoreFiles.push_back(entry.path());
    if (ec) {
        std::fprintf(stderr, "qm_synth: %s: %s\n", (soundDir / "music").string().c_str(), ec.message().c_str());
        return false;
    }
    // Directory order is unspecified. Sorting makes the list output, and which of two clashing
    // scores gets reported, the same on each run.
    std::sort(scoreFiles.begin(), scoreFiles.end());
    music.assign(scoreFiles.size(), Score{});
    for (std::size_t k = 0; k < scoreFiles.size(); ++k)
        if (!parseScore(scoreFiles[k].string(), music[k], err)) {
            std::fprintf(stderr, "qm_synth: %s\n", err.c_str());
            return false;
        }
    return true;
}

// Every file a build writes, below the resource folder.
int list(const fs::path& src) {
    std::vector<EffectDef> effects;
    std::vector<Score> music;
    if (!readSources(src, effects, music)) return 1;
    // Must stay the same as the table path that build passes to writeTable.
    std::printf("data/globalSnd.dat\n");
    for (const auto& e : effects) std::printf("%s\n", e.out.c_str());
    for (const auto& s : music) std::printf("%s\n", s.out.c_str());
    return 0;
}

int build(const fs::path& src, const fs::path& outDir) {
    auto t0 = std::chrono::steady_clock::now();
    std::vector<EffectDef> effects;
    std::vector<Score> music;
    if (!readSources(src, effects, music)) return 1;
    // Both steps come before any rendering, so a bad path, id or slot is reported without waiting
    // for the audio.
    if (!validate(effects, music) || !writeTable(outDir / "data" / "globalSnd.dat", effects, music)) return 1;

    // Jobs: every track and every effect; the long tracks first so the cores stay busy.
    struct Job { const Score* score; const EffectDef* effect; };
    // Exactly one of the two pointers in a job is set, and the worker branches on score. They
    // point into effects and music, which must stay unchanged until the threads are joined.
    std::vector<Job> jobs;
    std::vector<const Score*> byLength;
    for (const auto& s : music) byLength.push_back(&s);
    std::sort(byLength.begin(), byLength.end(), [](auto a, auto b) { return scoreSeconds(*a) > scoreSeconds(*b); });
    for (auto* s : byLength) jobs.push_back({s, nullptr});
    for (const auto& e : effects) jobs.push_back({nullptr, &e});
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex printLock;
    auto worker = [&] {
        // The atomic increment gives each index to one worker only. With 3 jobs and 2 workers,
        // indices 0 to 2 are rendered, and the workers that draw 3 and 4 stop.
        for (std::size_t k; (k = next++) < jobs.size();) {
            const Job& j = jobs[k];
            std::vector<float> pcm;
            int channels;
            std::string rel, name;
            if (j.score) {
                pcm = renderScore(*j.score);
                channels = 2;
                rel = j.score->out;
                name = j.score->id.empty() ? fs::path(j.score->file).stem().string() : j.score->id;
            } else {
                pcm = renderEffect(*j.effect);
                channels = 1;
                rel = j.effect->out;
                name = j.effect->id;
            }
            fs::path dst = outDir / rel;
            bool wrote = ensureParent(dst) &&
                         writeOgg(dst.string(), pcm, channels, kRate, j.score ? kMusicQuality : kEffectQuality);
            // A failed write does not stop the other jobs; it only turns the exit code into 1.
            if (!wrote) failed = true;
            Levels lv = measure(pcm);
            // Taken after rendering, encoding and measuring, so workers wait for each other only
            // while printing. Lines appear in the order jobs finish.
            std::lock_guard<std::mutex> lock(printLock);
            std::printf("  %-14s %7.2f s  peak %6.1f dB  rms %6.1f dB  %s\n", name.c_str(),
                        static_cast<double>(pcm.size()) / channels / kRate, 20 * std::log10(lv.peak + 1e-12),
                        20 * std::log10(lv.rms + 1e-12), rel.c_str());
        }
    };
    // hardware_concurrency may return 0 when the count is unknown, so at least one thread is
    // forced. There are never more threads than jobs: 8 cores and 3 jobs give 3.
    unsigned n = std::max(1u, std::min<unsigned>(std::thread::hardware_concurrency(), static_cast<unsigned>(jobs.size())));
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < n; ++i) pool.emplace_back(worker);
    for (auto& t : pool) t.join();
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("qm_synth: %zu effects, %zu tracks in %.1f s\n", effects.size(), music.size(), secs);
    return failed ? 1 : 0;
}

// Levels and continuity of decoded files: the loop check compares the step from the last sample
// to the first with the steps inside the track.
int stats(int argc, char** argv) {
    int rc = 0;
    for (int a = 2; a < argc; ++a) {
        Decoded d;
        if (!readOgg(argv[a], d) || d.channels < 1) {
            std::printf("%s error\n", argv[a]);
            rc = 1;
            continue;
        }
        const std::size_t frames = d.samples.size() / d.channels;
        double peak = 0, sum = 0, loopJump = 0, tailPeak = 0;
        std::vector<double> steps;
        steps.reserve(d.samples.size());
        for (int c = 0; c < d.channels; ++c) {
            for (std::size_t i = 0; i < frames; ++i) {
                double v = d.samples[i * d.channels + c];
                peak = std::max(peak, std::abs(v));
                sum += v * v;
                // Steps are taken within one channel, hence the stride of d.channels; neighbouring
                // samples in the buffer belong to different channels.
                if (i + 1 < frames) steps.push_back(std::abs(d.samples[(i + 1) * d.channels + c] - v));
                // At 44100 Hz the integer division gives 220, so the last 220 frames count.
                if (i + d.rate / 200 >= frames) tailPeak = std::max(tailPeak, std::abs(v));  // last 5 ms
            }
            if (frames > 1)
                loopJump = std::max(loopJump, static_cast<double>(std::abs(d.samples[c] - d.samples[(frames - 1) * d.channels + c])));
        }
        // The quietest whole second: music should never drop out.
        double quietest = frames >= static_cast<std::size_t>(d.rate) ? 1e9 : 0;
        // Windows do not overlap and a trailing part is ignored: 2.5 s gives two windows. A file
        // shorter than one second reports 0.
        for (std::size_t w = 0; w + d.rate <= frames; w += d.rate) {
            double e = 0;
            for (std::size_t i = w * d.channels; i < (w + d.rate) * d.channels; ++i) e += double(d.samples[i]) * d.samples[i];
            quietest = std::min(quietest, std::sqrt(e / (double(d.rate) * d.channels)));
        }
        double p999 = 0, maxStep = 0;
        if (!steps.empty()) {
            // The index stays below the size: 2000 steps give 1998, a single step gives 0. A
            // loopjump far above this value stands out from the track's own movement.
            std::size_t at = steps.size() * 999 / 1000;
            std::nth_element(steps.begin(), steps.begin() + at, steps.end());
            p999 = steps[at];
            maxStep = *std::max_element(steps.begin(), steps.end());
        }
        std::printf("%s frames=%zu channels=%d rate=%d seconds=%.3f peak=%.5f rms=%.5f loopjump=%.5f step999=%.5f "
                    "maxstep=%.5f tailpeak=%.5f quietsecond=%.5f\n",
                    argv[a], frames, d.channels, d.rate, static_cast<double>(frames) / d.rate, peak,
                    std::sqrt(sum / std::max<std::size_t>(1, d.samples.size())), loopJump, p999, maxStep, tailPeak, quietest);
    }
    return rc;
}

// One score alone, for working on it: qm_synth score FILE OUT.ogg
int oneScore(const std::string& file, const std::string& out) {
    Score s;
    std::string err;
    if (!parseScore(file, s, err)) {
        std::fprintf(stderr, "qm_synth: %s\n", err.c_str());
        return 1;
    }
    auto t0 = std::chrono::steady_clock::now();
    auto pcm = renderScore(s);
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    Levels lv = measure(pcm);
    std::printf("%s: %.2f s of music rendered in %.2f s, peak %.1f dB, rms %.1f dB\n", file.c_str(),
                pcm.size() / 2.0 / kRate, secs, 20 * std::log10(lv.peak + 1e-12), 20 * std::log10(lv.rms + 1e-12));
    // Unlike build, this path does not go through ensureParent or validate.
    return writeOgg(out, pcm, 2, kRate, kMusicQuality) ? 0 : 1;
}

// Proof-reading a score: harmony warnings and the level of each voice alone against the mix.
int inspect(const std::string& file) {
    Score s;
    std::string err;
    if (!parseScore(file, s, err)) {
        std::fprintf(stderr, "qm_synth: %s\n", err.c_str());
        return 1;
    }
    for (const auto& w : harmonyWarnings(s)) std::printf("  harmony: %s\n", w.c_str());
    // Raw levels are needed here: normalising would bring each solo voice to the score's target
    // level and hide the differences.
    double total = measure(renderScore(s, false)).rms;
    std::printf("  %.1f s, mix rms %.1f dB\n", scoreSeconds(s), 20 * std::log10(total + 1e-12));
    for (const auto& v : s.voices) {
        // Copying the whole score keeps tempo, form, chords and seed, so only the voice list
        // differs from the mix. Each voice costs another full render. A voice at rms 0.05 in a mix
        // at 0.1 shows as about -6 dB.
        Score one = s;
        one.voices.clear();
        one.voices.push_back(v);
        auto lv = measure(renderScore(one, false));
        std::printf("  voice %-8s %6.1f dB against the mix, peak %6.1f dB\n", v.name.c_str(),
                    20 * std::log10((lv.rms + 1e-12) / (total + 1e-12)), 20 * std::log10(lv.peak + 1e-12));
    }
    return 0;
}

}  // namespace

// Exit codes are 0 for success, 1 for a failed run and 2 for a wrong command line. Apart from
// stats, each mode needs its exact number of arguments.
int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "build" && argc == 4) return build(argv[2], argv[3]);
    if (mode == "stats" && argc > 2) return stats(argc, argv);
    if (mode == "score" && argc == 4) return oneScore(argv[2], argv[3]);
    if (mode == "inspect" && argc == 3) return inspect(argv[2]);
    if (mode == "list" && argc == 3) return list(argv[2]);
    std::fprintf(stderr,
                 "usage: qm_synth build SOURCE_ROOT RESOURCES_OUT | stats FILE... | score FILE OUT.ogg | inspect FILE"
                 " | list SOURCE_ROOT\n");
    return 2;
}
