/*
 * Registers the engine's audio types, then the sound bank's records and the game's audio
 * components, under the names data files use.
 */
#include "game/audio/AudioTypes.h"

#include "engine/audio/AudioSourceComponent.h"
#include "game/audio/PlaySfx.h"
#include "game/audio/Sound.h"
#include "game/audio/SoundManager.h"
#include "game/audio/SoundPrefab.h"

void RegisterAudioGameTypes() {
    zv::RegisterAudioTypes();
    auto& r = zv::Registry::Get();
    r.AddRecord<Sound>("Sound");
    r.AddRecord<SoundPrefab>("SoundPrefab");
    r.Add<SoundManager>("SoundManager");
    r.Add<PlaySfx>("PlaySfx");
}
