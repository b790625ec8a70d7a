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

// The sound names (SFX) live with the sound manager: game/audio/SFX.h.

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

} // namespace zv

// "Mode0" .. "Mode3"; the spelling used in keys and event names. A value outside the enum gives "?".
inline std::string ModeName(GameMode mode) { return zv::EnumName(mode); }

// All four modes in order, for loops over per-mode progress.
inline constexpr std::array<GameMode, 4> kAllGameModes = {GameMode::Mode0, GameMode::Mode1, GameMode::Mode2,
                                                          GameMode::Mode3};
