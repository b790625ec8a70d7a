#pragma once
// The real device: SDL_mixer channels play the voices the base class keeps. Each clip is
// converted once to the device's sample format and cached; a voice plays a view into those
// samples, so starting from any position costs nothing (a looping voice started mid-clip plays
// a rotated copy, so its loop still wraps to the clip's start). Only one can be open at a time.
#include "engine/audio/AudioDevice.h"

#include <SDL_mixer.h>

#include <cstdint>

#include <memory>
#include <unordered_map>
#include <vector>

namespace zv {

class SdlMixerAudio final : public AudioDevice {
public:
    struct Settings {
        int frequency = 44100;
        int speakers = 2;
        int bufferFrames = 1024;
        int channels = 32;     // mixer channels to start with
        int maxChannels = 256; // grows by doubling up to this when every channel is busy
    };

    // Clips at least this long, read from a file (Ogg or WAV), play through the music stream.
    static constexpr double kStreamSeconds = 8.0;

    SdlMixerAudio();
    explicit SdlMixerAudio(Settings settings);
    ~SdlMixerAudio() override;

    bool IsOpen() const { return open_; }
    const char* BackendName() const override { return "sdl_mixer"; }
    bool IsSilent() const override { return !open_; }
    void Prepare(const std::shared_ptr<const AudioClip>& clip) override;

    // The mixer channel carrying a voice, -1 while it has none (paused before it first sounded,
    // ended, or no channel was free).
    int ChannelOf(AudioVoiceId id) const;
    int AllocatedChannels() const { return int(channelSlot_.size()); }
    // Whether a voice plays through the music stream (it then has no channel).
    bool IsStreaming(AudioVoiceId id) const;
    // Converted samples kept for clips still alive.
    std::size_t CachedPcmBytes() const;

protected:
    void OnStart(std::size_t slot, const AudioVoice& voice) override;
    void OnStop(std::size_t slot, const AudioVoice& voice) override;
    void OnPause(std::size_t slot, const AudioVoice& voice) override;
    void OnResume(std::size_t slot, const AudioVoice& voice) override;
    void OnChange(std::size_t slot, const AudioVoice& voice, Change change) override;
    void OnVolume(std::size_t slot, const AudioVoice& voice) override;

private:
    // One clip in the device's format.
    struct Pcm {
        std::vector<Uint8> bytes;
    };
    struct CachedPcm {
        std::weak_ptr<const AudioClip> clip; // the key's address may be reused once it dies
        std::shared_ptr<const Pcm> pcm;
    };
    // What a slot's channel is playing; SDL_mixer reads the chunk while it plays, so it must
    // stay put: hence one heap object per slot.
    struct Playing {
        std::shared_ptr<const Pcm> pcm;
        std::vector<Uint8> rotated;
        Mix_Chunk chunk{};
        int channel = -1;
    };

    // The voice on the music stream, and the clip whose encoded bytes the stream reads.
    struct Stream {
        std::size_t slot = SIZE_MAX;
        std::shared_ptr<const AudioClip> clip;
        Mix_Music* music = nullptr;
    };
    static bool Streamable(const AudioClip& clip);
    bool StartStream(std::size_t slot, const AudioVoice& voice);
    void StopStream();

    std::shared_ptr<const Pcm> PcmFor(const std::shared_ptr<const AudioClip>& clip);
    std::shared_ptr<const Pcm> Convert(const AudioClip& clip) const;
    Playing& PlayingAt(std::size_t slot);
    void StartChannel(std::size_t slot, const AudioVoice& voice);
    void Halt(std::size_t slot);
    int FreeChannel();
    void ApplyVolume(int channel, const AudioVoice& voice) const;

    Settings settings_;
    bool open_ = false;
    int frequency_ = 0;
    Uint16 format_ = 0;
    int speakers_ = 0;
    int frameBytes_ = 0;
    bool warnedFull_ = false;
    std::unordered_map<const AudioClip*, CachedPcm> pcm_;
    std::vector<std::unique_ptr<Playing>> playing_; // by voice slot
    std::vector<std::size_t> channelSlot_;          // voice slot + 1 owning each channel; 0 = free
    Stream stream_;
};

} // namespace zv
