// Sounds of the screens: taps, panels opening and closing, the lucky wheel, level start.
// Kept in C major pentatonic like the home theme, so they never clash with the music.
#include "Sounds.h"

namespace sg {
namespace {

// Midi notes of the pentatonic scale we use everywhere.
constexpr double C4 = 60, D4 = 62, E4 = 64, G4 = 67, A4 = 69;
constexpr double C5 = 72, D5 = 74, E5 = 76, G5 = 79, A5 = 81;
constexpr double C6 = 84, E6 = 88, G6 = 91, C7 = 96;

Buffer Click() {
    // A soft wooden "tok": two short sines, the upper one dropping in pitch, and a breath of noise.
    Phase hi, lo;
    Rng rng(11);
    Svf noiseBand;
    return Render(0.09, [&](double t) {
        double top = Sine(hi.Step(Glide(t, 1500.0, 950.0, 0.03))) * Ad(t, 0.001, 0.014);
        double body = Sine(lo.Step(620.0)) * Ad(t, 0.0015, 0.022) * 0.8;
        double tick = noiseBand.Band(rng.Bipolar(), 2600.0, 2.0) * Ad(t, 0.0005, 0.004) * 0.6;
        return top + body + tick;
    });
}

Buffer HomeClick() {
    // Two quick mallet notes going up: a friendly "bu-dip" for the big buttons of the home screen.
    Buffer b = Silence(0.1);
    Mix(b, Mallet(MidiHz(G5), 0.25, 0.07), 0.0, 0.8);
    Mix(b, Mallet(MidiHz(C6), 0.35, 0.11), 0.065, 1.0);
    Phase p;
    Mix(b, Render(0.06, [&](double t) { return Sine(p.Step(Glide(t, 300.0, 700.0, 0.04))) * Ad(t, 0.002, 0.02); }), 0.0, 0.5);
    AddReverb(b, 0.25, 0.25);
    return b;
}

Buffer PopUpOpen() {
    // A rising bubble "bloop" and a tiny bell as the panel lands.
    Phase p;
    Buffer b = Render(0.22, [&](double t) {
        double f = Glide(t, 380.0, 900.0, 0.11);
        return (Sine(p.Step(f)) + 0.15 * Triangle(p.p * 2.0)) * Ad(t, 0.006, 0.07);
    });
    Mix(b, Bell(MidiHz(E6), 0.35, 2.0, 1.2, 0.12), 0.09, 0.25);
    AddReverb(b, 0.25, 0.25);
    return b;
}

Buffer PopUpClose() {
    // The same bubble played downwards, ending in a soft thump.
    Phase p, q;
    Buffer b = Render(0.2, [&](double t) {
        double f = Glide(t, 820.0, 340.0, 0.1);
        return Sine(p.Step(f)) * Ad(t, 0.004, 0.06);
    });
    Mix(b, Render(0.12, [&](double t) { return Sine(q.Step(Glide(t, 180.0, 110.0, 0.08))) * Ad(t, 0.003, 0.035); }), 0.08, 0.6);
    AddReverb(b, 0.2, 0.2);
    return b;
}

Buffer Show() {
    // A sparkly reveal: a quick run of bells up the scale over a soft swell.
    Buffer b = Silence(0.9);
    const double run[] = {C6, E6, G6, C7};
    for (int i = 0; i < 4; ++i) Mix(b, Bell(MidiHz(run[i]), 0.7, 2.0, 1.3, 0.25), 0.05 * i, 0.4 + 0.1 * i);
    Phase a, c;
    Mix(b, Render(0.8, [&](double t) {
        double env = Smooth(t / 0.15) * std::exp(-std::max(0.0, t - 0.15) / 0.2);
        return (Triangle(a.Step(MidiHz(C5))) + 0.6 * Triangle(c.Step(MidiHz(G5)))) * env;
    }), 0.0, 0.25);
    LowPass(b, 7000.0);
    AddReverb(b, 0.35, 0.5);
    return b;
}

Buffer BeforeEnd() {
    // A light rising marimba run: "something is about to happen".
    Buffer b = Silence(0.7);
    const double run[] = {C5, D5, E5, G5, A5, C6};
    for (int i = 0; i < 6; ++i) Mix(b, Mallet(MidiHz(run[i]), 0.4, 0.12 + 0.04 * i), 0.07 * i, 0.55 + 0.08 * i);
    AddReverb(b, 0.25, 0.35);
    return b;
}

Buffer Spin() {
    // One tick of the wheel. It repeats up to ten times a second, so it is short and dry.
    Phase a, c;
    return Render(0.05, [&](double t) {
        return Sine(a.Step(1750.0)) * Ad(t, 0.0005, 0.006) * 0.7 + Sine(c.Step(880.0)) * Ad(t, 0.001, 0.012);
    });
}

Buffer EndSpin() {
    // The wheel stops on a prize: a warm bell chord with a low mallet under it.
    Buffer b = Silence(1.2);
    Mix(b, Mallet(MidiHz(C5), 0.8, 0.3), 0.0, 0.6);
    const double chord[] = {C6, E6, G6};
    for (int i = 0; i < 3; ++i) Mix(b, Bell(MidiHz(chord[i]), 1.1, 2.0, 1.5, 0.45), 0.015 * i, 0.45);
    Mix(b, Bell(MidiHz(C7), 0.6, 3.0, 0.8, 0.2), 0.12, 0.2);
    LowPass(b, 7000.0);
    AddReverb(b, 0.35, 0.5);
    return b;
}

Buffer OpenGame() {
    // Entering a level: three plucks up and a bell on top, with a soft air swell behind.
    Buffer b = Silence(0.8);
    const double notes[] = {G4, C5, E5};
    for (int i = 0; i < 3; ++i) Mix(b, Pluck(MidiHz(notes[i]), 0.5, 0.55, 0.35), 0.08 * i, 0.6);
    Mix(b, Bell(MidiHz(G5), 0.6, 2.0, 1.0, 0.3), 0.24, 0.4);
    Mix(b, Pluck(MidiHz(C4), 0.7, 0.3, 0.5), 0.0, 0.35);
    Rng rng(23);
    Svf band;
    Mix(b, Render(0.4, [&](double t) {
        double env = std::sin(kPi * Clamp01(t / 0.4));
        return band.Band(rng.Bipolar(), Glide(t, 500.0, 2500.0, 0.4), 1.5) * env * env;
    }), 0.0, 0.25);
    AddReverb(b, 0.3, 0.4);
    return b;
}

}  // namespace

std::vector<Sound> MakeInterfaceSounds() {
    return {
        {"clickSFX", "sfx", "tap on any button or dialog control", Click()},
        {"homeClick", "sfx", "play and mode buttons of the home screen and level selection", HomeClick()},
        {"popUpOpen", "sfx", "a panel or dialog opens", PopUpOpen()},
        {"popUpClose", "sfx", "a panel closes without its animation", PopUpClose()},
        {"show", "sfx", "something is revealed: a result, a prize or a new item", Show()},
        {"beforeEnd", "sfx", "short build-up just before a result is shown", BeforeEnd()},
        {"spin", "sfx", "one tick of the lucky wheel while it turns", Spin()},
        {"endSpin", "sfx", "the lucky wheel or a gift pays its prize", EndSpin()},
        {"openGame", "sfx", "a level is being opened", OpenGame()},
    };
}

}  // namespace sg
