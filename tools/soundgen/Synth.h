// The little synthesiser behind every sound of the game: oscillators, envelopes, filters, a plucked
// string, a bell, a soft reverb and the mixing helpers. Everything is seeded, so a rerun writes the
// same samples.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace sg {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Buffer = std::vector<float>;

inline int Samples(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }
inline double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }
inline double DbGain(double db) { return std::pow(10.0, db / 20.0); }
inline double Lerp(double a, double b, double t) { return a + (b - a) * t; }
inline double Clamp01(double x) { return std::clamp(x, 0.0, 1.0); }
// Smooth 0..1 ramp; used for attacks and glides so nothing starts with a corner.
inline double Smooth(double x) { x = Clamp01(x); return x * x * (3.0 - 2.0 * x); }

// xorshift64*: tiny, fast and the same on every machine.
struct Rng {
    uint64_t s;
    explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
    uint64_t Next() {
        s ^= s >> 12; s ^= s << 25; s ^= s >> 27;
        return s * 0x2545F4914F6CDD1Dull;
    }
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Bipolar() { return Uniform() * 2.0 - 1.0; }
    double Range(double a, double b) { return a + (b - a) * Uniform(); }
};

// Phase accumulator: integrating the frequency keeps glides free of jumps.
struct Phase {
    double p = 0.0;
    double Step(double hz) { double out = p; p += hz / kRate; p -= std::floor(p); return out; }
};

inline double Sine(double p) { return std::sin(kTwoPi * p); }
inline double Triangle(double p) { return 1.0 - 4.0 * std::fabs(p - std::floor(p + 0.5)); }

// Band-limited by summing partials below ~Nyquist; `soft` rolls the upper ones off further
// so the tone stays round instead of buzzy.
inline double Additive(double p, double hz, bool oddOnly, double soft, int maxPartials = 24) {
    double sum = 0.0;
    for (int n = 1; n <= maxPartials; n += (oddOnly ? 2 : 1)) {
        if (n * hz > kRate * 0.45) break;
        sum += std::sin(kTwoPi * p * n) / (n * std::pow(n, soft));
    }
    return sum;
}
inline double SoftSaw(double p, double hz, double soft = 0.6) { return 0.6 * Additive(p, hz, false, soft); }
inline double SoftSquare(double p, double hz, double soft = 0.6) { return 0.8 * Additive(p, hz, true, soft); }

// Envelopes take the time since the note started, in seconds.
inline double Ad(double t, double attack, double decay) {
    if (t < 0.0) return 0.0;
    if (t < attack) return Smooth(t / attack);
    return std::exp(-(t - attack) / decay);
}
// Attack, hold at 1, smooth release; zero outside [0, length].
inline double Ahr(double t, double attack, double length, double release) {
    if (t < 0.0 || t > length) return 0.0;
    double a = attack > 0.0 ? Smooth(t / attack) : 1.0;
    double r = release > 0.0 ? Smooth((length - t) / release) : 1.0;
    return std::min(a, r);
}

// Topology-preserving state-variable filter: stable while its cutoff moves every sample.
struct Svf {
    double ic1 = 0.0, ic2 = 0.0;
    double low = 0.0, band = 0.0, high = 0.0;
    void Step(double x, double cutoff, double q) {
        cutoff = std::clamp(cutoff, 20.0, kRate * 0.45);
        double g = std::tan(kPi * cutoff / kRate);
        double k = 1.0 / std::max(q, 0.05);
        double a1 = 1.0 / (1.0 + g * (g + k));
        double v3 = x - ic2;
        double v1 = a1 * ic1 + g * a1 * v3;
        double v2 = ic2 + g * a1 * ic1 + g * g * a1 * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        low = v2; band = v1; high = x - k * v1 - v2;
    }
    double Low(double x, double cutoff, double q = 0.707) { Step(x, cutoff, q); return low; }
    double Band(double x, double cutoff, double q = 1.0) { Step(x, cutoff, q); return band; }
    double High(double x, double cutoff, double q = 0.707) { Step(x, cutoff, q); return high; }
};

struct OnePole {
    double z = 0.0;
    double Low(double x, double cutoff) {
        double a = 1.0 - std::exp(-kTwoPi * cutoff / kRate);
        z += a * (x - z);
        return z;
    }
};

// Renders f(t) for t = 0 .. seconds, sample by sample and in order, so `f` may keep state
// (phases, filters) in a mutable lambda.
template <class F>
Buffer Render(double seconds, F&& f) {
    Buffer out(Samples(seconds));
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(f(i / double(kRate)));
    return out;
}

// An exponential glide from `from` to `to` Hz over `time` seconds, then held.
inline double Glide(double t, double from, double to, double time) {
    double x = Clamp01(t / time);
    return from * std::pow(to / from, Smooth(x));
}

// Plucked string, built from partials that die faster the higher they are: it keeps exact
// tuning at our low sample rate (a delay-line string would drift by tens of cents up high) and
// sounds like a soft nylon or harp pluck.
inline Buffer Pluck(double hz, double seconds, double brightness = 0.5, double decay = 0.8) {
    Buffer out(Samples(seconds));
    for (int n = 1; n <= 16; ++n) {
        double f = hz * n;
        if (f > kRate * 0.42) break;
        double amp = std::pow(static_cast<double>(n), -(2.2 - 1.2 * brightness));
        double tau = decay / (1.0 + 0.35 * std::pow(n - 1.0, 1.4));
        for (size_t i = 0; i < out.size(); ++i) {
            double t = i / double(kRate);
            out[i] += static_cast<float>(amp * Ad(t, 0.002, tau) * std::sin(kTwoPi * f * t + 0.3 * n));
        }
    }
    return out;
}

// Two-operator FM bell: the modulation index decays faster than the tone, so the strike is
// bright for an instant and then mellows into a sine.
inline Buffer Bell(double hz, double seconds, double ratio = 3.5, double index = 2.0, double decay = 0.6) {
    Buffer out(Samples(seconds));
    for (size_t i = 0; i < out.size(); ++i) {
        double t = i / double(kRate);
        double env = Ad(t, 0.004, decay);
        double idx = index * std::exp(-t / (decay * 0.35));
        double m = std::sin(kTwoPi * hz * ratio * t);
        out[i] = static_cast<float>(env * std::sin(kTwoPi * hz * t + idx * m));
    }
    return out;
}

// Marimba-like bar: fundamental plus the quickly dying 4th and 10th partials.
inline Buffer Mallet(double hz, double seconds, double decay = 0.35) {
    Buffer out(Samples(seconds));
    for (size_t i = 0; i < out.size(); ++i) {
        double t = i / double(kRate);
        double v = Ad(t, 0.002, decay) * std::sin(kTwoPi * hz * t);
        if (hz * 4.0 < kRate * 0.45) v += 0.25 * Ad(t, 0.001, decay * 0.15) * std::sin(kTwoPi * hz * 4.0 * t);
        if (hz * 10.0 < kRate * 0.45) v += 0.06 * Ad(t, 0.001, decay * 0.05) * std::sin(kTwoPi * hz * 10.0 * t);
        out[i] = static_cast<float>(v);
    }
    return out;
}

// Vowel-ish voice for the "aww" and the sigh: a soft buzz plus breath through three formant
// bands. `pitch` and `openness` are curves over time; openness 1 is an open "ah", 0 a rounded
// "oo", so a falling openness sounds like "aww".
struct VoiceShape {
    std::function<double(double)> pitch;     // Hz at time t
    std::function<double(double)> openness;  // 0..1 at time t
    std::function<double(double)> level;     // amplitude at time t
    double breath = 0.15;                    // 0 pure buzz, 1 whisper
    double formantScale = 1.15;              // > 1 makes a small cartoon throat
};
inline Buffer Voice(const VoiceShape& v, double seconds, uint64_t seed) {
    Rng rng(seed);
    Phase ph;
    std::array<Svf, 3> bands;
    OnePole breathTone;
    Buffer out(Samples(seconds));
    const std::array<double, 3> open = {730.0, 1090.0, 2440.0};
    const std::array<double, 3> round = {420.0, 800.0, 2300.0};
    const std::array<double, 3> width = {90.0, 110.0, 160.0};
    const std::array<double, 3> weight = {1.0, 0.55, 0.18};
    for (size_t i = 0; i < out.size(); ++i) {
        double t = i / double(kRate);
        double f0 = v.pitch(t);
        double o = Clamp01(v.openness(t));
        double buzz = SoftSaw(ph.Step(f0), f0, 0.35);
        double noise = breathTone.Low(rng.Bipolar(), 3000.0);
        double src = (1.0 - v.breath) * buzz + v.breath * 2.0 * noise;
        double sum = 0.0;
        for (int k = 0; k < 3; ++k) {
            double f = Lerp(round[k], open[k], o) * v.formantScale;
            sum += weight[k] * bands[k].Band(src, f, f / width[k]);
        }
        out[i] = static_cast<float>(sum * v.level(t));
    }
    return out;
}

// Small mono Schroeder/Freeverb-style room; enough to make dry tones feel soft and placed.
class Reverb {
public:
    explicit Reverb(double size = 0.8, double damp = 0.4) : feedback(0.7 + 0.28 * size), damp(damp) {
        static constexpr std::array<int, 6> kComb = {558, 594, 638, 678, 711, 745};
        static constexpr std::array<int, 3> kAllpass = {278, 220, 170};
        for (size_t i = 0; i < kComb.size(); ++i) combs[i].line.assign(kComb[i], 0.0);
        for (size_t i = 0; i < kAllpass.size(); ++i) allpasses[i].line.assign(kAllpass[i], 0.0);
    }
    double Process(double x) {
        double sum = 0.0;
        for (Comb& c : combs) {
            double y = c.line[c.pos];
            c.store = y * (1.0 - damp) + c.store * damp;
            c.line[c.pos] = x * 0.15 + c.store * feedback;
            c.pos = (c.pos + 1) % c.line.size();
            sum += y;
        }
        for (Allpass& a : allpasses) {
            double b = a.line[a.pos];
            a.line[a.pos] = sum + b * 0.5;
            a.pos = (a.pos + 1) % a.line.size();
            sum = b - sum;
        }
        return sum;
    }

private:
    struct Comb { std::vector<double> line; size_t pos = 0; double store = 0.0; };
    struct Allpass { std::vector<double> line; size_t pos = 0; };
    std::array<Comb, 6> combs;
    std::array<Allpass, 3> allpasses;
    double feedback;
    double damp;
};

// ---- buffer helpers ------------------------------------------------------------------------

inline Buffer Silence(double seconds) { return Buffer(Samples(seconds), 0.0f); }

// Adds `src` into `dst` starting at `at` seconds; grows `dst` when the sound runs past its end.
inline void Mix(Buffer& dst, const Buffer& src, double at, double gain = 1.0) {
    int start = Samples(at);
    if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[start + i] += static_cast<float>(src[i] * gain);
}

// Loop-aware mix: whatever rings past the end wraps around to the start, so the loop sounds as
// if it had always been playing and the seam is continuous.
inline void MixWrap(Buffer& dst, const Buffer& src, double at, double gain = 1.0) {
    size_t n = dst.size();
    size_t start = static_cast<size_t>(Samples(at)) % n;
    for (size_t i = 0; i < src.size(); ++i) dst[(start + i) % n] += static_cast<float>(src[i] * gain);
}

inline void Gain(Buffer& b, double g) { for (float& v : b) v = static_cast<float>(v * g); }

inline double Peak(const Buffer& b) {
    double p = 0.0;
    for (float v : b) p = std::max(p, static_cast<double>(std::fabs(v)));
    return p;
}
inline double Rms(const Buffer& b) {
    double s = 0.0;
    for (float v : b) s += double(v) * v;
    return b.empty() ? 0.0 : std::sqrt(s / b.size());
}

inline void NormalizePeak(Buffer& b, double dbfs) {
    double p = Peak(b);
    if (p > 0.0) Gain(b, DbGain(dbfs) / p);
}

// Short raised-cosine fades so no effect starts or stops on a non-zero sample.
inline void FadeEdges(Buffer& b, double inSeconds, double outSeconds) {
    int in = std::min<int>(Samples(inSeconds), b.size());
    int out = std::min<int>(Samples(outSeconds), b.size());
    for (int i = 0; i < in; ++i) b[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / in));
    for (int i = 0; i < out; ++i) b[b.size() - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / out));
}

// Removes a DC offset (noise bursts through resonant filters can leave one).
inline void HighPass(Buffer& b, double cutoff) {
    Svf f;
    for (float& v : b) v = static_cast<float>(f.High(v, cutoff));
}
inline void LowPass(Buffer& b, double cutoff) {
    Svf f;
    for (float& v : b) v = static_cast<float>(f.Low(v, cutoff));
}

// Adds a reverb tail (the buffer grows by `tail` seconds) at the given wet level.
inline void AddReverb(Buffer& b, double wet, double tail = 0.4, double size = 0.6, double damp = 0.45) {
    b.resize(b.size() + Samples(tail), 0.0f);
    Reverb r(size, damp);
    for (float& v : b) v = static_cast<float>(v + wet * r.Process(v));
}

// Reverb on a loop: the first pass only fills the reverb with the loop's own end, so the
// second pass's output at the start already carries the tail it would have in a repeat.
inline void AddReverbLooped(Buffer& b, double wet, double size = 0.8, double damp = 0.5) {
    Reverb r(size, damp);
    for (float v : b) r.Process(v);
    for (float& v : b) v = static_cast<float>(v + wet * r.Process(v));
}

// Trims the inaudible end of an effect (below -50 dB of its peak): a clip's length is also how
// long the game waits before replaying it.
inline void TrimTail(Buffer& b, double keepAfter = 0.02) {
    double threshold = Peak(b) * 0.00316;
    size_t last = b.size();
    while (last > 0 && std::fabs(b[last - 1]) < threshold) --last;
    b.resize(std::min(b.size(), last + Samples(keepAfter)));
}

}  // namespace sg
