#pragma once
// A sound emitter as the game sees it: one main clip with volume, loop and mute, plus any number
// of overlapping one-shots. The audio component wraps one of these; it holds no timing of its
// own, the device advances every voice once per frame.
//
// Play() restarts the main clip from the start, or from a position set with SetTime while it
// was stopped. A paused source is not playing; UnPause resumes where it paused and does
// nothing on a source that never started. Swapping the clip of a playing or paused source keeps
// the position (clamped to the new clip) and carries on. Stop() also cuts every one-shot.
// IsPlaying() is about the main clip; the app's global pause does not change it.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zv {

class AudioSource {
public:
    AudioSource(); // on AudioDevice::Active()
    explicit AudioSource(AudioDevice& device);
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;
    AudioSource(AudioSource&& other) noexcept;
    AudioSource& operator=(AudioSource&& other) noexcept;

    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
    // 0..1; applies at once to the main clip and to every one-shot still sounding.
    void SetVolume(float volume);
    float Volume() const { return volume_; }
    void SetLoop(bool loop);
    bool Loop() const { return loop_; }
    void SetMute(bool mute);
    bool Mute() const { return mute_; }

    void Play();
    // Plays a clip once over whatever else this source plays, at Volume() x volumeScale.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    // Pauses the main clip and the one-shots.
    void Pause();
    void UnPause();
    void Stop();

    bool IsPlaying() const;
    bool IsPaused() const;
    // Seconds into the main clip; while stopped, where the next Play() starts.
    double Time() const;
    void SetTime(double seconds);
    // The same in sample frames of the clip's rate: 0 on a source that has not started.
    std::int64_t TimeSamples() const;
    int PlayingOneShots() const;

    // The device voice of the main clip, kNoVoice when stopped.
    AudioVoiceId MainVoice() const;

private:
    struct OneShot {
        AudioVoiceId id;
        float scale;
    };

    bool Attached() const { return device_ && !life_.expired(); }
    const AudioVoice* Main() const;
    void PruneOneShots();
    void StopVoices();
    float OneShotVolume(float scale) const;

    AudioDevice* device_ = nullptr;
    std::weak_ptr<const void> life_;
    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    double cue_ = 0;
    AudioVoiceId main_ = kNoVoice;
    std::vector<OneShot> oneShots_;
};

} // namespace zv
