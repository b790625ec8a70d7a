#pragma once
// The names of the sounds in the sound bank. Files and logs spell them by name ("clickSFX").
#include "engine/core/Fields.h"

#include <array>

enum class SFX : int {
    clickSFX = 0,
    theme = 1,
    popUpOpen = 2,
    popUpClose = 3,
    firework = 4,
    clap = 5,
    show = 6,
    menutheme = 7,
    homeClick = 8,
    beforeEnd = 9,
    spin = 10,
    endSpin = 11,
    openGame = 12,
};

template <>
struct zv::EnumNames<SFX> {
    static constexpr std::array<const char*, 13> Names() {
        return {"clickSFX", "theme",     "popUpOpen", "popUpClose", "firework", "clap",    "show",
                "menutheme", "homeClick", "beforeEnd", "spin",       "endSpin",  "openGame"};
    }
};
