// What the generator writes: one entry per file of assets/audio/.
#pragma once

#include <string>
#include <vector>

#include "Synth.h"

namespace sg {

struct Sound {
    std::string name;     // file name without extension
    std::string group;    // "sfx" and "music" (named bank clips), "win", "lose", "coin" (bank lists), or
                          // a family of level sounds: "hand", "stars", "whoosh", "pickup", "lives"
    std::string purpose;  // what the game plays it for, copied into the manifest
    Buffer samples;
    bool loop = false;
    double levelDb = 0.0;  // below the common peak, for sounds heard very often
};

// Effects peak here; music sits lower so it never covers a tap or a jingle.
constexpr double kEffectPeakDb = -3.0;
constexpr double kMusicPeakDb = -8.0;

std::vector<Sound> MakeInterfaceSounds();
std::vector<Sound> MakePlaySounds();
std::vector<Sound> MakeJingles();
std::vector<Sound> MakeMusic();

}  // namespace sg
