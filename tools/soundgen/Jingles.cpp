// The random lists of the sound bank: win jingles, gentle "aww"s and coin chimes.
#include "Sounds.h"

namespace sg {
namespace {

constexpr double C3 = 48, G3 = 55, C4 = 60, E4 = 64, F4 = 65, G4 = 67, A4 = 69;
constexpr double C5 = 72, D5 = 74, E5 = 76, G5 = 79, A5 = 81, B5 = 83;
constexpr double C6 = 84, D6 = 86, E6 = 88, G6 = 91, A6 = 93, C7 = 96;

void Finish(Buffer& b, double wet, double tail) {
    LowPass(b, 7000.0);
    AddReverb(b, wet, tail, 0.7);
}

Buffer Win1() {
    // Plucked arpeggio up, landing on a bell chord.
    Buffer b = Silence(1.6);
    const double run[] = {C5, E5, G5, C6};
    for (int i = 0; i < 4; ++i) Mix(b, Pluck(MidiHz(run[i]), 0.6, 0.6, 0.4), 0.11 * i, 0.6);
    for (double n : {C6, E6, G6}) Mix(b, Bell(MidiHz(n), 1.2, 2.0, 1.4, 0.45), 0.44, 0.35);
    Mix(b, Pluck(MidiHz(C3), 1.2, 0.3, 0.7), 0.44, 0.5);
    Mix(b, Pluck(MidiHz(G3), 1.0, 0.3, 0.6), 0.0, 0.35);
    Finish(b, 0.3, 0.5);
    return b;
}

Buffer Win2() {
    // "Da-da-da daa!" on mallets, with a soft chord answering.
    Buffer b = Silence(1.6);
    const double notes[] = {E5, G5, A5, C6};
    const double times[] = {0.0, 0.1, 0.2, 0.36};
    for (int i = 0; i < 4; ++i) Mix(b, Mallet(MidiHz(notes[i]), i == 3 ? 1.0 : 0.4, i == 3 ? 0.45 : 0.15), times[i], 0.7);
    Mix(b, Mallet(MidiHz(E6), 1.0, 0.45), 0.36, 0.35);
    for (double n : {C4, G4, E5}) Mix(b, Pluck(MidiHz(n), 1.1, 0.4, 0.6), 0.36, 0.3);
    Mix(b, Bell(MidiHz(G6), 0.8, 2.0, 1.0, 0.3), 0.5, 0.2);
    Finish(b, 0.3, 0.5);
    return b;
}

Buffer Win3() {
    // A quick two-octave run of bells and a sparkling "ta-da" on top.
    Buffer b = Silence(1.7);
    const double run[] = {C5, D5, E5, G5, A5, C6, D6, E6, G6};
    for (int i = 0; i < 9; ++i) Mix(b, Bell(MidiHz(run[i]), 0.5, 2.0, 1.0, 0.16), 0.045 * i, 0.3 + 0.02 * i);
    const double at = 0.45;
    for (double n : {G5, C6, E6}) Mix(b, Pluck(MidiHz(n), 1.2, 0.5, 0.6), at, 0.35);
    Mix(b, Bell(MidiHz(C7), 1.1, 2.0, 1.3, 0.4), at, 0.4);
    Mix(b, Pluck(MidiHz(C3), 1.2, 0.3, 0.7), at, 0.45);
    Finish(b, 0.35, 0.5);
    return b;
}

Buffer Aww(uint64_t seed, double startHz, double endHz, double length) {
    VoiceShape aww;
    aww.pitch = [=](double t) { return Glide(t, startHz, endHz, length * 0.85); };
    aww.openness = [=](double t) { return 1.0 - 0.75 * Smooth(t / length); };
    aww.level = [=](double t) { return Ahr(t, 0.07, length, length * 0.45); };
    aww.breath = 0.2;
    return Voice(aww, length, seed);
}

Buffer Lose1() {
    // A small, kind "aww" falling over two soft plucked notes.
    Buffer b = Aww(101, 430.0, 300.0, 0.9);
    Gain(b, 1.6);
    Mix(b, Pluck(MidiHz(E4), 0.8, 0.35, 0.5), 0.0, 0.35);
    Mix(b, Pluck(MidiHz(C4), 1.0, 0.35, 0.6), 0.35, 0.35);
    LowPass(b, 5000.0);
    AddReverb(b, 0.25, 0.45);
    return b;
}

Buffer Lose2() {
    // A muted "wah-wah": three gentle falling notes, a filter opening on each like a mute in a
    // horn, and a longer last note with a slow wobble.
    const double notes[] = {G4, F4 + 1, F4, E4};
    const double starts[] = {0.0, 0.22, 0.44, 0.66};
    const double lengths[] = {0.2, 0.2, 0.2, 0.6};
    Buffer b = Silence(1.3);
    for (int i = 0; i < 4; ++i) {
        Phase p, vib;
        Svf wah;
        double len = lengths[i];
        Mix(b, Render(len, [&](double t) {
            double f = MidiHz(notes[i]) * (1.0 + (i == 3 ? 0.012 * Sine(vib.Step(5.0)) * Smooth(t / 0.2) : 0.0));
            double cutoff = 350.0 + 1100.0 * std::sin(kPi * Clamp01(t / std::min(len, 0.3)) * 0.5);
            return wah.Low(SoftSaw(p.Step(f), f, 0.5), cutoff, 1.2) * Ahr(t, 0.03, len, 0.08);
        }), starts[i], 0.8);
    }
    Mix(b, Pluck(MidiHz(C4), 1.0, 0.3, 0.6), 0.66, 0.3);
    LowPass(b, 4000.0);
    AddReverb(b, 0.25, 0.45);
    return b;
}

Buffer Coin(int index) {
    Buffer b = Silence(0.3);
    if (index == 0) {
        // Classic two-note coin, on bells.
        Mix(b, Bell(MidiHz(B5), 0.15, 2.0, 0.8, 0.05), 0.0, 0.6);
        Mix(b, Bell(MidiHz(E6), 0.5, 2.0, 1.0, 0.18), 0.07, 0.8);
    } else if (index == 1) {
        // Three quick sparkles up.
        const double run[] = {E6, G6, C7};
        for (int i = 0; i < 3; ++i) Mix(b, Bell(MidiHz(run[i]), 0.4, 2.0, 0.9, 0.12), 0.05 * i, 0.6);
    } else {
        // A little cascade of coins landing in the purse.
        Rng rng(131);
        const double scale[] = {C6, D6, E6, G6, A6};
        for (int i = 0; i < 7; ++i) {
            double at = 0.05 * i + rng.Range(0.0, 0.015);
            Mix(b, Bell(MidiHz(scale[rng.Next() % 5]), 0.3, 2.76, 0.8, 0.08), at, 0.5 - 0.04 * i);
        }
    }
    LowPass(b, 7500.0);
    AddReverb(b, 0.25, 0.3);
    return b;
}

}  // namespace

std::vector<Sound> MakeJingles() {
    return {
        {"win1", "win", "win jingle, drawn at random when a level is won", Win1()},
        {"win2", "win", "win jingle, drawn at random when a level is won", Win2()},
        {"win3", "win", "win jingle, drawn at random when a level is won", Win3()},
        {"lose1", "lose", "gentle \"aww\", drawn at random when a level is lost", Lose1()},
        {"lose2", "lose", "gentle \"aww\", drawn at random when a level is lost", Lose2()},
        {"coin1", "coin", "coin chime, drawn at random when coins are rewarded", Coin(0)},
        {"coin2", "coin", "coin chime, drawn at random when coins are rewarded", Coin(1)},
        {"coin3", "coin", "coin chime, drawn at random when coins are rewarded", Coin(2)},
    };
}

}  // namespace sg
