#pragma once
// The audio source as a component: a source on a scene object. It plays only while its object is
// active in the hierarchy; leaving the hierarchy stops it.
#include "engine/audio/AudioAssets.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace zv {

class AudioSourceComponent : public Component {
public:
    ClipRef clip;
    float volume = 1;
    bool loop = false;
    bool mute = false;
    bool playOnEnable = false;

    void Play();
    void PlayOneShot(const ClipRef& oneShot, float volumeScale = 1.0f);
    void Pause();
    void UnPause();
    void Stop();
    bool IsPlaying() const { return source_.IsPlaying(); }
    double Time() const { return source_.Time(); }
    void SetTime(double seconds) { source_.SetTime(seconds); }
    // Setters apply at once to what is playing.
    void SetClip(const ClipRef& c);
    void SetVolume(float v);
    void SetLoop(bool l);
    void SetMute(bool m);
    AudioSource& Source() { return source_; }

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("clip", &AudioSourceComponent::clip)
            .Field("volume", &AudioSourceComponent::volume)
            .Field("loop", &AudioSourceComponent::loop)
            .Field("mute", &AudioSourceComponent::mute)
            .Field("playOnEnable", &AudioSourceComponent::playOnEnable)
            .Method("Play", &AudioSourceComponent::Play)
            .Method("Pause", &AudioSourceComponent::Pause)
            .Method("UnPause", &AudioSourceComponent::UnPause)
            .Method("Stop", &AudioSourceComponent::Stop);
    }

private:
    AudioSource source_;
    bool CanPlay(const char* what) const;
    void Sync();
};

// Advances the audio clock once a frame on unscaled time (sound goes on at time scale 0) and
// pauses everything while the app is in the background.
class AudioSubsystem : public Subsystem {
public:
    void EndOfFrame() override;
    void AppPaused(bool paused) override;
    // Voices play on by themselves; a frame is needed only when one comes to its end.
    double NextWake(double now, double fullFrame) const override;
};

void RegisterAudioTypes();

} // namespace zv
