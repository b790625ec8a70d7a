// Sounds of a level: the arm, what it hits, stars, whooshes, coins, fireworks and applause.
#include "Sounds.h"

namespace sg {
namespace {

constexpr double C5 = 72, E5 = 76, G5 = 79, A5 = 81, B5 = 83;
constexpr double C6 = 84, D6 = 86, E6 = 88, G6 = 91, A6 = 93, C7 = 96;

Buffer HandStretch() {
    // A rubbery squeak that rises as the arm stretches: a soft buzz whose pitch climbs with a
    // quick wobble, through a resonance that follows the pitch (that moving peak is the "rubber").
    Phase p, wob;
    Svf formant, smooth;
    return Render(0.42, [&](double t) {
        double wobble = 1.0 + 0.035 * Sine(wob.Step(Lerp(16.0, 24.0, t / 0.42)));
        double f = Glide(t, 250.0, 600.0, 0.4) * wobble;
        double src = SoftSaw(p.Step(f), f, 0.9) + 0.5 * Sine(p.p);
        double res = formant.Band(src, f * 2.2, 3.0);
        double tone = smooth.Low(0.6 * src + 1.2 * res, 2400.0);
        return tone * Ahr(t, 0.05, 0.42, 0.14);
    });
}

Buffer GrabBack() {
    // The arm snapping home: a fast downward "thwip" and a small spring wobble as it settles.
    Phase p, q, wob;
    Rng rng(31);
    Svf air;
    Buffer b = Render(0.16, [&](double t) {
        double f = Glide(t, 1100.0, 190.0, 0.12);
        double whip = Sine(p.Step(f)) * Ad(t, 0.004, 0.06);
        double swish = air.Band(rng.Bipolar(), f * 2.0, 1.2) * Ad(t, 0.003, 0.05) * 0.5;
        return whip + swish;
    });
    Mix(b, Render(0.3, [&](double t) {
        double f = 210.0 * (1.0 + 0.08 * Sine(wob.Step(13.0)) * std::exp(-t / 0.1));
        return Sine(q.Step(f)) * Ad(t, 0.004, 0.08);
    }), 0.1, 0.55);
    AddReverb(b, 0.15, 0.2);
    return b;
}

Buffer Impact() {
    // A soft puff: a low thump and a burst of air whose brightness closes quickly.
    Phase p;
    Rng rng(41);
    Svf lp;
    Buffer b = Render(0.35, [&](double t) {
        double thump = Sine(p.Step(Glide(t, 120.0, 55.0, 0.1))) * Ad(t, 0.002, 0.07);
        double puff = lp.Low(rng.Bipolar(), Glide(t, 1800.0, 250.0, 0.2), 0.8) * Ad(t, 0.006, 0.07);
        return thump + 1.3 * puff;
    });
    AddReverb(b, 0.15, 0.2);
    return b;
}

Buffer Freeze() {
    // The hand is frozen: glassy bells falling, a short crackle of ice and a cold shimmer.
    Buffer b = Silence(0.9);
    const double fall[] = {C7, A6, E6, C6};
    for (int i = 0; i < 4; ++i) Mix(b, Bell(MidiHz(fall[i]), 0.6, 5.43, 0.9, 0.18), 0.055 * i, 0.35);
    Rng rng(53);
    for (int i = 0; i < 22; ++i) {
        double at = rng.Range(0.0, 0.35);
        Svf band;
        double centre = rng.Range(3500.0, 6000.0);
        Rng grain(100 + i);
        Mix(b, Render(0.012, [&](double t) { return band.Band(grain.Bipolar(), centre, 4.0) * Ad(t, 0.0005, 0.003); }), at, 0.5);
    }
    Phase s1, s2, trem;
    Mix(b, Render(0.8, [&](double t) {
        double env = Smooth(t / 0.1) * std::exp(-t / 0.3);
        double tremolo = 0.75 + 0.25 * Sine(trem.Step(9.0));
        return (Sine(s1.Step(MidiHz(E6))) + Sine(s2.Step(MidiHz(E6) * 1.006))) * env * tremolo;
    }), 0.05, 0.12);
    LowPass(b, 8000.0);
    AddReverb(b, 0.35, 0.4);
    return b;
}

Buffer Star(int index) {
    // A star pops into its slot: a tiny rising pop then a bell; each star a step higher.
    const double tops[] = {E6, G6, C7};
    const double unders[] = {C6, D6, E6};
    Phase p;
    Buffer b = Render(0.04, [&](double t) { return Sine(p.Step(Glide(t, 300.0, 900.0, 0.03))) * Ad(t, 0.002, 0.012); });
    Mix(b, Bell(MidiHz(tops[index]), 0.5, 2.0, 1.4, 0.18), 0.02, 0.7);
    Mix(b, Bell(MidiHz(unders[index]), 0.4, 2.0, 0.8, 0.12), 0.02, 0.3);
    if (index == 2) Mix(b, Bell(MidiHz(C7 + 7), 0.3, 2.0, 0.6, 0.08), 0.08, 0.15);
    LowPass(b, 7500.0);
    AddReverb(b, 0.3, 0.35);
    return b;
}

Buffer Whoosh(int index) {
    // Air moving past: band-passed noise whose centre sweeps up then down.
    const double lengths[] = {0.3, 0.45, 0.6};
    const double lows[] = {450.0, 300.0, 350.0};
    const double highs[] = {1900.0, 1400.0, 2400.0};
    double len = lengths[index];
    Rng rng(61 + index);
    Svf band, soften;
    return Render(len, [&](double t) {
        double x = t / len;
        double arc = std::sin(kPi * std::pow(x, 0.8));
        double centre = lows[index] + (highs[index] - lows[index]) * arc;
        double air = band.Band(rng.Bipolar(), centre, 1.3);
        return soften.Low(air, 4500.0) * arc * arc;
    });
}

Buffer CoinTone(double note, double length, double level) {
    // Soft square-ish coin ring, rounded off so it chimes rather than beeps.
    Phase p;
    Svf lp;
    return Render(length, [&](double t) {
        double f = MidiHz(note);
        return lp.Low(SoftSquare(p.Step(f), f, 1.0), 3500.0) * Ad(t, 0.002, length * 0.35) * level;
    });
}

Buffer CoinPickup() {
    Buffer b = CoinTone(B5, 0.08, 0.8);
    Mix(b, CoinTone(E6, 0.35, 1.0), 0.07);
    Mix(b, Bell(MidiHz(E6), 0.35, 3.0, 0.6, 0.12), 0.07, 0.3);
    AddReverb(b, 0.2, 0.25);
    return b;
}

Buffer OutOfLives() {
    // A tired little sigh: breath through an "ah" that closes, over two soft falling notes.
    VoiceShape sigh;
    sigh.pitch = [](double t) { return Glide(t, 330.0, 230.0, 0.9); };
    sigh.openness = [](double t) { return 1.0 - 0.8 * Smooth(t / 0.9); };
    sigh.level = [](double t) { return Ahr(t, 0.15, 1.0, 0.5); };
    sigh.breath = 0.75;
    Buffer b = Voice(sigh, 1.0, 71);
    Gain(b, 2.0);
    Mix(b, Pluck(MidiHz(G5 - 12), 0.8, 0.3, 0.5), 0.05, 0.25);
    Mix(b, Pluck(MidiHz(E5 - 12), 0.9, 0.3, 0.6), 0.4, 0.25);
    LowPass(b, 5000.0);
    AddReverb(b, 0.25, 0.4);
    return b;
}

Buffer Firework() {
    // A muffled launch thump, then a crackle that thins out and a few sparkles. Low-passed so
    // it sparkles without hissing.
    Buffer b = Silence(1.6);
    Phase p;
    Rng air(81);
    Svf lp;
    Mix(b, Render(0.3, [&](double t) {
        return Sine(p.Step(Glide(t, 95.0, 50.0, 0.2))) * Ad(t, 0.003, 0.08) + lp.Low(air.Bipolar(), 700.0) * Ad(t, 0.004, 0.06);
    }), 0.0, 1.0);
    Rng rng(83);
    for (int i = 0; i < 70; ++i) {
        double x = rng.Uniform();
        double at = 0.08 + 1.3 * x * x;  // denser at the start, thinning out
        double centre = rng.Range(1800.0, 4500.0);
        double level = 0.35 * (1.0 - 0.7 * x) * rng.Range(0.5, 1.0);
        Svf band;
        Rng grain(200 + i);
        Mix(b, Render(0.02, [&](double t) { return band.Band(grain.Bipolar(), centre, 3.0) * Ad(t, 0.0005, 0.004); }), at, level);
    }
    const double sparks[] = {G6, E6, C7, A5};
    for (int i = 0; i < 4; ++i) Mix(b, Bell(MidiHz(sparks[i]), 0.4, 3.0, 0.7, 0.12), 0.15 + 0.17 * i, 0.12);
    LowPass(b, 6000.0);
    AddReverb(b, 0.4, 0.5, 0.8);
    return b;
}

Buffer Clap() {
    // A small, friendly crowd clapping: a few clappers, each at their own pace, fading out.
    const double len = 2.0;
    Buffer b = Silence(len);
    Rng rng(91);
    for (int person = 0; person < 6; ++person) {
        double rate = rng.Range(4.2, 6.0);
        double centre = rng.Range(900.0, 1700.0);
        double t = rng.Range(0.0, 0.15);
        while (t < len - 0.3) {
            double level = Ahr(t, 0.12, len - 0.2, 0.9) * rng.Range(0.6, 1.0);
            Svf band;
            Rng grain(rng.Next());
            Mix(b, Render(0.04, [&](double s) { return band.Band(grain.Bipolar(), centre, 1.4) * Ad(s, 0.0008, 0.009); }), t, level);
            t += (1.0 / rate) * rng.Range(0.85, 1.15);
        }
    }
    LowPass(b, 5000.0);
    AddReverb(b, 0.3, 0.4);
    return b;
}

}  // namespace

std::vector<Sound> MakePlaySounds() {
    return {
        // Heard on every drag and sustained, so it sits 3 dB under the other effects.
        {"handStretch", "hand", "the arm stretches after the finger (the hand's stretch clip)", HandStretch(), false, -3.0},
        {"grabBack", "hand", "the arm snaps back home with what it grabbed (the hand's grab clip)", GrabBack()},
        {"impact", "hand", "the hand bumps into something solid: a soft puff", Impact()},
        {"freeze", "hand", "an obstacle freezes the hand", Freeze()},
        {"star1", "stars", "first star pops in on the win screen", Star(0)},
        {"star2", "stars", "second star pops in on the win screen", Star(1)},
        {"star3", "stars", "third star pops in on the win screen", Star(2)},
        {"whoosh1", "whoosh", "a quick whoosh: something flies past or a panel slides", Whoosh(0)},
        {"whoosh2", "whoosh", "a slower, lower whoosh", Whoosh(1)},
        {"whoosh3", "whoosh", "a long, airy whoosh", Whoosh(2)},
        {"coinPickup", "pickup", "a single coin is picked up in a level", CoinPickup()},
        {"outOfLives", "lives", "a sigh when the player has no lives left", OutOfLives()},
        {"firework", "sfx", "the win fireworks go off", Firework()},
        {"clap", "sfx", "applause as the win result screen opens", Clap()},
    };
}

}  // namespace sg
