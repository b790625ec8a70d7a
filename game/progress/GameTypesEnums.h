#pragma once
// The small enums every subsystem shares. Their value names are part of the player record and of
// analytics event names ("TotalUnlockedLevel_Mode2"), so they print and read through zv::EnumNames.
#include "engine/core/Fields.h"

#include <array>
#include <string>

enum class GameMode { Mode0 = 0, Mode1 = 1, Mode2 = 2, Mode3 = 3 };

enum class Currency { Gold = 0, Gem = 1, Hint = 2, Skin = 3 };

enum class HintType { Text = 0, Image = 1, NoHint = 2, GameObject = 3, Other = 4 };

// A build setting on the service hub.
enum class AdsState { AdsProduction = 0, AdsTest = 1, UnlockAll = 2 };

// Names of the sounds in the sound bank; the lower-case spelling is the bank's.
enum class SFX {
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

namespace zv {

template <>
struct EnumNames<GameMode> {
    static constexpr std::array<const char*, 4> Names() { return {"Mode0", "Mode1", "Mode2", "Mode3"}; }
};

template <>
struct EnumNames<Currency> {
    static constexpr std::array<const char*, 4> Names() { return {"Gold", "Gem", "Hint", "Skin"}; }
};

template <>
struct EnumNames<HintType> {
    static constexpr std::array<const char*, 5> Names() { return {"Text", "Image", "NoHint", "GameObject", "Other"}; }
};

template <>
struct EnumNames<AdsState> {
    static constexpr std::array<const char*, 3> Names() { return {"AdsProduction", "AdsTest", "UnlockAll"}; }
};

template <>
struct EnumNames<SFX> {
    static constexpr std::array<const char*, 13> Names() {
        return {"clickSFX", "theme",    "popUpOpen", "popUpClose", "firework", "clap",    "show",
                "menutheme", "homeClick", "beforeEnd", "spin",      "endSpin",  "openGame"};
    }
};

} // namespace zv

// "Mode0" .. "Mode3"; the spelling used in keys and event names. A value outside the enum gives "?".
inline std::string ModeName(GameMode mode) { return zv::EnumName(mode); }

// All four modes in order, for loops over per-mode progress.
inline constexpr std::array<GameMode, 4> kAllGameModes = {GameMode::Mode0, GameMode::Mode1, GameMode::Mode2,
                                                          GameMode::Mode3};
