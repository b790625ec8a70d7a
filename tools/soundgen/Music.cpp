// The two music loops. Both are rendered onto a circular buffer: a note or reverb tail that
// rings past the end continues at the start, so the file loops with no seam at all.
#include "Sounds.h"

namespace sg {
namespace {

struct Note {
    double beat;  // from the start of the loop
    double midi;
    double beats;
};

struct Song {
    double bpm;
    int bars;
    std::vector<std::vector<double>> chords;  // one voicing per bar
    std::vector<double> bass;                 // one root per bar
    std::vector<Note> melody;
};

double BeatSeconds(const Song& s) { return 60.0 / s.bpm; }

// Melody bars are written as (beat in bar, note, length); this lays them end to end.
std::vector<Note> Bars(const std::vector<std::vector<Note>>& bars) {
    std::vector<Note> out;
    for (size_t b = 0; b < bars.size(); ++b)
        for (Note n : bars[b]) { n.beat += 4.0 * b; out.push_back(n); }
    return out;
}

// Warm pad: two slightly detuned, rolled-off saws per chord note with a slow swell.
void AddPad(Buffer& loop, const Song& s, double attack, double cutoff, double level) {
    double bar = 4.0 * BeatSeconds(s);
    for (int b = 0; b < s.bars; ++b) {
        for (double midi : s.chords[b]) {
            double hz = MidiHz(midi);
            Phase p1, p2, lfo;
            Svf lp;
            double len = bar + 0.6;
            Buffer note = Render(len, [&](double t) {
                double a = SoftSaw(p1.Step(hz * 1.0025), hz, 1.2);
                double c = SoftSaw(p2.Step(hz / 1.0025), hz, 1.2);
                double sweep = cutoff * (1.0 + 0.15 * Sine(lfo.Step(0.25)));
                return lp.Low(a + c, sweep, 0.6) * Ahr(t, attack, len, 0.7);
            });
            MixWrap(loop, note, b * bar, level);
        }
    }
}

// Soft round bass: a sine with a touch of second harmonic.
void AddBass(Buffer& loop, const Song& s, const std::vector<double>& beats, double decay, double level) {
    double beat = BeatSeconds(s);
    for (int b = 0; b < s.bars; ++b) {
        for (size_t k = 0; k < beats.size(); ++k) {
            // Every other hit goes to the fifth so the line moves a little.
            double midi = s.bass[b] + ((k % 2 == 1) ? 7.0 : 0.0);
            double hz = MidiHz(midi);
            double len = std::min(4.0 * beat, decay * 4.0);
            Buffer note = Render(len, [&](double t) {
                double v = std::sin(kTwoPi * hz * t) + 0.2 * std::sin(kTwoPi * 2.0 * hz * t);
                return v * Ad(t, 0.012, decay) * Smooth((len - t) / 0.05);
            });
            MixWrap(loop, note, (4.0 * b + beats[k]) * beat, level);
        }
    }
}

// Plucked broken chords; `pattern` picks chord tones (an index past the top wraps an octave up).
void AddArp(Buffer& loop, const Song& s, const std::vector<int>& pattern, double step, double transpose,
            double decay, double level) {
    double beat = BeatSeconds(s);
    for (int b = 0; b < s.bars; ++b) {
        const std::vector<double>& chord = s.chords[b];
        for (size_t k = 0; k < pattern.size(); ++k) {
            int idx = pattern[k];
            int n = static_cast<int>(chord.size());
            double midi = chord[idx % n] + 12.0 * (idx / n) + transpose;
            // Accent the beats a little so the pattern breathes.
            double accent = (std::fmod(k * step, 1.0) == 0.0) ? 1.0 : 0.75;
            MixWrap(loop, Pluck(MidiHz(midi), decay * 3.0, 0.4, decay), (4.0 * b + k * step) * beat, level * accent);
        }
    }
}

void AddMelody(Buffer& loop, const Song& s, bool bellTop, double level) {
    double beat = BeatSeconds(s);
    for (const Note& n : s.melody) {
        double hz = MidiHz(n.midi);
        double len = n.beats * beat;
        Buffer tone = Mallet(hz, len + 0.8, 0.25 + 0.35 * len);
        Mix(tone, Pluck(hz, len + 0.8, 0.35, 0.3 + 0.3 * len), 0.0, 0.6);
        if (bellTop) Mix(tone, Bell(hz * 2.0, 0.6, 2.0, 0.5, 0.2), 0.0, 0.12);
        MixWrap(loop, tone, n.beat * beat, level);
    }
}

// Light kit for the home theme: a soft kick on 1 and 3 and a shaker on the off-beats.
void AddKit(Buffer& loop, const Song& s, double level) {
    double beat = BeatSeconds(s);
    Rng rng(151);
    for (int b = 0; b < s.bars; ++b) {
        for (int k = 0; k < 8; ++k) {
            double at = (4.0 * b + 0.5 * k) * beat;
            if (k == 0 || k == 4) {
                Phase p;
                MixWrap(loop, Render(0.2, [&](double t) { return Sine(p.Step(Glide(t, 105.0, 52.0, 0.09))) * Ad(t, 0.002, 0.06); }), at, level);
            }
            if (k % 2 == 1) {
                Svf hp;
                Rng grain(rng.Next());
                MixWrap(loop, Render(0.06, [&](double t) { return hp.High(grain.Bipolar(), 5000.0) * Ad(t, 0.003, 0.018); }),
                        at, level * 0.18 * (k == 3 || k == 7 ? 1.0 : 0.7));
            }
        }
    }
}

Buffer MakeLoop(const Song& s) {
    // Whole samples per loop: both tempos give an exact bar length at our rate.
    return Buffer(Samples(4.0 * BeatSeconds(s) * s.bars), 0.0f);
}

constexpr double G4 = 67, A4 = 69;
constexpr double C5 = 72, D5 = 74, E5 = 76, F5 = 77, G5 = 79, A5 = 81, C6 = 84;
constexpr double F4 = 65;

Buffer HomeTheme() {
    // C major, 96 bpm, bouncy: pluck arpeggios in eighths, a mallet tune, a light kit.
    Song s;
    s.bpm = 96.0;
    s.bars = 8;
    s.chords = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {60, 64, 67}, {55, 59, 64}, {53, 57, 60}, {55, 59, 62}};
    s.bass = {48, 45, 41, 43, 48, 40, 41, 43};
    s.melody = Bars({
        {{0, E5, 1}, {1, G5, 0.5}, {1.5, A5, 0.5}, {2, G5, 1}, {3, E5, 1}},
        {{0, C5, 1}, {1, D5, 0.5}, {1.5, E5, 0.5}, {2, A4, 2}},
        {{0, A4, 0.5}, {0.5, C5, 0.5}, {1, D5, 1}, {2, C5, 0.5}, {2.5, A4, 0.5}, {3, C5, 1}},
        {{0, D5, 1.5}, {1.5, E5, 0.5}, {2, D5, 1}, {3, G4, 1}},
        {{0, E5, 1}, {1, G5, 0.5}, {1.5, A5, 0.5}, {2, C6, 1}, {3, A5, 1}},
        {{0, G5, 1}, {1, E5, 1}, {2, D5, 0.5}, {2.5, E5, 0.5}, {3, G5, 1}},
        {{0, A5, 1}, {1, G5, 0.5}, {1.5, E5, 0.5}, {2, D5, 1}, {3, C5, 1}},
        {{0, D5, 1.5}, {1.5, C5, 0.5}, {2, D5, 2}},
    });
    Buffer loop = MakeLoop(s);
    AddPad(loop, s, 0.25, 1300.0, 0.06);
    AddBass(loop, s, {0.0, 2.0}, 0.35, 0.45);
    AddArp(loop, s, {0, 1, 2, 3, 2, 1, 2, 1}, 0.5, 12.0, 0.3, 0.13);
    AddMelody(loop, s, true, 0.42);
    AddKit(loop, s, 0.35);
    LowPass(loop, 8000.0);
    AddReverbLooped(loop, 0.3);
    return loop;
}

Buffer LevelTheme() {
    // F major, 80 bpm, calm: long pad chords, a slow pluck pattern, a sparse tune, no drums.
    Song s;
    s.bpm = 80.0;
    s.bars = 8;
    s.chords = {{53, 57, 60, 64}, {50, 53, 57, 60}, {46, 53, 57, 62}, {48, 55, 60, 62},
                {53, 57, 60, 64}, {45, 52, 55, 60}, {46, 53, 57, 62}, {48, 55, 60, 64}};
    s.bass = {41, 38, 46, 48, 41, 45, 46, 48};
    s.melody = Bars({
        {{0, C5, 1}, {1, A4, 1}, {2, G4, 0.5}, {2.5, A4, 1.5}},
        {{0, D5, 1.5}, {1.5, C5, 0.5}, {2, A4, 2}},
        {{0, F4, 1}, {1, G4, 1}, {2, A4, 1}, {3, C5, 1}},
        {{0, D5, 1.5}, {1.5, C5, 0.5}, {2, G4, 2}},
        {{0, C5, 1}, {1, D5, 0.5}, {1.5, C5, 0.5}, {2, A4, 2}},
        {{0, G4, 1}, {1, A4, 1}, {2, C5, 2}},
        {{0, D5, 1.5}, {1.5, F5, 0.5}, {2, D5, 1}, {3, C5, 1}},
        {{0, A4, 1}, {1, G4, 3}},
    });
    Buffer loop = MakeLoop(s);
    AddPad(loop, s, 0.8, 900.0, 0.07);
    AddBass(loop, s, {0.0}, 1.1, 0.35);
    AddArp(loop, s, {0, 2, 1, 3}, 1.0, 12.0, 0.7, 0.09);
    AddMelody(loop, s, false, 0.36);
    LowPass(loop, 6000.0);
    AddReverbLooped(loop, 0.4, 0.85);
    return loop;
}

}  // namespace

std::vector<Sound> MakeMusic() {
    return {
        {"menutheme", "music", "home screen theme, loops", HomeTheme(), true},
        {"theme", "music", "level theme, calmer than the home theme, loops", LevelTheme(), true},
    };
}

}  // namespace sg
