#pragma once
// Where sounds are played. The device owns every voice in flight and keeps their state and
// timing itself, the same for every backend; a backend only mirrors that state onto real
// hardware through the On... hooks. Main thread only.
//
// Timing: Update(dt) is called once per frame with the frame's unscaled time, so audio runs on
// at time scale 0. Positions follow that clock, not the sound card, which keeps windowed and
// headless runs in step; the two may drift apart by a frame or so, which nobody hears.
#include "engine/audio/AudioVoice.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zv {

// Names one voice; stays unique after the voice ends, so a stale id is simply not found.
using AudioVoiceId = std::uint64_t;
inline constexpr AudioVoiceId kNoVoice = 0;

class AudioDevice {
public:
    AudioDevice();
    virtual ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // The SDL_mixer device in a window, the silent one when headless or when no sound device
    // can be opened (logged), so the game always has somewhere to play.
    static std::unique_ptr<AudioDevice> Create(bool headless);
    // The device is chosen once at start: a second Install is refused with a warning.
    static bool Install(std::unique_ptr<AudioDevice> device);
    // The installed device; a silent one (with a warning) if nothing was installed.
    static AudioDevice& Active();
    // Closes the active device before the rest of SDL goes down. Sources still alive go quiet.
    static void ShutDown();

    virtual const char* BackendName() const = 0;
    // True when nothing reaches a speaker.
    virtual bool IsSilent() const = 0;
    // Readies a clip's samples ahead of its first play, to keep decoding out of the frame.
    virtual void Prepare(const std::shared_ptr<const AudioClip>&) {}

    // Starts a voice as described. An empty clip starts nothing and gives kNoVoice.
    AudioVoiceId Start(AudioVoice voice);
    void Stop(AudioVoiceId id);
    void Pause(AudioVoiceId id);
    void Resume(AudioVoiceId id);
    void SetVolume(AudioVoiceId id, float volume);
    void SetMuted(AudioVoiceId id, bool muted);
    void SetLoop(AudioVoiceId id, bool loop);
    void Seek(AudioVoiceId id, double seconds);
    // Swaps the clip under a voice, keeping its position (clamped to the new clip). An empty
    // clip stops the voice.
    void SetClip(AudioVoiceId id, std::shared_ptr<const AudioClip> clip);

    // Null once the voice was stopped or has ended.
    const AudioVoice* Find(AudioVoiceId id) const;
    // Every voice in flight, paused ones included: what would be heard now.
    std::vector<AudioVoice> Voices() const;
    std::size_t VoiceCount() const { return liveCount_; }

    // Advances every audible voice by dt seconds of unscaled time; ends or wraps them.
    void Update(double dt);
    // Seconds until the first audible voice that does not loop reaches its end (infinity: none),
    // for a frame loop that sleeps while nothing else is due.
    double SecondsToNextEnd() const;
    // The app went to the background and back. Voices paused on their own stay paused.
    void PauseAll();
    void ResumeAll();
    bool IsPausedAll() const { return pausedAll_; }
    // Seconds fed to Update since the device was made.
    double Clock() const { return clock_; }

    // Sources check this before touching a device that may already be gone.
    std::weak_ptr<const void> LifeToken() const { return life_; }

protected:
    enum class Change { Clip, Position, Loop };

    // Hooks for a backend, called after the device's state changed. `slot` is a small index
    // that stays with the voice for its life and is reused afterwards.
    virtual void OnStart(std::size_t slot, const AudioVoice& voice) = 0;
    virtual void OnStop(std::size_t slot, const AudioVoice& voice) = 0; // stopped or ended
    virtual void OnPause(std::size_t slot, const AudioVoice& voice) = 0;
    virtual void OnResume(std::size_t slot, const AudioVoice& voice) = 0;
    virtual void OnChange(std::size_t slot, const AudioVoice& voice, Change change) = 0;
    virtual void OnVolume(std::size_t slot, const AudioVoice& voice) = 0;

    // Whether a voice should be sounding right now.
    bool Audible(const AudioVoice& voice) const { return !voice.paused && !pausedAll_; }
    std::optional<std::size_t> SlotOf(AudioVoiceId id) const;
    // Stops every voice; backends call it from their destructor while their hooks still work.
    void StopAll();

private:
    struct Slot {
        AudioVoice voice;
        std::uint32_t generation = 0;
        bool live = false;
    };

    AudioVoice* Live(AudioVoiceId id);
    void Release(std::size_t slot);

    std::vector<Slot> slots_;
    std::vector<std::size_t> freeSlots_;
    std::size_t liveCount_ = 0;
    bool pausedAll_ = false;
    double clock_ = 0;
    std::shared_ptr<const void> life_;
};

} // namespace zv
