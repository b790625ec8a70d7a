/*
 * Plays effects, music and one looping sound through three audio sources taken from the object's
 * children. Requests by name go through the sound bank to a clip, then to the matching source, if
 * the player's switch allows it. Delayed effects and music fades run as sequences over several
 * frames, so they check their source again after each wait. Music fades take turns through
 * isChanging.
 */
#include "game/audio/SoundManager.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/store/Prefs.h"
#include "game/flow/MyDebug.h"

#include <algorithm>
#include <cmath>

using zv::AudioSourceComponent;
using zv::ClipRef;

namespace {

// Volumes live in [0, 1]. The source's field keeps whatever it is given, so clamp here: a fade
// reads the volume back and must see it stop at 0 and at its target.
float Clamp01(float vol) { return std::isfinite(vol) ? std::clamp(vol, 0.0f, 1.0f) : 0.0f; }

void SetClampedVolume(AudioSourceComponent* source, float vol) { source->SetVolume(Clamp01(vol)); }

} // namespace

// A key that was never stored reads as 1, so both switches start on; any stored value but 1 means
// off.
bool SoundManager::SwitchOn(const char* key) { return zv::Prefs::Get().GetInt(key, 1) == 1; }

void SoundManager::OnCreated() {
    if (instance_) return;
    instance_ = zv::Ref<SoundManager>(this);
    zv::Ref<AudioSourceComponent>* players[] = {&sfxPlayer, &musicPlayer, &LoopPlayer};
    for (int i = 0; i < 3; ++i) {
        zv::Object* child = Obj().Child(i);
        auto* source = child ? child->GetComponent<AudioSourceComponent>() : nullptr;
        // A missing source is logged and leaves its player null, which the playing methods check
        // for.
        if (!source) MyDebug::LogError("SoundManager: child " + zv::ToText(i) + " has no AudioSource", GetObject());
        *players[i] = zv::Ref<AudioSourceComponent>(source);
    }
    // The loop's object stays inactive until playLoopSFX turns it on.
    if (LoopPlayer) LoopPlayer->Obj().SetActive(false);
}

void SoundManager::OnDisabled() {
    // Our sequences end with the object; a fade cut short must not hold up the next one.
    isChanging = false;
}

ClipRef SoundManager::GetClip(SFX name) const {
    ClipRef clip = soundPrefab ? soundPrefab->GetClip(name) : nullptr;
    if (!clip)
        MyDebug::LogWarning(std::string("SoundManager: no clip named ") + zv::EnumName(name) + " in the sound bank");
    return clip;
}

// ---- effects ----

void SoundManager::PlaySFX(SFX name, float vol, float time) {
    // Tested before the lookup, so a muted game logs no missing clip. The overload tests again for
    // callers that pass a clip directly.
    if (!SwitchOn("SoundOn")) return;
    PlaySFX(GetClip(name), vol, time);
}

void SoundManager::PlaySFX(const ClipRef& clip, float vol, float time) {
    if (!clip || !SwitchOn("SoundOn") || !sfxPlayer) return;
    if (time != 0) {
        StartSequence(DoPlayDelay(clip, vol, time));
        return;
    }
    sfxPlayer->PlayOneShot(clip, vol);
}

// The clip is taken by value so the sequence keeps its own copy during the wait.
zv::Seq SoundManager::DoPlayDelay(ClipRef clip, float vol, float time) {
    co_await zv::Wait(time);
    if (sfxPlayer) sfxPlayer->PlayOneShot(clip, vol + 0.15f);
}

void SoundManager::StopSFX() {
    if (sfxPlayer) sfxPlayer->Stop();
}

// ---- music ----

void SoundManager::PlayMusic(SFX name, float vol) {
    if (!musicPlayer) return;
    if (!musicPlayer->IsPlaying()) PlayMusic(GetClip(name), vol);
    else ChangeMusic(name, vol, false, false);
}

void SoundManager::PlayMusic(const ClipRef& clip, float vol) {
    AudioSourceComponent* music = musicPlayer.Get();
    if (!clip || !music || music->IsPlaying()) return;
    music->SetClip(clip);
    SetClampedVolume(music, vol);
    music->Play();
    // Loaded but silent, so the music switch can bring it back where it is.
    if (!SwitchOn("MusicOn")) music->Pause();
}

void SoundManager::ChangeMusic(SFX name, float vol, bool noFade, bool useTime) {
    if (!SwitchOn("MusicOn")) return;
    AudioSourceComponent* music = musicPlayer.Get();
    ClipRef clip = GetClip(name);
    if (!music || !clip) return;
    // Clips are compared by name, so asking for the current track only sets its volume and starts
    // it if it is silent.
    if (!music->clip || music->clip->Name() != clip->Name()) {
        if (!noFade) {
            StartSequence(FadeChangeMusic(clip, vol));
            return;
        }
        // Read before the stop and the clip swap so that useTime can carry the position over. The
        // fading path ignores useTime.
        double at = music->Time();
        music->Stop();
        music->SetClip(clip);
        if (useTime) music->SetTime(at);
        SetClampedVolume(music, vol);
        music->Play();
        return;
    }
    SetClampedVolume(music, vol);
    if (!music->IsPlaying()) music->Play();
}

zv::Seq SoundManager::FadeChangeMusic(ClipRef clip, float vol) {
    MyDebug::Log("ISISIS:" + zv::ToText(isChanging));
    while (isChanging) co_await zv::NextFrame();
    // Nothing suspends between the end of the wait and this line, so of several waiting fades just
    // one takes the flag.
    isChanging = true;
    // The source's volume is capped at 1, so an unclamped target of 1.2 would keep the fade-in
    // loop below running forever.
    vol = Clamp01(vol);
    AudioSourceComponent* music = musicPlayer.Get();
    float start = music ? music->volume : 0.0f;
    // Out over 0.5 s from wherever the volume was, then in over 0.5 s to the new volume.
    while ((music = musicPlayer.Get()) && music->volume > 0) {
        // The step uses the fixed starting volume, which keeps the fade linear: from 0.8 with 0.1
        // s frames it drops 0.16 a frame, five frames in all.
        SetClampedVolume(music, music->volume - zv::Time::DeltaTime() * 2 * start);
        co_await zv::NextFrame();
    }
    if (music) {
        music->SetClip(clip);
        music->Play();
    }
    while ((music = musicPlayer.Get()) && music->volume < vol) {
        SetClampedVolume(music, music->volume + zv::Time::DeltaTime() * 2 * vol);
        co_await zv::NextFrame();
    }
    // The last step can overshoot: with a target of 0.5 and steps of 0.12, the volume goes from
    // 0.48 to 0.60 and is pulled back here.
    if (music) SetClampedVolume(music, vol);
    isChanging = false;
}

void SoundManager::StopMusic() {
    if (musicPlayer && musicPlayer->IsPlaying()) SetClampedVolume(musicPlayer.Get(), 0.1f);
}

void SoundManager::PauseMusic() {
    if (musicPlayer && musicPlayer->IsPlaying()) musicPlayer->Pause();
}

// Answers both StopMusic and PauseMusic: a track still playing goes to a fixed 0.5, not its former
// volume, while any other is unpaused with its volume untouched.
void SoundManager::ContinueMusic() {
    if (!musicPlayer) return;
    if (musicPlayer->IsPlaying()) SetClampedVolume(musicPlayer.Get(), 0.5f);
    else musicPlayer->UnPause();
}

float SoundManager::ChangeVolumn(float vol) {
    if (!musicPlayer) return 0;
    float old = musicPlayer->volume;
    SetClampedVolume(musicPlayer.Get(), vol);
    return old;
}

bool SoundManager::IsMusicPlaying() const { return musicPlayer && musicPlayer->IsPlaying(); }

// ---- the looping effect ----

void SoundManager::playLoopSFX(const ClipRef& clip, float volume) {
    AudioSourceComponent* loop = LoopPlayer.Get();
    if (!loop) return;
    loop->Obj().SetActive(true);
    // Set before the switch is tested, so that ContinueLoop has a clip to start once sound is on.
    loop->SetClip(clip);
    if (!SwitchOn("SoundOn")) return;
    SetClampedVolume(loop, volume);
    loop->SetLoop(true);
    loop->Play();
}

void SoundManager::ResetLoop() {
    AudioSourceComponent* loop = LoopPlayer.Get();
    if (!loop) return;
    loop->Obj().SetActive(false);
    loop->Stop();
    // With no clip, ContinueLoop does nothing until playLoopSFX sets one again.
    loop->SetClip(nullptr);
}

void SoundManager::PauseLoop() {
    AudioSourceComponent* loop = LoopPlayer.Get();
    if (!loop || !loop->IsPlaying()) return;
    loop->Pause();
    loopVol = loop->volume;
}

void SoundManager::ContinueLoop() {
    AudioSourceComponent* loop = LoopPlayer.Get();
    if (!loop || !SwitchOn("SoundOn") || !loop->clip) return;
    // When the loop is not playing, position 0 means it has not advanced, as when its clip was set
    // with sound off, so it is started rather than unpaused.
    if (loop->IsPlaying()) SetClampedVolume(loop, loopVol);
    else if (loop->Source().TimeSamples() == 0) loop->Play();
    else loop->UnPause();
}
