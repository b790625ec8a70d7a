#pragma once
// A sound as the engine knows it: its name, its exact length and the data a backend needs to
// play it. Clips are immutable and shared; sources and voices hold them by shared_ptr.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zv {

enum class AudioClipFormat { None, Wav, Ogg, Samples };

class AudioClip {
public:
    // Reads a WAV or Ogg Vorbis file (told apart by content, not extension). Never null: a
    // missing or unreadable file logs an error and gives a silent clip of length 0.
    static std::shared_ptr<const AudioClip> Load(const std::string& path);
    // Same, from encoded bytes already in memory; `name` is what Name() reports.
    static std::shared_ptr<const AudioClip> FromEncoded(std::string name, std::vector<std::uint8_t> bytes);
    // Raw interleaved samples in [-1, 1] (tests, generated sounds).
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, std::vector<float> samples,
                                                        int channels, int frequency);
    // The stand-in for a clip that could not be had.
    static std::shared_ptr<const AudioClip> Silent(std::string name);

    const std::string& Name() const { return name_; }
    // Seconds: Frames() / Frequency(), from the file's own sample rate, so it is exact.
    double Length() const { return frequency_ > 0 ? double(frames_) / frequency_ : 0.0; }
    std::int64_t Frames() const { return frames_; }
    int Channels() const { return channels_; }
    int Frequency() const { return frequency_; }
    bool IsEmpty() const { return frames_ <= 0; }
    AudioClipFormat Format() const { return format_; }

    // What a backend decodes from: the file's bytes (Wav, Ogg) or the raw samples (Samples).
    const std::vector<std::uint8_t>& Encoded() const { return encoded_; }
    const std::vector<float>& Samples() const { return samples_; }

private:
    AudioClip() = default;
    // `where` names the data in messages: the path, or the name for data from memory.
    static std::shared_ptr<const AudioClip> Decode(std::string name, std::vector<std::uint8_t> bytes,
                                                   const std::string& where);

    std::string name_;
    AudioClipFormat format_ = AudioClipFormat::None;
    std::int64_t frames_ = 0;
    int channels_ = 0;
    int frequency_ = 0;
    std::vector<std::uint8_t> encoded_;
    std::vector<float> samples_;
};

} // namespace zv
