// Reading scores and rendering them: note lines, chord-driven accompaniment, mixing and reverb.
#include "Score.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace synth {

namespace {

// Turns a text score into stereo samples. Parsing goes line by line, reading either top-level
// settings or the body of an open section, and finally checks the section names in the form, which
// the later steps rely on. Rendering walks the form and gathers written and chord-driven notes in
// one list, moving beats from section-relative to absolute. It then synthesises and mixes the
// notes, adds reverb, folds or fades the tail and sets the level. The duration and harmony checks
// need only the parsed score.
std::string trim(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    std::size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// A comment starts at a '#' that begins a word (a sharp always follows its note letter).
std::string stripComment(const std::string& s) {
    // In "F#4 # high" the first '#' follows a letter and stays, while the second follows a space
    // and cuts the line there.
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] == '#' && (i == 0 || s[i - 1] == ' ' || s[i - 1] == '\t')) return s.substr(0, i);
    return s;
}

std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// Accepts a plain number or a fraction: "3/2" gives 1.5. The used counts must cover the whole
// text, so "1.5x" fails instead of being read as 1.5, and stod's exceptions for missing digits or
// overflow also end as false.
bool parseNumber(const std::string& t, double& v) {
    if (t.empty()) return false;
    std::size_t slash = t.find('/');
    try {
        std::size_t used = 0;
        if (slash != std::string::npos) {
            double a = std::stod(t.substr(0, slash), &used);
            if (used != slash) return false;
            double b = std::stod(t.substr(slash + 1), &used);
            if (used != t.size() - slash - 1 || b == 0) return false;
            v = a / b;
        } else {
            v = std::stod(t, &used);
            if (used != t.size()) return false;
        }
    } catch (...) {
        return false;
    }
    return true;
}

// Letter and accidental at t[i..]: pitch class, advances i. -1 when there is no note letter.
int pitchClass(const std::string& t, std::size_t& i) {
    static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (i >= t.size() || t[i] < 'A' || t[i] > 'G') return -1;
    int pc = base[t[i] - 'A'];
    ++i;
    // Accidentals are taken greedily, so "Bb" is 10, and "Bdim" stops at the 'd' and leaves the
    // quality for the caller.
    while (i < t.size() && (t[i] == '#' || t[i] == 'b')) {
        pc += t[i] == '#' ? 1 : -1;
        ++i;
    }
    return (pc + 12) % 12;
}

// One note name with octave, C4 = 60.
bool parseNote(const std::string& t, int& midi) {
    std::size_t i = 0;
    int pc = pitchClass(t, i);
    if (pc < 0 || i >= t.size()) return false;
    // The accidental may cross an octave boundary (Cb4 = B3): use the letter's own octave.
    std::size_t first = 0;
    int letterPc = pitchClass(t.substr(0, 1), first);
    int shift = 0;
    // A jump of more than six semitones means the pitch class wrapped. Cb4 has pc 11 against 0 for
    // C, so the shift is -12 and the result 60 + 11 - 12 = 59. B#4 wraps the other way: 60 + 0 +
    // 12 = 72.
    int acc = pc - letterPc;
    if (acc > 6) shift = -12;
    if (acc < -6) shift = 12;
    double oct;
    if (!parseNumber(t.substr(i), oct)) return false;
    midi = 12 * (static_cast<int>(oct) + 1) + pc + shift;
    return true;
}

bool parseChordName(const std::string& t, ChordEvent& c) {
    if (t == "-" || t == "N") {
        // A negative root marks a stretch without harmony. It still takes up time in the chord
        // line, but the intervals stay unset, so users of the chord must test the root first.
        c.root = -1;
        return true;
    }
    std::size_t i = 0;
    c.root = pitchClass(t, i);
    if (c.root < 0) return false;
    std::string rest = t.substr(i);
    // The bass is cut off before the quality lookup: "Am7/G" gives root 9, bass 7 and the quality
    // "m7". A quality missing from the table makes the whole name invalid.
    std::size_t slash = rest.find('/');
    if (slash != std::string::npos) {
        std::size_t j = 0;
        c.bass = pitchClass(rest.substr(slash + 1), j);
        if (c.bass < 0) return false;
        rest = rest.substr(0, slash);
    }
    static const std::map<std::string, std::vector<int>> qualities = {
        {"", {0, 4, 7}},       {"m", {0, 3, 7}},         {"7", {0, 4, 7, 10}}, {"m7", {0, 3, 7, 10}},
        {"maj7", {0, 4, 7, 11}}, {"dim", {0, 3, 6}},     {"sus4", {0, 5, 7}},  {"6", {0, 4, 7, 9}},
        {"m6", {0, 3, 7, 9}},  {"sus2", {0, 2, 7}},      {"add9", {0, 4, 7, 14}}};
    auto q = qualities.find(rest);
    if (q == qualities.end()) return false;
    c.intervals = q->second;
    return true;
}

// Splits "NAME:DUR" (duration optional; the previous one is kept) and a trailing accent ">".
bool splitToken(std::string t, std::string& name, double& dur, bool& accent) {
    accent = false;
    // The accent goes first, since "C4:1/2>" would otherwise leave '>' inside the duration, where
    // parseNumber rejects it.
    if (!t.empty() && t.back() == '>') {
        accent = true;
        t.pop_back();
    }
    std::size_t colon = t.find(':');
    if (colon == std::string::npos) {
        name = t;
        return true;
    }
    name = t.substr(0, colon);
    return parseNumber(t.substr(colon + 1), dur) && dur > 0;
}

// Chord tones placed within [lo, lo + 12), sorted upwards.
std::vector<int> voicing(const ChordEvent& c, int lo) {
    std::vector<int> out;
    for (int iv : c.intervals) {
        // For C major with lo 55, the classes 0, 4 and 7 land on 60, 64 and 55, so the sorted
        // result is an inversion, 55 60 64. The second modulo keeps the offset positive when pc -
        // lo is negative.
        int pc = (c.root + iv) % 12;
        int n = lo + ((pc - lo) % 12 + 12) % 12;
        out.push_back(n);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

int inRange(int pc, int lo) { return lo + ((pc - lo) % 12 + 12) % 12; }

// One note ready for synthesis. The voice is borrowed from the score, so the score's voices must
// stay in place while these entries are in use. The strum offset is in seconds, which keeps its
// speed independent of the tempo.
struct Played {
    double beat;  // absolute
    double gate;  // beats
    int midi;
    double vel;
    const Voice* voice;
    double delaySec;  // extra offset (strums)
};

const ChordEvent* chordAt(const Section& sec, double beat) {
    // The end of a chord is exclusive, so a note on a change belongs to the new chord; the small
    // tolerance absorbs rounding in summed durations. A chord without a root counts as no chord.
    for (const auto& c : sec.chords)
        if (c.beat <= beat + 1e-9 && beat < c.beat + c.dur - 1e-9) return c.root >= 0 ? &c : nullptr;
    return nullptr;
}

// A second voice under a line: for each note the nearest chord tone at least a tone below it.
void harmonyVoice(const Voice& v, const Section& sec, double at, std::vector<Played>& out) {
    auto line = sec.lines.find(v.src);
    if (line == sec.lines.end()) return;
    for (const NoteEvent& e : line->second) {
        const ChordEvent* c = chordAt(sec, e.beat);
        if (!c || e.pitches.empty()) continue;
        // The last pitch written is taken as the top one, so stacked notes are expected in rising
        // order. For E4 (64) over C major the search tries 62 and 61, then stops at 60. Rests and
        // hits have no pitches and were skipped above.
        int top = e.pitches.back();
        for (int n = top - 2; n >= top - 9; --n) {
            bool tone = false;
            for (int iv : c->intervals) tone = tone || (c->root + iv) % 12 == ((n % 12) + 12) % 12;
            if (tone) {
                out.push_back({at + e.beat, e.dur * v.staccato, n + 12 * v.oct, e.vel * 0.85, &v, 0});
                break;
            }
        }
    }
}

void chordVoice(const Voice& v, const Section& sec, const Score& s, double at, std::vector<Played>& out) {
    const std::string& st = v.style;
    const int m = s.meter;
    if (st == "harmony") {
        harmonyVoice(v, sec, at, out);
        return;
    }
    if (st == "shake" || st == "shake4" || st == "backbeat") {
        double step = st == "shake" ? 0.5 : 1.0;
        // These patterns run over the whole section and need no chords. Steps of 0.5 and 1 are
        // exact in binary, so comparing the position in the bar for equality works. In 4/4 the
        // backbeat plays beats 1 and 3 counted from 0; in other metres it plays every beat but the
        // first.
        for (double b = 0; b < sec.beats - 1e-9; b += step) {
            double inBar = std::fmod(b, m);
            bool onBeat = std::fmod(b, 1.0) < 1e-9;
            if (st == "backbeat" && !(m == 4 ? (inBar == 1 || inBar == 3) : inBar != 0)) continue;
            double vel = onBeat ? (inBar == 0 ? 0.9 : 0.75) : 0.5;
            out.push_back({at + b, 0.25, 84, vel, &v, 0});
        }
        return;
    }
    for (const ChordEvent& c : sec.chords) {
        if (c.root < 0) continue;
        int shift = 12 * v.oct;
        if (st == "pad") {
            for (int n : voicing(c, 55)) out.push_back({at + c.beat, c.dur * v.staccato, n + shift, 0.6, &v, 0});
        } else if (st == "strum") {
            auto vs = voicing(c, 55);
            // The bass note falls in 43..54 and the chord tones in 55..66, so putting it in front
            // keeps the strum rising. Successive strings start 30 ms apart.
            vs.insert(vs.begin(), inRange(c.bass >= 0 ? c.bass : c.root, 43));
            for (std::size_t k = 0; k < vs.size(); ++k)
                out.push_back({at + c.beat, c.dur, vs[k] + shift, 0.55, &v, 0.03 * k});
        } else if (st == "bass" || st == "bass1") {
            // Root on each strong beat, alternating with the fifth on the second one of a 4/4 bar.
            int root = inRange(c.bass >= 0 ? c.bass : c.root, 40);
            // For C the root is 48 and the fifth 43, so the line drops to the fifth because its
            // range starts lower.
            int fifth = inRange((c.root + 7) % 12, 36);
            std::vector<double> hits;
            // Under "bass", a chord filling a 4/4 bar gives hits at 0 and 2; under "bass1" only at
            // 0. The chord's own start is a hit even off the strong beats, so a change of harmony
            // is heard in the bass.
            for (double b = c.beat; b < c.beat + c.dur - 1e-9; b += 1.0) {
                double inBar = std::fmod(b, m);
                bool strong = inBar == 0 || (st == "bass" && m == 4 && inBar == 2);
                if (b == c.beat || strong) hits.push_back(b);
            }
            for (std::size_t k = 0; k < hits.size(); ++k) {
                // A hit lasts until the next one or the chord's end, shortened to 85 percent to
                // separate the notes. A slash chord keeps its written bass throughout, with no
                // alternating fifth.
                double end = k + 1 < hits.size() ? hits[k + 1] : c.beat + c.dur;
                bool useFifth = k % 2 == 1 && c.bass < 0;
                out.push_back({at + hits[k], (end - hits[k]) * 0.85, (useFifth ? fifth : root) + shift,
                               k == 0 ? 0.85 : 0.7, &v, 0});
            }
        } else if (st == "oompah") {
            auto vs = voicing(c, 60);
            for (double b = c.beat; b < c.beat + c.dur - 1e-9; b += 1.0) {
                if (std::fmod(b, m) == 0) continue;
                for (int n : vs) out.push_back({at + b, 0.5, n + shift, 0.5, &v, 0});
            }
        } else if (st == "arp" || st == "arp3") {
            auto vs = voicing(c, 60);
            auto up = voicing(c, 72);
            // C major gives 60 64 67 72 67 64, and the pattern restarts with each chord. The
            // modulo guards against voicings with fewer than three tones; a fourth tone is not
            // used. Gates of 1.6 steps let neighbouring notes overlap.
            std::vector<int> pat = {vs[0], vs[1 % vs.size()], vs[2 % vs.size()], up[0], vs[2 % vs.size()], vs[1 % vs.size()]};
            double step = st == "arp" ? 0.5 : 1.0;
            int k = 0;
            for (double b = c.beat; b < c.beat + c.dur - 1e-9; b += step, ++k)
                out.push_back({at + b, step * 1.6, pat[k % pat.size()] + shift, k == 0 ? 0.7 : 0.55, &v, 0});
        }
    }
}

}  // namespace

bool parseScore(const std::string& path, Score& s, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot read";
        return false;
    }
    s.file = path;
    std::string raw;
    int lineNo = 0;
    Section* cur = nullptr;
    std::map<std::string, double> prevDur;  // per line of the current section
    auto fail = [&](const std::string& msg) {
        error = path + ":" + std::to_string(lineNo) + ": " + msg;
        return false;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = trim(stripComment(raw));
        if (line.empty()) continue;
        auto w = words(line);
        const std::string& key = w[0];
        // A non-null cur means a section is open, so the line is a note line or "end". Top-level
        // directives are recognised only after that "end".
        if (cur) {
            if (key == "end") {
                double len = 0;
                for (auto& [n, evs] : cur->lines)
                    for (auto& e : evs) len = std::max(len, e.beat + e.dur);
                for (auto& c : cur->chords) len = std::max(len, c.beat + c.dur);
                // Rounds up to whole bars: 7 beats in 4/4 become 8. The small subtraction stops
                // rounding noise just above a bar line from adding an empty bar. It uses the metre
                // read so far, so the metre has to be set before the section.
                cur->beats = std::ceil(len / s.meter - 1e-9) * s.meter;
                cur = nullptr;
                continue;
            }
            std::size_t colon = line.find(':');
            std::string name = trim(line.substr(0, colon));
            if (colon == std::string::npos || name.empty() || name.find(' ') != std::string::npos)
                return fail("expected 'line: notes' or 'end'");
            auto toks = words(line.substr(colon + 1));
            // A line starts with a duration of one beat. After that the last one written carries
            // over, even into a later line of the same name in this section.
            double& dur = prevDur.try_emplace(name, 1.0).first->second;
            if (name == "chords") {
                // A repeated line name continues where its last event ended, so a long part can be
                // split over several lines.
                double pos = cur->chords.empty() ? 0 : cur->chords.back().beat + cur->chords.back().dur;
                for (const auto& t : toks) {
                    if (t == "|") {
                        if (std::fmod(pos, s.meter) > 1e-6) return fail("bar line at beat " + std::to_string(pos));
                        continue;
                    }
                    std::string nm;
                    bool acc;
                    if (!splitToken(t, nm, dur, acc)) return fail("bad chord token '" + t + "'");
                    ChordEvent c;
                    if (!parseChordName(nm, c)) return fail("bad chord '" + nm + "'");
                    c.beat = pos;
                    c.dur = dur;
                    cur->chords.push_back(c);
                    pos += dur;
                }
                continue;
            }
            auto& evs = cur->lines[name];
            double pos = evs.empty() ? 0 : evs.back().beat + evs.back().dur;
            for (const auto& t : toks) {
                if (t == "|") {
                    if (std::fmod(pos, s.meter) > 1e-6) return fail("bar line at beat " + std::to_string(pos) + " in " + name);
                    continue;
                }
                std::string nm;
                bool acc;
                if (!splitToken(t, nm, dur, acc)) return fail("bad note token '" + t + "'");
                NoteEvent e;
                e.beat = pos;
                e.dur = dur;
                e.vel = acc ? 1.0 : 0.8;
                if (nm == "x") {
                    e.hit = true;
                } else if (nm != "r") {
                    std::size_t a = 0;
                    // Splits stacked notes, so "C4+E4" stores 60 and 64. Letting a equal the
                    // length makes a trailing '+' yield an empty last note, which parseNote
                    // refuses.
                    while (a <= nm.size()) {
                        std::size_t b = nm.find('+', a);
                        if (b == std::string::npos) b = nm.size();
                        int midi;
                        if (!parseNote(nm.substr(a, b - a), midi)) return fail("bad note '" + nm + "'");
                        e.pitches.push_back(midi);
                        a = b + 1;
                    }
                }
                // Rests are stored too, without pitches, because the next start position and the
                // section length come from the events' durations.
                evs.push_back(e);
                pos += dur;
            }
            continue;
        }
        auto rest = trim(line.substr(key.size()));
        double num = 0;
        if (key == "id") {
            s.id = rest;
        } else if (key == "out") {
            s.out = rest;
        } else if (key == "slot" || key == "tempo" || key == "meter" || key == "loop" || key == "level" ||
                   key == "tail" || key == "seed") {
            if (w.size() != 2 || !parseNumber(w[1], num)) return fail("'" + key + "' needs one number");
            if (key == "slot") s.slot = static_cast<int>(num);
            if (key == "tempo") s.tempo = num;
            if (key == "meter") s.meter = static_cast<int>(num);
            if (key == "loop") s.loop = num != 0;
            if (key == "level") s.levelDb = num;
            if (key == "tail") s.tailSec = num;
            if (key == "seed") s.seed = static_cast<std::uint64_t>(num);
            // Checked right away, as bar positions are taken modulo the metre and times are
            // divided by the tempo. A metre of 0.5 is cut to 0 and refused.
            if (s.tempo <= 0 || s.meter <= 0) return fail("tempo and meter must be positive");
        } else if (key == "reverb") {
            if (w.size() != 3 || !parseNumber(w[1], s.wet) || !parseNumber(w[2], s.room)) return fail("reverb WET ROOM");
        } else if (key == "voice") {
            // voice NAME INSTRUMENT key=value...
            if (w.size() < 3) return fail("voice NAME INSTRUMENT [key=value...]");
            Voice v;
            v.name = w[1];
            // By default a voice plays the line that shares its name; src= lets several voices
            // double one line.
            v.src = w[1];
            if (!instrumentByName(w[2], v.inst)) return fail("unknown instrument '" + w[2] + "'");
            for (std::size_t k = 3; k < w.size(); ++k) {
                std::size_t eq = w[k].find('=');
                if (eq == std::string::npos) return fail("expected key=value, got '" + w[k] + "'");
                std::string kk = w[k].substr(0, eq), vv = w[k].substr(eq + 1);
                double d = 0;
                bool isNum = parseNumber(vv, d);
                if (kk == "src") v.src = vv;
                else if (kk == "style") v.style = vv;
                else if (kk == "in") {
                    std::stringstream ss(vv);
                    std::string part;
                    while (std::getline(ss, part, ',')) {
                        double x;
                        if (!parseNumber(part, x)) return fail("bad variation list '" + vv + "'");
                        v.in.insert(static_cast<int>(x));
                    }
                } else if (!isNum) return fail("'" + kk + "' needs a number");
                else if (kk == "gain") v.gain = d;
                else if (kk == "pan") v.pan = std::clamp(d, -1.0, 1.0);
                else if (kk == "send") v.send = d;
                else if (kk == "oct") v.oct = static_cast<int>(d);
                else if (kk == "staccato") v.staccato = d;
                else return fail("unknown voice setting '" + kk + "'");
            }
            // chordVoice silently plays nothing for a style it does not handle, so this list and
            // its branches must change together.
            static const std::set<std::string> styles = {"",     "pad",    "strum", "bass",     "bass1",  "oompah",
                                                         "arp",  "arp3",   "shake", "shake4",   "backbeat", "harmony"};
            if (!styles.count(v.style)) return fail("unknown style '" + v.style + "'");
            s.voices.push_back(v);
        } else if (key == "section") {
            if (w.size() != 2) return fail("section NAME");
            if (s.sections.count(w[1])) return fail("section '" + w[1] + "' defined twice");
            // The pointer stays good because no other section can be added until "end" clears it.
            cur = &s.sections[w[1]];
            cur->name = w[1];
            prevDur.clear();
        } else if (key == "form") {
            for (std::size_t k = 1; k < w.size(); ++k) {
                FormEntry f;
                std::size_t dot = w[k].find('.');
                // "A.2" plays section A as variation 2, which voices with an in= list test to
                // decide whether they take part.
                f.section = w[k].substr(0, dot);
                if (dot != std::string::npos) {
                    double x;
                    if (!parseNumber(w[k].substr(dot + 1), x)) return fail("bad form entry '" + w[k] + "'");
                    f.variation = static_cast<int>(x);
                }
                s.form.push_back(f);
            }
        } else {
            return fail("unknown directive '" + key + "'");
        }
    }
    if (cur) return fail("section '" + cur->name + "' has no 'end'");
    // Done after the last line so that a form may name sections defined below it. scoreSeconds and
    // renderScore look sections up with at(), which throws on an unknown name.
    for (const auto& f : s.form)
        if (!s.sections.count(f.section)) {
            error = path + ": form names unknown section '" + f.section + "'";
            return false;
        }
    if (s.form.empty() || s.out.empty()) {
        error = path + ": a score needs 'out' and 'form'";
        return false;
    }
    return true;
}

double scoreSeconds(const Score& s) {
    double beats = 0;
    for (const auto& f : s.form) beats += s.sections.at(f.section).beats;
    // 32 beats at tempo 120 give 16 seconds, without the ringing tail.
    return beats * 60.0 / s.tempo;
}

std::vector<std::string> harmonyWarnings(const Score& s) {
    std::vector<std::string> out;
    for (const auto& [name, sec] : s.sections)
        for (const auto& [line, evs] : sec.lines)
            for (const NoteEvent& e : evs) {
                bool strong = std::fmod(e.beat, s.meter) == 0;
                // Short notes off the bar's first beat pass as passing tones; only notes of a beat
                // or longer, or on that first beat, are compared with the chord.
                if (e.pitches.empty() || (e.dur < 1.0 && !strong)) continue;
                const ChordEvent* c = nullptr;
                for (const auto& ch : sec.chords)
                    if (ch.beat <= e.beat + 1e-9 && e.beat < ch.beat + ch.dur - 1e-9) c = &ch;
                if (!c || c->root < 0) continue;
                for (int p : e.pitches) {
                    bool tone = false;
                    // Compared by pitch class, so the octave is ignored: D4 (62) over C major has
                    // class 2, which is not among 0, 4 and 7, and is reported. A slash bass does
                    // not count as a chord tone.
                    for (int iv : c->intervals) tone = tone || (c->root + iv) % 12 == p % 12;
                    if (!tone) {
                        char buf[160];
                        std::snprintf(buf, sizeof buf, "%s/%s bar %d beat %.2f: note %d not in chord (root %d)",
                                      name.c_str(), line.c_str(), static_cast<int>(e.beat / s.meter) + 1,
                                      std::fmod(e.beat, s.meter) + 1, p, c->root);
                        out.push_back(buf);
                    }
                }
            }
    return out;
}

std::vector<float> renderScore(const Score& s, bool normalise) {
    const double spb = 60.0 / s.tempo;
    std::vector<Played> notes;
    double at = 0;
    for (const auto& f : s.form) {
        const Section& sec = s.sections.at(f.section);
        for (const Voice& v : s.voices) {
            if (!v.in.empty() && !v.in.count(f.variation)) continue;
            if (!v.style.empty()) {
                chordVoice(v, sec, s, at, notes);
                continue;
            }
            auto line = sec.lines.find(v.src);
            if (line == sec.lines.end()) continue;
            for (const NoteEvent& e : line->second) {
                // A hit has a fixed pitch and ignores the voice's octave and staccato settings.
                if (e.hit) notes.push_back({at + e.beat, e.dur, 84, e.vel, &v, 0});
                for (int p : e.pitches)
                    notes.push_back({at + e.beat, e.dur * v.staccato, p + 12 * v.oct, e.vel, &v, 0});
            }
        }
        at += sec.beats;
    }
    // Rounded once from the total beats, so section lengths add no rounding error of their own.
    const int frames = static_cast<int>(std::llround(at * spb * kRate));
    const int tail = samplesOf(s.loop ? 7.0 : s.tailSec);
    std::vector<float> left(frames + tail, 0.0f), right(frames + tail, 0.0f), send(frames + tail, 0.0f);
    // Two draws are made per note, velocity first and then timing. Adding or reordering draws
    // changes all the notes that follow.
    Rng human(s.seed * 7919 + 17);
    for (std::size_t k = 0; k < notes.size(); ++k) {
        const Played& p = notes[k];
        // Seeding by note index keeps an instrument's use of random numbers from affecting other
        // notes. Inserting a note still shifts the index of those after it.
        Rng noteRng(s.seed * 1000003 + k);
        double vel = std::clamp(p.vel * (1.0 + 0.07 * human.bip()), 0.05, 1.0);
        double jitter = 0.003 * human.bip();
        auto mono = renderNote(p.voice->inst, midiToHz(p.midi), vel, std::max(0.05, p.gate * spb), noteRng);
        int start = static_cast<int>(std::llround((p.beat * spb + p.delaySec + jitter) * kRate));
        // Jitter of up to 3 ms can push a note on beat 0 before the buffer.
        start = std::max(0, start);
        // Maps -1..1 to a quarter circle, so the squared gains sum to the squared voice gain.
        // Centre gives about 0.707 per side and -1 gives left only.
        double pan = (p.voice->pan + 1.0) * kPi / 4.0;
        float gl = static_cast<float>(std::cos(pan) * p.voice->gain), gr = static_cast<float>(std::sin(pan) * p.voice->gain);
        float gs = static_cast<float>(p.voice->send * p.voice->gain);
        for (std::size_t i = 0; i < mono.size(); ++i) {
            std::size_t j = start + i;
            if (j >= left.size()) break;
            left[j] += mono[i] * gl;
            right[j] += mono[i] * gr;
            send[j] += mono[i] * gs;
        }
    }
    // Runs before the tail is folded or faded, so the reverb's ringing is treated along with the
    // notes.
    Reverb rev(s.room, 0.35);
    rev.process(send, left, right, s.wet * 4.0);
    if (s.loop) {
        // Fold what rings past the end onto the start: the loop then plays as if it had always run.
        for (int i = 0; i < tail; ++i) {
            left[i] += left[frames + i];
            right[i] += right[frames + i];
        }
        left.resize(frames);
        right.resize(frames);
    } else {
        // A piece that ends gets only a fade-out, since its start should keep its attack.
        fadeEdges(left, 0.0, 0.8);
        fadeEdges(right, 0.0, 0.8);
    }
    std::vector<float> out(left.size() * 2);
    for (std::size_t i = 0; i < left.size(); ++i) {
        out[2 * i] = left[i];
        out[2 * i + 1] = right[i];
    }
    if (!normalise) return out;
    Levels lv = measure(out);
    // A level of -20 dB asks for an RMS of 0.1, so a mix at 0.05 is doubled. Silence keeps a gain
    // of 1 and avoids a division by zero. Both channels share one gain, which preserves the stereo
    // balance.
    double gain = lv.rms > 0 ? std::pow(10.0, s.levelDb / 20.0) / lv.rms : 1.0;
    for (auto& v : out) v = static_cast<float>(v * gain);
    // Must follow the gain, since raising the level can push peaks past the ceiling.
    softLimit(out, 0.5, 0.89);
    return out;
}

}  // namespace synth
