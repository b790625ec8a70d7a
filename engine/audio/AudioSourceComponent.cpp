/*
 * Carries the component's public fields into its AudioSource and lets sounds start only on an
 * enabled component of an active object. The fields can be written directly, so Sync() copies them
 * before each play and on enabling, while the setters update field and source together. The
 * subsystem passes frame time and app pauses to the active device.
 */
#include "engine/audio/AudioSourceComponent.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"

namespace zv {

bool AudioSourceComponent::CanPlay(const char* what) const {
    if (GetObject() && GetObject()->ActiveInHierarchy() && Enabled()) return true;
    Log::Warning(std::string("audio: ") + what + " refused, " + (GetObject() ? GetObject()->Describe() : "?") +
                 " is not active");
    return false;
}

void AudioSourceComponent::Sync() {
    if (source_.Clip() != clip) source_.SetClip(clip);
    source_.SetVolume(volume);
    source_.SetLoop(loop);
    source_.SetMute(mute);
}

void AudioSourceComponent::Play() {
    if (!CanPlay("Play")) return;
    Sync();
    source_.Play();
}

void AudioSourceComponent::PlayOneShot(const ClipRef& oneShot, float volumeScale) {
    if (!oneShot || !CanPlay("PlayOneShot")) return;
    // This also brings the main clip up to date: a changed clip field swaps the sound in progress.
    Sync();
    source_.PlayOneShot(oneShot, volumeScale);
}

void AudioSourceComponent::Pause() { source_.Pause(); }
void AudioSourceComponent::UnPause() {
    if (CanPlay("UnPause")) source_.UnPause();
}
void AudioSourceComponent::Stop() { source_.Stop(); }

void AudioSourceComponent::SetClip(const ClipRef& c) {
    clip = c;
    source_.SetClip(c);
}
void AudioSourceComponent::SetVolume(float v) {
    volume = v;
    source_.SetVolume(v);
}
void AudioSourceComponent::SetLoop(bool l) {
    loop = l;
    source_.SetLoop(l);
}
void AudioSourceComponent::SetMute(bool m) {
    mute = m;
    source_.SetMute(m);
}

void AudioSourceComponent::OnEnabled() {
    Sync();
    // Goes straight to the source, without CanPlay's check or its warning.
    if (playOnEnable && clip) source_.Play();
}

void AudioSourceComponent::OnDisabled() { source_.Stop(); }
void AudioSourceComponent::OnDestroyed() { source_.Stop(); }

void AudioSubsystem::EndOfFrame() { AudioDevice::Active().Update(Time::UnscaledDeltaTime()); }

// The device reports a time left, the caller wants a point in time, hence the sum.
double AudioSubsystem::NextWake(double now, double) const { return now + AudioDevice::Active().SecondsToNextEnd(); }

void AudioSubsystem::AppPaused(bool paused) {
    if (paused) AudioDevice::Active().PauseAll();
    else AudioDevice::Active().ResumeAll();
}

void RegisterAudioTypes() { Registry::Get().Add<AudioSourceComponent>("AudioSource"); }

} // namespace zv
