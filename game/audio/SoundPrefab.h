#pragma once
// The sound bank: the named effects and music, and the small lists the win, lose and coin sounds
// are drawn from. A data asset (assets/audio/SoundBank.json):
//   {"clips": [{"name": "clickSFX", "clip": "audio/clickSFX.ogg"}, ...],
//    "winClips": ["audio/win1.ogg", ...], "loseClips": [...], "coinClips": [...]}
#include "engine/audio/AudioAssets.h"
#include "game/audio/SFX.h"
#include "game/audio/Sound.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SoundPrefab;
using SoundPrefabRef = std::shared_ptr<const SoundPrefab>;

class SoundPrefab {
public:
    std::vector<Sound> clips;
    std::vector<zv::ClipRef> coinClips;
    std::vector<zv::ClipRef> winClips;
    std::vector<zv::ClipRef> loseClips;

    // The last entry of that name wins, so a bank can override an earlier one; none if absent.
    zv::ClipRef GetClip(SFX name) const;
    zv::ClipRef GetWinClip() const;
    zv::ClipRef GetLoseClip() const;
    zv::ClipRef GetCoinClip() const;

    // The bank at an asset path ("audio/SoundBank"), read once. A bank that cannot be read is
    // logged once and stays cached as an empty bank, which plays nothing.
    static SoundPrefabRef Load(const std::string& assetPath);
    static void ClearCache();
    // Makes the random draws repeatable (tests).
    static void SeedRandom(std::uint32_t seed);

    template <class B>
    static void Reflect(B& t) {
        t.Field("clips", &SoundPrefab::clips)
            .Field("coinClips", &SoundPrefab::coinClips)
            .Field("winClips", &SoundPrefab::winClips)
            .Field("loseClips", &SoundPrefab::loseClips);
    }

private:
    static zv::ClipRef Pick(const std::vector<zv::ClipRef>& list);
};

// A component field naming a bank by its asset path.
template <>
struct zv::FieldTraits<SoundPrefabRef> {
    static void Read(const Json& j, SoundPrefabRef& v, ReadContext& ctx) {
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return v.reset();
        if (!j.is_string()) return ctx.Fail("expected a sound bank path");
        v = SoundPrefab::Load(j.get<std::string>());
    }
    static void Copy(const SoundPrefabRef& s, SoundPrefabRef& d, CopyContext&) { d = s; }
};
