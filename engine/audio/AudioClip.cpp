/*
 * Turns WAV bytes, Ogg Vorbis bytes or raw samples into immutable clips with a frame count,
 * channel count and sample rate. Load reads a file through SDL and FromEncoded takes bytes from
 * memory; both end in Decode, which picks a parser by the leading bytes. The parsers only measure
 * the stream, and the clip keeps the encoded bytes for a backend to decode later. FromSamples
 * skips parsing and stores its floats directly. Failure on any of these paths is logged and gives
 * a Silent clip, so callers get a non-null pointer.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>

namespace zv {
namespace {

// What a parser learns about a stream. One frame holds one sample for each channel, so a second of
// 44100 Hz stereo is 44100 frames, not 88200.
struct StreamInfo {
    std::int64_t frames = 0;
    int channels = 0;
    int frequency = 0;
};

// The size is checked before the compare, so short or empty data gives false instead of a read
// past the end.
bool StartsWith(const std::vector<std::uint8_t>& d, const char* magic, std::size_t at = 0) {
    std::size_t n = std::strlen(magic);
    return d.size() >= at + n && std::memcmp(d.data() + at, magic, n) == 0;
}

// Builds the value byte by byte, lowest first, so the result does not depend on the host's byte
// order or on alignment: 44 AC 00 00 in hex gives 0xAC44, which is 44100.
std::uint32_t ReadU32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// Also lowest byte first, so the loop starts at the top byte and shifts it up. Eight FF bytes come
// out as -1.
std::int64_t ReadI64(const std::uint8_t* p) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
    return std::int64_t(v);
}

// SDL decodes every WAV flavour we might ship (PCM, float, ADPCM) without an audio device.
std::optional<StreamInfo> ReadWav(const std::vector<std::uint8_t>& bytes, std::string& error) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_AudioSpec wavSpec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The argument 1 hands rw to SDL, which closes it on success and on failure alike, so it must
    // not be closed again here.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &wavSpec, &buffer, &length)) {
        error = SDL_GetError();
        return std::nullopt;
    }
    // Only the decoded length was wanted; the clip stores the encoded bytes, not this buffer.
    SDL_FreeWAV(buffer);
    // Bytes in one frame. For 16-bit stereo that is 16 / 8 * 2 = 4, so 176400 decoded bytes make
    // 44100 frames.
    int frameBytes = SDL_AUDIO_BITSIZE(wavSpec.format) / 8 * wavSpec.channels;
    if (frameBytes <= 0 || wavSpec.freq <= 0) {
        error = "no usable sample format";
        return std::nullopt;
    }
    return StreamInfo{std::int64_t(length / Uint32(frameBytes)), wavSpec.channels, wavSpec.freq};
}

// The length of an Ogg Vorbis stream is the granule position of its last page: the number of
// sample frames decoded by then. Reading the page headers is enough, so no decoder (and no
// audio device) is needed to know it exactly. Streams are taken to start at granule 0, as every
// encoder writes them; chained streams add up.
std::optional<StreamInfo> ReadOggVorbis(const std::vector<std::uint8_t>& d, std::string& error) {
    StreamInfo info;
    std::optional<std::uint32_t> serial;
    std::int64_t linkFrames = 0;
    std::size_t pos = 0;
    while (pos < d.size()) {
        // A page header has 27 fixed bytes, the last of which counts the segments. The loop
        // condition keeps pos below the size, so the subtraction cannot wrap.
        if (d.size() - pos < 27 || !StartsWith(d, "OggS", pos)) {
            Log::Warning("AudioClip: Ogg stream ends in a broken page; length taken from the pages before it");
            break;
        }
        const std::uint8_t* page = d.data() + pos;
        std::size_t segments = page[26];
        if (d.size() - pos < 27 + segments) break;
        std::size_t body = 0;
        // The table after the fixed header holds one length byte per segment; their sum is the
        // size of the page body.
        for (std::size_t i = 0; i < segments; ++i) body += page[27 + i];
        std::size_t bodyAt = pos + 27 + segments;
        if (d.size() - bodyAt < body) {
            Log::Warning("AudioClip: Ogg stream is truncated; length taken from the complete pages");
            break;
        }
        bool firstPage = page[5] & 0x02;
        std::uint32_t pageSerial = ReadU32(page + 14);
        const std::uint8_t* packet = d.data() + bodyAt;
        // The 30 bytes asked for cover a whole Vorbis identification header, so the reads of the
        // channel count at 11 and the rate at 12 to 15 stay inside the page.
        if (firstPage && body >= 30 && packet[0] == 1 && std::memcmp(packet + 1, "vorbis", 6) == 0) {
            int channels = packet[11];
            int frequency = int(ReadU32(packet + 12));
            // A further identification header starts a new chained link whose granules count from
            // 0 again, so the finished link is added to the total first. Links of 1000 and 500
            // frames give 1500. Channels and rate stay those of the first link.
            if (serial) {
                info.frames += linkFrames;
                linkFrames = 0;
                if (frequency != info.frequency)
                    Log::Warning("AudioClip: chained Ogg stream changes sample rate; length is approximate");
            } else {
                info.channels = channels;
                info.frequency = frequency;
            }
            // Later pages count only when they carry this serial, which keeps other streams in the
            // same container out of the length.
            serial = pageSerial;
        } else if (serial && pageSerial == *serial) {
            std::int64_t granule = ReadI64(page + 6);
            // Granule positions are running totals within a link, so the latest one replaces the
            // value and is not added to it.
            if (granule > 0) linkFrames = granule; // -1 marks a page where no packet ends
        }
        pos = bodyAt + body;
    }
    if (!serial) {
        error = "no Vorbis stream in the Ogg container";
        return std::nullopt;
    }
    if (info.channels <= 0 || info.frequency <= 0) {
        error = "bad Vorbis header";
        return std::nullopt;
    }
    // The loop adds a link only when the next one begins, so the last link is still outstanding
    // here.
    info.frames += linkFrames;
    return info;
}

std::string StemOf(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

} // namespace

// The clip keeps the defaults, format None and zero frames, so IsEmpty() is true and
// AudioDevice::Start gives kNoVoice for it.
std::shared_ptr<const AudioClip> AudioClip::Silent(std::string name) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& path) {
    // Through SDL, so the same call reads from an Android package's assets.
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        Log::Error("AudioClip: cannot open '" + path + "' (" + SDL_GetError() + "); using a silent clip");
        return Silent(StemOf(path));
    }
    std::vector<std::uint8_t> bytes;
    Sint64 size = SDL_RWsize(rw);
    // SDL reports a negative size when it cannot tell. The loop below then reads to the end
    // without a reservation, and the length check after it is skipped.
    if (size > 0) bytes.reserve(std::size_t(size));
    std::uint8_t block[16384];
    for (std::size_t got; (got = SDL_RWread(rw, block, 1, sizeof block)) > 0;)
        bytes.insert(bytes.end(), block, block + got);
    SDL_RWclose(rw);
    if (size > 0 && bytes.size() != std::size_t(size)) {
        Log::Error("AudioClip: cannot read '" + path + "'; using a silent clip");
        return Silent(StemOf(path));
    }
    return Decode(StemOf(path), std::move(bytes), path);
}

std::shared_ptr<const AudioClip> AudioClip::FromEncoded(std::string name, std::vector<std::uint8_t> bytes) {
    // Copied before name is moved into the call, since the message text has to outlive that move.
    std::string where = name;
    return Decode(std::move(name), std::move(bytes), where);
}

std::shared_ptr<const AudioClip> AudioClip::Decode(std::string name, std::vector<std::uint8_t> bytes,
                                                   const std::string& where) {
    std::string error;
    std::optional<StreamInfo> info;
    AudioClipFormat format = AudioClipFormat::None;
    // A WAV file has the RIFF tag, a four-byte size and then WAVE at offset 8. RIFF alone also
    // opens other kinds of file.
    if (StartsWith(bytes, "RIFF") && StartsWith(bytes, "WAVE", 8)) {
        format = AudioClipFormat::Wav;
        info = ReadWav(bytes, error);
    } else if (StartsWith(bytes, "OggS")) {
        format = AudioClipFormat::Ogg;
        info = ReadOggVorbis(bytes, error);
    } else {
        error = bytes.empty() ? "empty data" : "neither WAV nor Ogg";
    }
    if (!info) {
        Log::Error("AudioClip: cannot decode '" + where + "': " + error + "; using a silent clip");
        return Silent(std::move(name));
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->format_ = format;
    clip->frames_ = info->frames;
    clip->channels_ = info->channels;
    clip->frequency_ = info->frequency;
    clip->encoded_ = std::move(bytes);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples,
                                                        int channels, int frequency) {
    // The channel range is tested first, so the modulo never divides by zero. The modulo itself
    // rejects a partial last frame, such as 5 samples for 2 channels.
    if (channels < 1 || channels > 8 || frequency < 1 || frequency > 384000 ||
        samples.size() % std::size_t(channels) != 0) {
        Log::Error("AudioClip: '" + name + "' has " + std::to_string(samples.size()) + " samples for " +
                   std::to_string(channels) + " channels at " + std::to_string(frequency) +
                   " Hz; using a silent clip");
        return Silent(std::move(name));
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->format_ = AudioClipFormat::Samples;
    clip->frames_ = std::int64_t(samples.size() / std::size_t(channels));
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    // NaN and infinity become silence before the clamp, because clamping would let NaN through.
    for (float& s : samples) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    clip->samples_ = std::move(samples);
    return clip;
}

} // namespace zv
