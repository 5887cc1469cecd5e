// Oscillators, envelopes, filters, the instruments of the music and the reverb.
#include "Dsp.h"

#include <algorithm>
#include <cmath>

namespace synth {

// Renders notes and tones into mono float buffers at kRate samples per second, and works on whole
// buffers with a reverb, a soft limiter and a level meter. renderNote picks a voice: some sum
// decaying sines through addPartial, pluck runs a tuned delay loop, and others shape tones or
// filtered noise sample by sample. addPartial, addWave and Reverb::process add to what the buffer
// already holds, so it must be sized and filled beforehand. The Rng passed by reference is shared
// state: each draw moves it on, so changing the number or order of draws changes every later sound
// made with it.
std::uint64_t Rng::next() {
    // The state is a plain counter with an odd step, so it passes through all 2^64 values before
    // repeating; the shift and multiply rounds below scatter its bits. Unsigned overflow wraps by
    // definition and is relied on here.
    std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and scales by 2^-53. The largest
// result is 1 - 2^-53, so 1.0 never comes out and a cast of uni() * 7 stays within 0 to 6.
double Rng::uni() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

// Note 69 is 440 Hz and 12 steps double the pitch, so 81 gives 880 Hz and 57 gives 220 Hz.
// Fractional notes work too.
double midiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

void addPartial(std::vector<float>& out, int start, int length, double hz, double amp, double decaySec,
                double phase, double attackSec) {
    if (hz <= 0 || hz >= kRate * 0.48 || amp == 0) return;  // nothing above Nyquist: no aliasing
    // The clip lets callers pass a generous length: sleigh gives the whole buffer size with a
    // later start, and the sum is cut at the buffer's end.
    int end = std::min<int>(static_cast<int>(out.size()), start + length);
    double w = 2.0 * kPi * hz / kRate;
    // Rotating phasor: one complex multiply per sample instead of a sine call.
    double c = std::cos(w), s = std::sin(w);
    double re = std::cos(phase), im = std::sin(phase);
    // decaySec is the time to fall to 1/e, not to silence: with 0.1 s the level is 0.37 of amp
    // after 4410 samples. Zero or less means a steady tone, which addWave relies on.
    double dec = decaySec > 0 ? std::exp(-1.0 / (decaySec * kRate)) : 1.0;
    double env = amp;
    // At least one sample of attack keeps the division below valid and makes sample 0 silent
    // whatever the starting phase.
    int attack = std::max(1, samplesOf(attackSec));
    for (int i = std::max(0, start); i < end; ++i) {
        int n = i - start;
        double a = n < attack ? env * n / attack : env;
        out[i] += static_cast<float>(a * im);
        // The new real part waits in nre because the next line still needs the old one.
        double nre = re * c - im * s;
        im = re * s + im * c;
        re = nre;
        env *= dec;
        // Rounding makes the phasor's length drift a little with each multiply, which would slowly
        // change the level. Rescaling every 1024 samples costs one square root and leaves the
        // phase alone.
        if ((n & 1023) == 1023) {  // keep the phasor on the unit circle
            double m = 1.0 / std::sqrt(re * re + im * im);
            re *= m;
            im *= m;
        }
    }
}

void addWave(std::vector<float>& out, int start, int length, Wave wave, double hz, double amp, double softness,
             double phase) {
    // Harmonics stop below 19845 Hz: a 440 Hz tone gets at most 45 of them, the last at 19800 Hz.
    for (int n = 1; hz * n < kRate * 0.45; ++n) {
        // With softness 0.45, harmonic 11 still passes at 0.00101 and harmonic 12 ends the loop at
        // 0.0006. With softness 0 the limit is n = 1000.
        if (std::exp(-softness * (n - 1)) / n < 1e-3) break;  // the rest lies 60 dB down
        double a = 0;
        switch (wave) {
        case Wave::Sine: a = n == 1 ? 1.0 : 0.0; break;
        case Wave::Saw: a = 1.0 / n; break;
        case Wave::Square: a = n % 2 ? 1.0 / n : 0.0; break;
        // Odd harmonics with alternating sign and 1/n² size: n = 1, 3, 5 give 1, -1/9, 1/25.
        case Wave::Triangle: a = n % 2 ? ((n / 2) % 2 ? -1.0 : 1.0) / (double(n) * n) : 0.0; break;
        }
        if (a == 0) continue;
        // Multiplying the phase by n shifts all harmonics by the same time, so the wave keeps its
        // shape at any starting phase. The tone does not decay; callers put their own envelope
        // over it.
        addPartial(out, start, length, hz * n, amp * a * std::exp(-softness * (n - 1)), 0.0, phase * n, 0.001);
        if (wave == Wave::Sine) break;
    }
}

void fadeEdges(std::vector<float>& buf, double inSec, double outSec) {
    int n = static_cast<int>(buf.size());
    // Each fade is limited to the buffer's length. In a short buffer the two ramps may overlap and
    // then multiply. A fade of zero samples skips its loop, so nothing divides by zero.
    int fi = std::min(n, samplesOf(inSec)), fo = std::min(n, samplesOf(outSec));
    for (int i = 0; i < fi; ++i) buf[i] *= static_cast<float>(i) / fi;
    for (int i = 0; i < fo; ++i) buf[n - 1 - i] *= static_cast<float>(i) / fo;
}

// Only the coefficients change; the integrator states stay, so the cutoff can move in the middle
// of a sound, as sweptNoise does.
void Svf::set(double hz, double q) {
    // The tangent below grows without bound towards half the sample rate, so the cutoff is held
    // between 10 and 19845 Hz.
    hz = std::clamp(hz, 10.0, kRate * 0.45);
    g_ = std::tan(kPi * hz / kRate);
    k_ = 1.0 / std::max(0.05, q);
    a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
    a2_ = g_ * a1_;
    a3_ = g_ * a2_;
}

double Svf::process(double x) {
    // Both outputs are solved from the old states before either state is updated; swapping these
    // steps would change the filter. At the centre frequency the band-pass gain equals q, which is
    // why sweptNoise divides by q.
    double v3 = x - ic2_;
    double v1 = a1_ * ic1_ + a2_ * v3;
    double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    lp = v2;
    bp = v1;
    hp = x - k_ * v1 - v2;
    return lp;
}

// a_ is the share of the distance to the input covered per sample. A higher cutoff brings it
// nearer to 1, where the input passes unchanged.
void OnePole::set(double hz) { a_ = 1.0 - std::exp(-2.0 * kPi * std::min(hz, kRate * 0.49) / kRate); }

double Adsr::at(double t, double gate) const {
    // The level as if the note were never released: a linear rise to 1, then an exponential
    // approach to s with time constant d.
    auto held = [&](double u) {
        if (u < a) return a > 0 ? u / a : 1.0;
        u -= a;
        return s + (1.0 - s) * std::exp(-u / std::max(1e-4, d));
    };
    if (t < 0) return 0;
    if (t < gate) return held(t);
    double rel = t - gate;
    // Returning here also keeps r = 0 away from the divisions below.
    if (rel >= r) return 0;
    // Release starts from the level reached at the gate, so a note let go during its attack does
    // not jump up first. The exponential alone would end at 0.0067; the linear factor takes it to
    // exactly zero at gate + r, where length() ends the buffer.
    return held(gate) * std::exp(-5.0 * rel / r) * (1.0 - rel / r);
}

// The match is exact and case-sensitive. On false, out keeps its old value.
bool instrumentByName(const std::string& name, Instrument& out) {
    static const struct { const char* n; Instrument i; } table[] = {
        {"musicbox", Instrument::MusicBox}, {"celesta", Instrument::Celesta}, {"glock", Instrument::Glock},
        {"bell", Instrument::Bell},         {"pizz", Instrument::Pizz},       {"pad", Instrument::Pad},
        {"bass", Instrument::Bass},         {"flute", Instrument::Flute},     {"sleigh", Instrument::Sleigh},
        {"harp", Instrument::Harp}};
    for (const auto& e : table)
        if (name == e.n) {
            out = e.i;
            return true;
        }
    return false;
}

std::vector<float> pluck(double freq, double vel, double decaySec, double brightness, double lengthSec, Rng& rng) {
    std::vector<float> out(samplesOf(lengthSec), 0.0f);
    double period = kRate / freq;
    // One trip round the loop must last one period: n samples of line, half a sample from the
    // averaging and d from the all-pass. At 440 Hz the period is 100.23, so n = 99, d = 0.73 and c
    // = 0.16. The 0.6 keeps d at 0.1 or more, away from values where c would near 1.
    int n = std::max(2, static_cast<int>(std::floor(period - 0.6)));
    double d = period - 0.5 - n;  // the rest of the period, taken by the tuning all-pass
    double c = (1.0 - d) / (1.0 + d);
    std::vector<double> line(n);
    OnePole soft;
    soft.set(800.0 + brightness * 9000.0);
    // An offset in the noise would pass the averaging untouched and linger under the note, so the
    // mean is taken out first. Scaling by the peak then makes loudness follow vel rather than the
    // luck of the draws.
    double mean = 0;
    for (auto& v : line) {
        v = soft.process(rng.bip());
        mean += v;
    }
    mean /= n;
    double peak = 1e-9;
    for (auto& v : line) {
        v -= mean;
        peak = std::max(peak, std::abs(v));
    }
    for (auto& v : line) v *= vel / peak;
    // The wave makes decaySec * freq trips during the decay time, and this factor per trip
    // multiplies up to 10^-3, or -60 dB. For 1.6 s at 440 Hz that is 704 trips at 0.9902. The
    // averaging takes further treble out on every trip.
    double loss = std::pow(10.0, -3.0 / (decaySec * freq));
    double prev = 0, apIn = 0, apOut = 0;
    std::size_t idx = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double y = line[idx];
        double avg = 0.5 * (y + prev);
        prev = y;
        // The all-pass delays by a fraction of a sample without changing the level, so the pitch
        // is not tied to whole-sample periods.
        double ap = c * avg + apIn - c * apOut;
        apIn = avg;
        apOut = ap;
        line[idx] = ap * loss;
        out[i] = static_cast<float>(y);
        if (++idx == line.size()) idx = 0;
    }
    fadeEdges(out, 0.0005, 0.03);
    return out;
}

namespace {

// Sum of decaying partials: (ratio, amplitude, decay seconds).
struct Partial { double ratio, amp, decay; };

std::vector<float> ringing(double freq, double vel, double lengthSec, const std::vector<Partial>& ps, Rng& rng,
                           double attackSec = 0.002) {
    std::vector<float> out(samplesOf(lengthSec), 0.0f);
    for (const auto& p : ps) {
        // Higher partials fade sooner on high notes, as on real bars and tines.
        double dec = p.decay * std::clamp(std::pow(523.0 / freq, 0.35), 0.4, 1.6);
        addPartial(out, 0, static_cast<int>(out.size()), freq * p.ratio, vel * p.amp, dec, rng.uni() * 2 * kPi,
                   attackSec);
    }
    // Partials may still be sounding when the buffer ends, so the fade hides the cut.
    fadeEdges(out, 0.0, 0.06);
    return out;
}

std::vector<float> celesta(double freq, double vel, double gate) {
    double len = std::min(2.6, gate + 1.4);
    std::vector<float> out(samplesOf(len), 0.0f);
    double ph = 0, mph = 0;
    double w = 2 * kPi * freq / kRate;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The modulation depth starts at 1.3 * vel + 0.25 and settles to 0.25: the strike is
        // bright, the tail nearly pure, and harder notes are brighter as well as louder.
        double index = 1.3 * std::exp(-t / 0.12) * vel + 0.25;
        double env = std::exp(-t / 0.9) * std::min(1.0, t / 0.002);
        // A gentle damper once the written note is over.
        if (t > gate) env *= std::exp(-(t - gate) / 0.35);
        double m = std::sin(mph);
        out[i] = static_cast<float>(vel * env * std::sin(ph + index * m));
        ph += w;
        mph += w * 1.0;  // harmonic modulator: a clean, glassy tone
        // Wrapping keeps the phase small, so precision does not fall as the note goes on.
        if (ph > 2 * kPi) ph -= 2 * kPi;
        if (mph > 2 * kPi) mph -= 2 * kPi;
    }
    // The hammer's tine: a high, fast-dying partial.
    addPartial(out, 0, static_cast<int>(out.size()), freq * 4.0, vel * 0.12, 0.08);
    fadeEdges(out, 0.0, 0.05);
    return out;
}

std::vector<float> pad(double freq, double vel, double gate, Rng& rng) {
    Adsr env{0.35, 0.8, 0.8, 0.7};
    // The envelope is zero at both ends of this length, so no edge fade is needed.
    double len = env.length(gate);
    std::vector<float> out(samplesOf(len), 0.0f);
    std::vector<float> tone(out.size(), 0.0f);
    // Three softened saws, slightly detuned against each other: a slow, warm chorus.
    const double detune[3] = {-0.006, 0.0, 0.0055};
    // At 440 Hz the three tones lie near 437.4, 440 and 442.4 Hz, so neighbours beat about two and
    // a half times a second.
    for (double dt : detune)
        addWave(tone, 0, static_cast<int>(tone.size()), Wave::Saw, freq * (1.0 + dt), 0.33 * vel, 0.45,
                rng.uni() * 2 * kPi);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<float>(tone[i] * env.at(static_cast<double>(i) / kRate, gate));
    return out;
}

std::vector<float> bass(double freq, double vel, double gate, Rng& rng) {
    Adsr env{0.008, 0.35, 0.45, 0.12};
    double len = env.length(gate);
    std::vector<float> tone(samplesOf(len), 0.0f);
    // A round fundamental with a soft triangle over it, whose top fades as the note goes on.
    addPartial(tone, 0, static_cast<int>(tone.size()), freq, vel * 0.8, 0.0, rng.uni() * 0.2, 0.004);
    addWave(tone, 0, static_cast<int>(tone.size()), Wave::Triangle, freq * 2, vel * 0.3, 0.6, 0.0);
    addPartial(tone, 0, static_cast<int>(tone.size()), freq * 3, vel * 0.1, 0.15, 0.0, 0.004);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] *= static_cast<float>(env.at(static_cast<double>(i) / kRate, gate));
    return tone;
}

std::vector<float> flute(double freq, double vel, double gate, Rng& rng) {
    Adsr env{0.06, 0.2, 0.85, 0.12};
    double len = env.length(gate);
    std::vector<float> out(samplesOf(len), 0.0f);
    Svf breath;
    breath.set(freq * 2.0, 1.5);
    double ph = rng.uni() * 2 * kPi;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Vibrato of 0.4 percent at 5 Hz, absent for the first 0.25 s and full from 0.55 s on, so
        // short notes stay straight.
        double vib = 1.0 + 0.004 * std::sin(2 * kPi * 5.0 * t) * std::min(1.0, std::max(0.0, (t - 0.25) / 0.3));
        ph += 2 * kPi * freq * vib / kRate;
        if (ph > 2 * kPi) ph -= 2 * kPi;
        // Whole multiples of ph are unaffected by the wrap above, so the overtones stay
        // continuous.
        double tone = std::sin(ph) + 0.22 * std::sin(2 * ph) + 0.06 * std::sin(3 * ph);
        breath.process(rng.bip());
        double e = env.at(t, gate);
        out[i] = static_cast<float>(vel * e * (0.8 * tone + 0.12 * breath.bp));
    }
    return out;
}

std::vector<float> sleigh(double vel, Rng& rng) {
    // A shake: a handful of tiny jingles, each a cluster of high inharmonic partials, plus a hiss.
    std::vector<float> out(samplesOf(0.16), 0.0f);
    // Gives 5, 6 or 7 jingles, since uni() stays below 1.
    int jingles = 5 + static_cast<int>(rng.uni() * 3);
    for (int j = 0; j < jingles; ++j) {
        int at = samplesOf(rng.range(0.0, 0.025));
        double base = rng.range(4200.0, 7600.0);
        const double ratios[3] = {1.0, 1.47, 2.09};
        for (double r : ratios) {
            // One draw per statement: the same sound whichever compiler orders the arguments.
            double decay = rng.range(0.03, 0.07);
            double phase = rng.uni() * 2 * kPi;
            addPartial(out, at, static_cast<int>(out.size()), base * r, vel * 0.09 / (r * r), decay, phase, 0.0005);
        }
    }
    Svf hiss;
    hiss.set(9000.0, 0.9);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        hiss.process(rng.bip());
        out[i] += static_cast<float>(vel * 0.12 * hiss.bp * std::exp(-t / 0.03) * std::min(1.0, t / 0.003));
    }
    fadeEdges(out, 0.0, 0.02);
    return out;
}

}  // namespace

// freq must be above zero for the pitched voices. Sleigh ignores both freq and gate, Bell ignores
// gate, and Celesta draws nothing from rng.
std::vector<float> renderNote(Instrument inst, double freq, double vel, double gate, Rng& rng) {
    switch (inst) {
    case Instrument::MusicBox:
        return ringing(freq, vel, std::min(2.4, gate + 1.5),
                       {{1.0, 0.8, 1.1}, {2.0, 0.28, 0.5}, {3.0, 0.08, 0.3}, {4.17, 0.12, 0.05}, {6.3, 0.05, 0.025}}, rng);
    case Instrument::Celesta:
        return celesta(freq, vel, gate);
    case Instrument::Glock:
        return ringing(freq, vel, std::min(2.0, gate + 1.2),
                       {{1.0, 0.75, 0.9}, {2.76, 0.22, 0.3}, {5.40, 0.09, 0.12}, {8.93, 0.04, 0.06}}, rng, 0.001);
    case Instrument::Bell:
        return ringing(freq, vel, 2.6,
                       {{0.5, 0.25, 1.6}, {1.0, 0.7, 1.2}, {1.19, 0.3, 0.9}, {1.5, 0.22, 0.7}, {2.0, 0.3, 0.55},
                        {2.52, 0.14, 0.35}, {3.0, 0.1, 0.25}, {4.07, 0.06, 0.15}},
                       rng, 0.001);
    case Instrument::Pizz:
        return pluck(freq, vel * 0.9, 0.45, 0.25, std::min(1.0, 0.25 + gate), rng);
    case Instrument::Harp:
        return pluck(freq, vel * 0.9, 1.6, 0.35, std::min(2.2, gate + 1.2), rng);
    case Instrument::Pad:
        return pad(freq, vel, gate, rng);
    case Instrument::Bass:
        return bass(freq, vel, gate, rng);
    case Instrument::Flute:
        return flute(freq, vel, gate, rng);
    case Instrument::Sleigh:
        return sleigh(vel, rng);
    }
    // Reached only for a value outside the enum; the caller then gets an empty buffer.
    return {};
}

Reverb::Reverb(double roomSize, double damping) {
    // Comb and all-pass lengths at 44.1 kHz, mutually prime-ish; the right side is spread a little.
    const int combLen[6] = {1116, 1277, 1422, 1557, 1188, 1356};
    const int apLen[2] = {556, 341};
    for (int side = 0; side < 2; ++side) {
        // The right side's lines are 23 samples longer, such as 1139 against 1116, so the two echo
        // patterns differ and a mono send comes out wide.
        for (int l : combLen) combs_[side].push_back(Comb{std::vector<float>(l + side * 23, 0.0f)});
        for (int l : apLen) allpasses_[side].push_back(AllPass{std::vector<float>(l + side * 23, 0.0f)});
    }
    // A roomSize of 0 to 1 maps to 0.7 to 0.98. The feedback must stay below 1 or the echoes would
    // not die away.
    feedback_ = static_cast<float>(0.7 + 0.28 * roomSize);
    damp_ = static_cast<float>(damping);
}

// Comb and all-pass contents survive the call, so a following block carries on the tail. Output
// stops with the shorter of send and the side's buffer; for the tail to ring out, send needs
// silence at its end.
void Reverb::process(const std::vector<float>& send, std::vector<float>& left, std::vector<float>& right, double wet) {
    std::vector<float>* outs[2] = {&left, &right};
    for (int side = 0; side < 2; ++side) {
        auto& out = *outs[side];
        for (std::size_t i = 0; i < send.size() && i < out.size(); ++i) {
            float in = send[i] * 0.12f;
            float acc = 0;
            for (auto& c : combs_[side]) {
                float y = c.buf[c.pos];
                // A low-pass inside the feedback path: each round trip loses more treble than
                // bass, and more so as damp_ grows. At damp_ 0 this is a plain echo.
                c.store = y * (1 - damp_) + c.store * damp_;
                c.buf[c.pos] = in + c.store * feedback_;
                if (++c.pos == c.buf.size()) c.pos = 0;
                acc += y;
            }
            for (auto& a : allpasses_[side]) {
                float b = a.buf[a.pos];
                float y = -acc + b;
                // Each stage feeds half of its delayed value back, spreading the combs' echoes
                // into a denser series that halves with every pass.
                a.buf[a.pos] = acc + b * 0.5f;
                if (++a.pos == a.buf.size()) a.pos = 0;
                acc = y;
            }
            out[i] += static_cast<float>(acc * wet);
        }
    }
}

void softLimit(std::vector<float>& buf, double knee, double ceiling) {
    // knee must lie below ceiling, since room is a divisor.
    double room = ceiling - knee;
    for (auto& v : buf) {
        double a = std::abs(v);
        if (a <= knee) continue;
        double over = (a - knee) / room;
        // The curve leaves the knee with slope 1, so there is no corner to hear. With knee 0.8 and
        // ceiling 1.0, an input of 1.0 becomes 0.952.
        double y = knee + room * std::tanh(over);
        v = static_cast<float>(v < 0 ? -y : y);
    }
}

Levels measure(const std::vector<float>& buf) {
    Levels l;
    double sum = 0;
    for (float v : buf) {
        l.peak = std::max(l.peak, static_cast<double>(std::abs(v)));
        // Summing in double keeps small samples from being lost in long buffers.
        sum += static_cast<double>(v) * v;
    }
    // An empty buffer reports zero for both levels instead of dividing by zero.
    l.rms = buf.empty() ? 0 : std::sqrt(sum / buf.size());
    return l;
}

}  // namespace synth
