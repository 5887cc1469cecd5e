// Our text score format: voices, sections of note and chord lines, and the form that strings
// the sections together; and the renderer that turns a score into a stereo track.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Dsp.h"

namespace synth {

struct NoteEvent {
    double beat = 0, dur = 1;  // from the start of the section, in beats
    std::vector<int> pitches;  // MIDI numbers; empty for a rest
    bool hit = false;          // "x": a pitched-less hit (sleigh bells)
    double vel = 0.8;
};

struct ChordEvent {
    double beat = 0, dur = 1;
    int root = -1;               // pitch class, -1 = no chord
    int bass = -1;               // pitch class of a slash bass, -1 = the root
    std::vector<int> intervals;  // from the root
};

struct Section {
    std::string name;
    double beats = 0;
    std::map<std::string, std::vector<NoteEvent>> lines;
    std::vector<ChordEvent> chords;
};

struct Voice {
    std::string name;
    Instrument inst = Instrument::MusicBox;
    std::string src;    // line name it plays, or "chords"
    std::string style;  // how a chord voice plays the chords: pad, bass, oompah, arp, strum, shake...
    double gain = 0.5, pan = 0, send = 0.25, staccato = 0.95;
    int oct = 0;
    std::set<int> in;  // variations it plays in; empty = all
};

struct FormEntry {
    std::string section;
    int variation = 0;
};

struct Score {
    std::string file;  // where it was read from, for messages
    std::string id;    // music id in the sound table ("" = not in the table)
    std::string out;   // path below the resource folder
    int slot = 0;      // music slot 1..7 in the sound table, 0 = none
    bool loop = true;
    double tempo = 120;
    int meter = 4;
    double wet = 0.25, room = 0.6;
    double levelDb = -21;  // RMS target
    double tailSec = 3;    // extra sound after the end of a track that does not loop
    std::uint64_t seed = 1;
    std::vector<Voice> voices;
    std::map<std::string, Section> sections;
    std::vector<FormEntry> form;
};

// Reads a score; false with a message naming file and line on any error.
bool parseScore(const std::string& path, Score& out, std::string& error);
// Renders the whole track as interleaved stereo. A looping track is exactly the form's length,
// with everything that rings past the end (note tails, reverb) folded back onto its start.
// normalise = false leaves the raw mix level (for comparing voices).
std::vector<float> renderScore(const Score& s, bool normalise = true);
// Long or downbeat melody notes that are not tones of the chord under them: a proof-reading aid.
std::vector<std::string> harmonyWarnings(const Score& s);
double scoreSeconds(const Score& s);

}  // namespace synth
