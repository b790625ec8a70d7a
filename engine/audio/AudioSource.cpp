/*
 * Turns play, stop and property calls into operations on voices that the device holds; the source
 * itself stores only their ids. Paths that touch the device check Attached() first, so a source
 * whose device is gone, or that was moved from, still accepts calls and just records its settings.
 * Main() looks the main id up afresh on each query, so a voice the device has dropped reads as
 * stopped. The position lives in cue_ while there is no main voice, and in the voice itself once
 * there is one.
 */
#include "engine/audio/AudioSource.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"

#include <cmath>
#include <utility>

namespace zv {

AudioSource::AudioSource() : AudioSource(AudioDevice::Active()) {}

AudioSource::AudioSource(AudioDevice& device) : device_(&device), life_(device.LifeToken()) {}

AudioSource::~AudioSource() { StopVoices(); }

AudioSource::AudioSource(AudioSource&& other) noexcept
    : device_(std::exchange(other.device_, nullptr)), life_(std::move(other.life_)), clip_(std::move(other.clip_)),
      volume_(other.volume_), loop_(other.loop_), mute_(other.mute_), cue_(other.cue_),
      main_(std::exchange(other.main_, kNoVoice)), oneShots_(std::move(other.oneShots_)) {
    other.oneShots_.clear();
}

AudioSource& AudioSource::operator=(AudioSource&& other) noexcept {
    if (this != &other) {
        // Must run while device_ still names the old device; once the ids are overwritten, nothing
        // here could stop those voices.
        StopVoices();
        device_ = std::exchange(other.device_, nullptr);
        life_ = std::move(other.life_);
        clip_ = std::move(other.clip_);
        volume_ = other.volume_;
        loop_ = other.loop_;
        mute_ = other.mute_;
        cue_ = other.cue_;
        main_ = std::exchange(other.main_, kNoVoice);
        oneShots_ = std::move(other.oneShots_);
        // Move assignment leaves a vector valid but with unspecified content, so clear it: two
        // sources must not hold the same ids.
        other.oneShots_.clear();
    }
    return *this;
}

const AudioVoice* AudioSource::Main() const {
    return Attached() && main_ != kNoVoice ? device_->Find(main_) : nullptr;
}

AudioVoiceId AudioSource::MainVoice() const { return Main() ? main_ : kNoVoice; }

void AudioSource::PruneOneShots() {
    if (!Attached()) {
        oneShots_.clear();
        return;
    }
    // Voices that ended by themselves stay listed until a call that prunes. PlayingOneShots() is
    // const and cannot prune, so it counts with Find instead.
    std::erase_if(oneShots_, [this](const OneShot& s) { return !device_->Find(s.id); });
}

void AudioSource::StopVoices() {
    if (Attached()) {
        device_->Stop(main_);
        for (const OneShot& s : oneShots_) device_->Stop(s.id);
    }
    main_ = kNoVoice;
    oneShots_.clear();
}

// The scale may exceed 1, the product may not: volume 0.25 with scale 2 gives 0.5, volume 0.8 with
// scale 2 is held at 1.
float AudioSource::OneShotVolume(float scale) const { return Clamp01(volume_ * scale); }

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == clip_) return;
    clip_ = std::move(clip);
    if (Main()) {
        device_->SetClip(main_, clip_); // keeps the position; an empty clip stops the voice
    } else {
        // A cue of 5 s becomes 3 s with a 3 s clip, and 0 without a clip.
        cue_ = clip_ ? std::min(cue_, clip_->Length()) : 0.0;
    }
}

void AudioSource::SetVolume(float volume) {
    // An infinite volume becomes 0 like NaN, not full volume.
    volume_ = std::isfinite(volume) ? Clamp01(volume) : 0.0f;
    if (!Attached()) return;
    device_->SetVolume(main_, volume_);
    PruneOneShots();
    for (const OneShot& s : oneShots_) device_->SetVolume(s.id, OneShotVolume(s.scale));
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (Attached()) device_->SetLoop(main_, loop_);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    if (!Attached()) return;
    device_->SetMuted(main_, mute_);
    PruneOneShots();
    for (const OneShot& s : oneShots_) device_->SetMuted(s.id, mute_);
}

void AudioSource::Play() {
    if (!Attached()) return;
    device_->Stop(main_);
    main_ = kNoVoice;
    // The cue is used up even if there is no clip to play: after SetTime(2) the first Play()
    // starts at 2 s, the next at 0.
    double from = std::exchange(cue_, 0.0);
    if (!clip_) return;
    AudioVoice voice;
    voice.clip = clip_;
    voice.time = from;
    voice.volume = volume_;
    voice.loop = loop_;
    voice.muted = mute_;
    main_ = device_->Start(std::move(voice));
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip) {
        Log::Warning("AudioSource: PlayOneShot without a clip");
        return;
    }
    if (!Attached()) return;
    PruneOneShots();
    // Kept without an upper limit and stored with the id, so that SetVolume can work out each
    // one-shot's volume again later.
    float scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f;
    AudioVoice voice;
    voice.clip = std::move(clip);
    voice.volume = OneShotVolume(scale);
    voice.muted = mute_;
    voice.oneShot = true;
    AudioVoiceId id = device_->Start(std::move(voice));
    if (id != kNoVoice) oneShots_.push_back({id, scale});
}

void AudioSource::Pause() {
    if (!Attached()) return;
    device_->Pause(main_);
    PruneOneShots();
    for (const OneShot& s : oneShots_) device_->Pause(s.id);
}

void AudioSource::UnPause() {
    if (!Attached()) return;
    device_->Resume(main_);
    PruneOneShots();
    for (const OneShot& s : oneShots_) device_->Resume(s.id);
}

void AudioSource::Stop() {
    StopVoices();
    // Also forgets a position set with SetTime, so the next Play() starts from 0.
    cue_ = 0;
}

bool AudioSource::IsPlaying() const {
    const AudioVoice* v = Main();
    return v && !v->paused;
}

bool AudioSource::IsPaused() const {
    const AudioVoice* v = Main();
    return v && v->paused;
}

double AudioSource::Time() const {
    const AudioVoice* v = Main();
    return v ? v->time : cue_;
}

void AudioSource::SetTime(double seconds) {
    // Without a clip the length is 0, so any position set then becomes 0; set the clip first.
    double length = clip_ ? clip_->Length() : 0.0;
    double t = std::isfinite(seconds) ? std::clamp(seconds, 0.0, length) : 0.0;
    if (Main()) device_->Seek(main_, t);
    else cue_ = t;
}

std::int64_t AudioSource::TimeSamples() const {
    if (const AudioVoice* v = Main()) return v->TimeSamples();
    if (!clip_) return 0;
    // The tolerance is added to a frame count, so a product of 22049.9999999 gives frame 22050
    // instead of 22049.
    return std::int64_t(std::floor(cue_ * clip_->Frequency() + AudioVoice::kEndTolerance));
}

int AudioSource::PlayingOneShots() const {
    if (!Attached()) return 0;
    int n = 0;
    for (const OneShot& s : oneShots_) n += device_->Find(s.id) != nullptr;
    return n;
}

} // namespace zv
