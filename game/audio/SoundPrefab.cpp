/*
 * Finds clips in a bank by name or by random draw, and keeps loaded banks by asset path. The
 * random generator and the cache are created on first use and shared by all banks.
 */
#include "game/audio/SoundPrefab.h"

#include "engine/core/DataAsset.h"
#include "engine/core/StartTrace.h"

#include <map>
#include <random>

namespace {

std::mt19937& Rng() {
    static std::mt19937 rng{std::random_device{}()};
    return rng;
}

std::map<std::string, SoundPrefabRef>& Cache() {
    static std::map<std::string, SoundPrefabRef> cache;
    return cache;
}

} // namespace

zv::ClipRef SoundPrefab::GetClip(SFX name) const {
    for (auto it = clips.rbegin(); it != clips.rend(); ++it)
        if (it->name == name) return it->clip;
    return nullptr;
}

zv::ClipRef SoundPrefab::Pick(const std::vector<zv::ClipRef>& list) {
    if (list.empty()) return nullptr;
    // Both ends are included, so three clips give 0, 1 or 2. The empty test above keeps the size
    // minus 1 from wrapping round.
    std::uniform_int_distribution<std::size_t> index(0, list.size() - 1);
    return list[index(Rng())];
}

zv::ClipRef SoundPrefab::GetWinClip() const { return Pick(winClips); }
zv::ClipRef SoundPrefab::GetLoseClip() const { return Pick(loseClips); }
zv::ClipRef SoundPrefab::GetCoinClip() const { return Pick(coinClips); }

SoundPrefabRef SoundPrefab::Load(const std::string& assetPath) {
    auto& cache = Cache();
    if (auto it = cache.find(assetPath); it != cache.end()) return it->second;
    auto bank = std::make_shared<SoundPrefab>();
    zv::LoadDataAsset(assetPath, *bank); // logs the file and the place on failure
    zv::StartTrace::Mark("sound bank read");
    cache[assetPath] = bank;
    return bank;
}

// Banks still held elsewhere stay alive; the next Load of the same path reads the file again into
// a separate bank.
void SoundPrefab::ClearCache() { Cache().clear(); }

void SoundPrefab::SeedRandom(std::uint32_t seed) { Rng().seed(seed); }
