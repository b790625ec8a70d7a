#pragma once
// Shared by the audio tests: clips of exact lengths, WAV files written on the spot, a log
// watcher and the two backends to run the same cases on.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SdlMixerAudio.h"
#include "engine/audio/SilentAudio.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zv::test {

// A clip of exactly `frames` frames; a low rate keeps lengths exact and the data small.
inline std::shared_ptr<const AudioClip> Tone(const std::string& name, std::int64_t frames, int rate = 1000,
                                             int channels = 1) {
    std::vector<float> samples(std::size_t(frames * channels));
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.25f * std::sin(float(i) * 0.3f);
    return AudioClip::FromSamples(name, std::move(samples), channels, rate);
}

inline std::shared_ptr<const AudioClip> ToneOf(const std::string& name, double seconds, int rate = 1000) {
    return Tone(name, std::int64_t(std::llround(seconds * rate)), rate);
}

// A folder of this test's own, so test processes running side by side never share a file.
inline std::filesystem::path TestDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    auto dir = std::filesystem::path(ZAVUZ_BINARY_DIR) / "audio_tests" / name;
    std::filesystem::create_directories(dir);
    return dir;
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A PCM WAV file of a sine tone: 8 or 16 bits integer, 32 bits float.
inline std::vector<std::uint8_t> WavBytes(int channels, int rate, int bits, std::int64_t frames) {
    std::vector<std::uint8_t> b;
    auto u16 = [&](std::uint32_t v) { b.push_back(std::uint8_t(v)); b.push_back(std::uint8_t(v >> 8)); };
    auto u32 = [&](std::uint32_t v) { u16(v & 0xffff); u16(v >> 16); };
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    std::uint32_t dataBytes = std::uint32_t(frames * channels * (bits / 8));
    tag("RIFF"); u32(36 + dataBytes); tag("WAVE");
    tag("fmt "); u32(16); u16(bits == 32 ? 3 : 1); u16(std::uint32_t(channels)); u32(std::uint32_t(rate));
    u32(std::uint32_t(rate * channels * bits / 8)); u16(std::uint32_t(channels * bits / 8)); u16(std::uint32_t(bits));
    tag("data"); u32(dataBytes);
    for (std::int64_t i = 0; i < frames * channels; ++i) {
        float s = 0.5f * std::sin(float(i) * 0.05f);
        if (bits == 8) b.push_back(std::uint8_t(128 + int(s * 127)));
        else if (bits == 16) u16(std::uint32_t(std::uint16_t(std::int16_t(s * 32767))));
        else { std::uint32_t v; std::memcpy(&v, &s, 4); u32(v); }
    }
    return b;
}

// Collects log lines while alive.
class LogWatch {
public:
    LogWatch() {
        id_ = Log::AddHook([this](LogLevel level, std::string_view text) { lines_.emplace_back(level, text); });
    }
    ~LogWatch() { Log::RemoveHook(id_); }
    int Count(LogLevel level, const std::string& part = "") const {
        int n = 0;
        for (auto& [l, text] : lines_) n += l == level && text.find(part) != std::string::npos;
        return n;
    }

private:
    int id_ = 0;
    std::vector<std::pair<LogLevel, std::string>> lines_;
};

enum class Backend { Silent, SdlMixer };

inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Silent ? "Silent" : "SdlMixer";
}

// The real backend runs on SDL's dummy driver: real mixer channels, no speaker.
inline std::unique_ptr<AudioDevice> MakeDevice(Backend backend) {
    if (backend == Backend::Silent) return std::make_unique<SilentAudio>();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto mixer = std::make_unique<SdlMixerAudio>();
    if (!mixer->IsOpen()) return nullptr;
    return mixer;
}

} // namespace zv::test
