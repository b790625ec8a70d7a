#pragma once
// All game audio: one-shot effects on the sfx source, one music track with cross-fades, and one
// looping ambient effect. Effects are looked up by name in the sound bank. The player's "SoundOn"
// switch gates effects and the loop, "MusicOn" gates the music.
//
// The object carries three audio sources on its children 0, 1 and 2: sfx, music and loop.
#include "engine/audio/AudioSourceComponent.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/audio/SFX.h"
#include "game/audio/SoundPrefab.h"

class SoundManager : public zv::Component {
public:
    // The first manager created; later ones stay idle.
    static SoundManager* Instance() { return instance_.Get(); }

    zv::Ref<zv::AudioSourceComponent> sfxPlayer;
    zv::Ref<zv::AudioSourceComponent> musicPlayer;
    zv::Ref<zv::AudioSourceComponent> LoopPlayer;
    SoundPrefabRef soundPrefab;
    bool isChanging = false; // a music cross-fade is running
    float loopVol = 1;       // the loop's volume when it was paused

    // ---- effects ----
    // time is a delay in seconds; a delayed effect sounds 0.15 louder.
    void PlaySFX(SFX name, float vol = 1, float time = 0);
    void PlaySFX(const zv::ClipRef& clip, float vol = 1, float time = 0);
    void StopSFX();

    // ---- music ----
    // Starts the track, or switches to it when something already plays.
    void PlayMusic(SFX name, float vol);
    // Starts the track only when nothing plays.
    void PlayMusic(const zv::ClipRef& clip, float vol);
    void ChangeMusic(SFX name, float vol, bool noFade = false, bool useTime = false);
    // Ducks the playing track to 0.1; it keeps playing.
    void StopMusic();
    void PauseMusic();
    void ContinueMusic();
    // Sets the music volume and returns the one it replaced.
    float ChangeVolumn(float vol);
    bool IsMusicPlaying() const;

    // ---- the looping effect ----
    void playLoopSFX(const zv::ClipRef& clip, float volume);
    void ResetLoop();
    void PauseLoop();
    void ContinueLoop();

    void OnCreated() override;
    void OnDisabled() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("sfxPlayer", &SoundManager::sfxPlayer)
            .Field("musicPlayer", &SoundManager::musicPlayer)
            .Field("LoopPlayer", &SoundManager::LoopPlayer)
            .Field("soundPrefab", &SoundManager::soundPrefab)
            .Field("isChanging", &SoundManager::isChanging)
            .Field("loopVol", &SoundManager::loopVol)
            .Method("StopSFX", &SoundManager::StopSFX)
            .Method("StopMusic", &SoundManager::StopMusic)
            .Method("PauseMusic", &SoundManager::PauseMusic)
            .Method("ContinueMusic", &SoundManager::ContinueMusic)
            .Method("ResetLoop", &SoundManager::ResetLoop)
            .Method("PauseLoop", &SoundManager::PauseLoop)
            .Method("ContinueLoop", &SoundManager::ContinueLoop);
    }

private:
    static inline zv::Ref<SoundManager> instance_;

    zv::Seq DoPlayDelay(zv::ClipRef clip, float vol, float time);
    zv::Seq FadeChangeMusic(zv::ClipRef clip, float vol);
    zv::ClipRef GetClip(SFX name) const;
    // The player's switches; read straight from the store until the record facade takes over.
    static bool SwitchOn(const char* key);
};
