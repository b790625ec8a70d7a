/*
 * Makes the base class's voices audible, each slot through either a mixer channel or the single
 * music stream. StartChannel first releases what the slot had, then tries the stream for long
 * encoded clips, and otherwise plays cached samples on a free channel. If neither works the slot
 * stays silent, and a later resume or change tries again. channelSlot_ leads from channel to slot
 * and playing_ from slot to channel, so both must change together. Sample memory has to outlive
 * playback, which is why halting comes before any release.
 */
#include "engine/audio/SdlMixerAudio.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace zv {
namespace {
// SDL_mixer has one output per process.
bool gMixerOpen = false;
} // namespace

SdlMixerAudio::SdlMixerAudio() : SdlMixerAudio(Settings{}) {}

SdlMixerAudio::SdlMixerAudio(Settings settings) : settings_(settings) {
    if (gMixerOpen) {
        Log::Error("SdlMixerAudio: the mixer is already open; this device stays silent");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error(std::string("SdlMixerAudio: no audio subsystem: ") + SDL_GetError());
        return;
    }
    // Not fatal: sample and WAV clips can play without the Ogg decoder.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        Log::Warning(std::string("SdlMixerAudio: no Ogg decoder: ") + Mix_GetError());
    if (Mix_OpenAudio(settings_.frequency, MIX_DEFAULT_FORMAT, settings_.speakers, settings_.bufferFrames) != 0) {
        Log::Error(std::string("SdlMixerAudio: cannot open the sound device: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // The device may open with other values than those asked for, so all conversion uses what it
    // reports here. 16-bit stereo, for example, gives frames of 16 / 8 * 2 = 4 bytes.
    Mix_QuerySpec(&frequency_, &format_, &speakers_);
    frameBytes_ = SDL_AUDIO_BITSIZE(format_) / 8 * speakers_;
    int channels = Mix_AllocateChannels(std::max(1, settings_.channels));
    channelSlot_.assign(std::size_t(channels), 0);
    open_ = gMixerOpen = true;
    Log::Info("SdlMixerAudio: " + std::to_string(frequency_) + " Hz, " + std::to_string(speakers_) +
              " speakers, " + std::to_string(channels) + " channels on " +
              (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?"));
}

SdlMixerAudio::~SdlMixerAudio() {
    if (!open_) return;
    // Done here because virtual calls from the base destructor would no longer reach this class's
    // overrides. The channels must be halted before playing_ and pcm_ free the memory they read.
    StopAll();
    Mix_HaltChannel(-1);
    playing_.clear();
    pcm_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gMixerOpen = false;
}

void SdlMixerAudio::Prepare(const std::shared_ptr<const AudioClip>& clip) {
    if (open_ && clip && !clip->IsEmpty() && !Streamable(*clip)) PcmFor(clip);
}

bool SdlMixerAudio::Streamable(const AudioClip& clip) {
    return (clip.Format() == AudioClipFormat::Ogg || clip.Format() == AudioClipFormat::Wav) &&
           clip.Length() >= kStreamSeconds;
}

bool SdlMixerAudio::StartStream(std::size_t slot, const AudioVoice& voice) {
    const auto& bytes = voice.clip->Encoded();
    // The music reads the clip's encoded bytes in place, so stream_ holds the clip for as long as
    // it plays. The final 1 hands the SDL_RWops to the mixer to close.
    Mix_Music* music = Mix_LoadMUS_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    if (!music) {
        Log::Warning("SdlMixerAudio: cannot stream '" + voice.clip->Name() + "' (" + Mix_GetError() +
                     "); playing it from samples");
        return false;
    }
    double start = std::max(0.0, voice.time);
    if (start + AudioVoice::kEndTolerance >= voice.clip->Length()) {
        // Returning true with no stream set tells StartChannel that the voice is dealt with, so it
        // does not decode a long clip only to find nothing left to play.
        if (!voice.loop) { // at its very end: nothing left to hear
            Mix_FreeMusic(music);
            return true;
        }
        start = 0;
    }
    Mix_VolumeMusic(int(std::lround(voice.HeardVolume() * MIX_MAX_VOLUME)));
    // From the position at once, not from the start and then moved; a loop comes round to 0.
    if (Mix_FadeInMusicPos(music, voice.loop ? -1 : 0, 0, start) != 0) {
        Log::Warning("SdlMixerAudio: cannot stream '" + voice.clip->Name() + "' (" + Mix_GetError() +
                     "); playing it from samples");
        Mix_FreeMusic(music);
        return false;
    }
    stream_ = {slot, voice.clip, music};
    return true;
}

void SdlMixerAudio::StopStream() {
    if (stream_.music) {
        // Halt, free, then reset: the reset drops the clip whose bytes the music was reading, and
        // sets the slot back to SIZE_MAX so that no voice matches it.
        Mix_HaltMusic();
        Mix_FreeMusic(stream_.music);
    }
    stream_ = {};
}

bool SdlMixerAudio::IsStreaming(AudioVoiceId id) const {
    auto slot = SlotOf(id);
    return slot && stream_.music && stream_.slot == *slot;
}

std::size_t SdlMixerAudio::CachedPcmBytes() const {
    std::size_t n = 0;
    for (const auto& [key, entry] : pcm_)
        if (!entry.clip.expired()) n += entry.pcm->bytes.size();
    return n;
}

std::shared_ptr<const SdlMixerAudio::Pcm> SdlMixerAudio::PcmFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = pcm_.find(clip.get());
    if (it != pcm_.end()) {
        // A new clip at a dead clip's address finds the old entry, but its weak_ptr has expired
        // and locks to null, so the samples are converted anew.
        if (it->second.clip.lock() == clip) return it->second.pcm;
        pcm_.erase(it);
    }
    // Samples of clips nobody holds any more go as new ones come in.
    std::erase_if(pcm_, [](const auto& entry) { return entry.second.clip.expired(); });
    auto pcm = Convert(*clip);
    // A failed conversion is cached too, as empty samples: the error is logged once and the clip
    // stays silent on channels while it lives.
    pcm_[clip.get()] = {clip, pcm};
    return pcm;
}

std::shared_ptr<const SdlMixerAudio::Pcm> SdlMixerAudio::Convert(const AudioClip& clip) const {
    auto pcm = std::make_shared<Pcm>();
    if (clip.Format() == AudioClipFormat::Samples) {
        // The one-shot converter keeps every frame; SDL's streaming one drops its resampler's
        // tail on flush, which cuts short clips noticeably.
        SDL_AudioCVT cvt;
        const auto& samples = clip.Samples();
        if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, Uint8(clip.Channels()), clip.Frequency(), format_,
                              Uint8(speakers_), frequency_) < 0) {
            Log::Error("SdlMixerAudio: cannot convert clip '" + clip.Name() + "': " + SDL_GetError());
        } else {
            cvt.len = int(samples.size() * sizeof(float));
            // SDL converts in place and may need more room on the way than the result takes, so
            // the buffer is sized by len_mult and cut to len_cvt afterwards.
            pcm->bytes.resize(std::size_t(cvt.len) * std::size_t(std::max(1, cvt.len_mult)));
            std::memcpy(pcm->bytes.data(), samples.data(), std::size_t(cvt.len));
            cvt.buf = pcm->bytes.data();
            if (SDL_ConvertAudio(&cvt) == 0) {
                pcm->bytes.resize(std::size_t(cvt.len_cvt));
            } else {
                Log::Error("SdlMixerAudio: cannot convert clip '" + clip.Name() + "': " + SDL_GetError());
                pcm->bytes.clear();
            }
        }
    } else {
        const auto& bytes = clip.Encoded();
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
        if (chunk) {
            pcm->bytes.assign(chunk->abuf, chunk->abuf + chunk->alen);
            Mix_FreeChunk(chunk);
        } else {
            Log::Error("SdlMixerAudio: cannot decode clip '" + clip.Name() + "': " + Mix_GetError());
        }
    }
    // Whole frames only, and within what a chunk can address.
    std::size_t frames = std::min<std::size_t>(pcm->bytes.size() / std::size_t(frameBytes_),
                                               UINT32_MAX / std::size_t(frameBytes_));
    // With 4-byte frames, 4003 bytes are cut to 4000.
    pcm->bytes.resize(frames * std::size_t(frameBytes_));
    return pcm;
}

SdlMixerAudio::Playing& SdlMixerAudio::PlayingAt(std::size_t slot) {
    if (slot >= playing_.size()) playing_.resize(slot + 1);
    if (!playing_[slot]) playing_[slot] = std::make_unique<Playing>();
    return *playing_[slot];
}

int SdlMixerAudio::FreeChannel() {
    // Only channelSlot_ decides what is free. A channel whose chunk has run out stays taken until
    // Halt() is called for its slot.
    auto it = std::find(channelSlot_.begin(), channelSlot_.end(), 0);
    if (it != channelSlot_.end()) return int(it - channelSlot_.begin());
    int have = int(channelSlot_.size());
    if (have >= settings_.maxChannels) {
        // Warned once in the device's life, not for each sound that finds no channel.
        if (!warnedFull_)
            Log::Warning("SdlMixerAudio: all " + std::to_string(have) + " channels busy; extra sounds are not heard");
        warnedFull_ = true;
        return -1;
    }
    // By default 32 channels become 64, then 128, then 256. The first new channel has the old
    // count as its index, so that is what gets returned.
    int now = Mix_AllocateChannels(std::min(settings_.maxChannels, std::max(1, have * 2)));
    channelSlot_.resize(std::size_t(now), 0);
    return now > have ? have : -1;
}

void SdlMixerAudio::ApplyVolume(int channel, const AudioVoice& voice) const {
    Mix_Volume(channel, int(std::lround(voice.HeardVolume() * MIX_MAX_VOLUME)));
}

void SdlMixerAudio::Halt(std::size_t slot) {
    if (stream_.slot == slot) StopStream();
    if (slot >= playing_.size() || !playing_[slot]) return;
    Playing& p = *playing_[slot];
    // Slots are stored one higher so that 0 can mean free: slot 4 is kept as 5.
    if (p.channel >= 0 && channelSlot_[std::size_t(p.channel)] == slot + 1) {
        Mix_HaltChannel(p.channel);
        channelSlot_[std::size_t(p.channel)] = 0;
    }
    p.channel = -1;
    // Safe to release only after the halt above, since the mixer reads these samples while the
    // channel plays.
    p.pcm.reset();
    p.rotated = {};
}

void SdlMixerAudio::StartChannel(std::size_t slot, const AudioVoice& voice) {
    Halt(slot);
    if (!open_ || !Audible(voice)) return;
    // There is one music stream, so a second long clip, or one that fails to stream, is decoded
    // whole and played from samples.
    if (Streamable(*voice.clip) && !stream_.music && StartStream(slot, voice)) return;
    auto pcm = PcmFor(voice.clip);
    auto fb = std::size_t(frameBytes_);
    std::size_t total = pcm->bytes.size() / fb;
    if (total == 0) return;
    // Counted at the device's rate, not the clip's, because the samples are already converted: 0.5
    // s at 44100 Hz is frame 22050.
    auto start = std::size_t(std::max(0.0, std::floor(voice.time * frequency_ + AudioVoice::kEndTolerance)));
    if (start >= total) {
        if (!voice.loop) return; // at its very end: nothing left to hear
        start = 0;
    }
    Playing& p = PlayingAt(slot);
    p.pcm = pcm;
    // SDL_mixer only reads a chunk's samples, whatever the pointer's constness says.
    auto* samples = const_cast<Uint8*>(pcm->bytes.data());
    // The mixer repeats a whole chunk, so a chunk that began mid-clip would never return to the
    // clip's start. With 10 frames and start 4, the copy holds frames 4 to 9, then 0 to 3.
    if (voice.loop && start > 0) {
        p.rotated.assign(samples + start * fb, samples + total * fb);
        p.rotated.insert(p.rotated.end(), samples, samples + start * fb);
        p.chunk.abuf = p.rotated.data();
        p.chunk.alen = Uint32(total * fb);
    } else {
        p.chunk.abuf = samples + start * fb;
        p.chunk.alen = Uint32((total - start) * fb);
    }
    // Marks the samples as not owned by the mixer; pcm or rotated keeps them alive.
    p.chunk.allocated = 0;
    p.chunk.volume = MIX_MAX_VOLUME;
    int channel = FreeChannel();
    // p.channel stays -1, so the voice is unheard but OnResume can start it later.
    if (channel < 0) return;
    // Set before playing, as a channel keeps the volume of its last sound and would start with it.
    ApplyVolume(channel, voice);
    if (Mix_PlayChannel(channel, &p.chunk, voice.loop ? -1 : 0) < 0) {
        Log::Warning("SdlMixerAudio: cannot play '" + voice.clip->Name() + "': " + Mix_GetError());
        return;
    }
    // Recorded only once playback has begun, so a failed start leaves the channel free.
    channelSlot_[std::size_t(channel)] = slot + 1;
    p.channel = channel;
}

int SdlMixerAudio::ChannelOf(AudioVoiceId id) const {
    auto slot = SlotOf(id);
    if (!slot || *slot >= playing_.size() || !playing_[*slot]) return -1;
    return playing_[*slot]->channel;
}

void SdlMixerAudio::OnStart(std::size_t slot, const AudioVoice& voice) { StartChannel(slot, voice); }

void SdlMixerAudio::OnStop(std::size_t slot, const AudioVoice&) { Halt(slot); }

void SdlMixerAudio::OnPause(std::size_t slot, const AudioVoice&) {
    if (stream_.slot == slot && stream_.music) return Mix_PauseMusic();
    if (slot < playing_.size() && playing_[slot] && playing_[slot]->channel >= 0)
        Mix_Pause(playing_[slot]->channel);
}

// A voice with neither stream nor channel is started from its current time, which also gives one
// that found every channel busy another chance.
void SdlMixerAudio::OnResume(std::size_t slot, const AudioVoice& voice) {
    if (stream_.slot == slot && stream_.music) return Mix_ResumeMusic();
    if (slot < playing_.size() && playing_[slot] && playing_[slot]->channel >= 0)
        Mix_Resume(playing_[slot]->channel);
    else
        StartChannel(slot, voice); // paused before it ever sounded
}

void SdlMixerAudio::OnChange(std::size_t slot, const AudioVoice& voice, Change) {
    // Clip, position and loop mode are all fixed when a chunk starts, so start it again.
    StartChannel(slot, voice);
}

void SdlMixerAudio::OnVolume(std::size_t slot, const AudioVoice& voice) {
    // Muting arrives here as volume 0, so the sound keeps its place. A slot with neither stream
    // nor channel needs nothing, as StartChannel reads the volume from the voice.
    if (stream_.slot == slot && stream_.music)
        return void(Mix_VolumeMusic(int(std::lround(voice.HeardVolume() * MIX_MAX_VOLUME))));
    if (slot < playing_.size() && playing_[slot] && playing_[slot]->channel >= 0)
        ApplyVolume(playing_[slot]->channel, voice);
}

} // namespace zv
