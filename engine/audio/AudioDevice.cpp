/*
 * Keeps the state and timing of playing voices in a reusable slot table and tells the backend
 * about changes through hooks. Start fills a slot and returns an id made of slot index and
 * generation; the calls that take an id resolve it through SlotOf and do nothing when it is stale.
 * Update moves the positions on and releases voices that ended, while Release is the single way a
 * slot becomes free. One installed device is shared by the process: Install should come before the
 * first Active(), which otherwise settles on a silent one.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/SdlMixerAudio.h"
#include "engine/audio/SilentAudio.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zv {
namespace {

std::unique_ptr<AudioDevice>& Installed() {
    static std::unique_ptr<AudioDevice> device;
    return device;
}

// NaN and infinity become 0 before the clamp, so stored volumes are finite.
float SafeVolume(float v) { return std::isfinite(v) ? Clamp01(v) : 0.0f; }

// Slot index in the low half, generation in the high half; generations start at 1, so no live
// voice is ever kNoVoice.
AudioVoiceId MakeId(std::size_t slot, std::uint32_t generation) {
    // Slot 3 in generation 2 gives 0x0000000200000003.
    return AudioVoiceId(generation) << 32 | AudioVoiceId(slot);
}

} // namespace

// The token's value is irrelevant. Its only lasting owner is the device, so weak pointers from
// LifeToken() expire when the device is destroyed.
AudioDevice::AudioDevice() : life_(std::make_shared<int>(0)) {}

AudioDevice::~AudioDevice() = default;

std::unique_ptr<AudioDevice> AudioDevice::Create(bool headless) {
    if (headless) return std::make_unique<SilentAudio>();
    auto mixer = std::make_unique<SdlMixerAudio>();
    if (mixer->IsOpen()) return mixer;
    Log::Error("AudioDevice: no sound device could be opened; the game plays silently");
    return std::make_unique<SilentAudio>();
}

bool AudioDevice::Install(std::unique_ptr<AudioDevice> device) {
    if (!device) {
        Log::Warning("AudioDevice: asked to install no device; ignored");
        return false;
    }
    auto& slot = Installed();
    if (slot) {
        Log::Warning(std::string("AudioDevice: a device (") + slot->BackendName() +
                     ") is already chosen; keeping it");
        return false;
    }
    Log::Info(std::string("AudioDevice: playing through ") + device->BackendName());
    slot = std::move(device);
    return true;
}

AudioDevice& AudioDevice::Active() {
    auto& slot = Installed();
    if (!slot) {
        Log::Warning("AudioDevice: used before a device was chosen; playing silently");
        slot = std::make_unique<SilentAudio>();
    }
    return *slot;
}

// References obtained from Active() dangle after this. A later Active() call makes a new silent
// device and logs a warning.
void AudioDevice::ShutDown() { Installed().reset(); }

std::optional<std::size_t> AudioDevice::SlotOf(AudioVoiceId id) const {
    auto slot = std::size_t(id & 0xffffffffu);
    auto generation = std::uint32_t(id >> 32);
    // The index is checked before the slot is read, so an id made up or kept from another device
    // cannot index past the table.
    if (id == kNoVoice || slot >= slots_.size()) return std::nullopt;
    const Slot& s = slots_[slot];
    // Both tests are needed: a freed slot keeps its generation until it is reused, and a reused
    // slot is live but has a newer one.
    if (!s.live || s.generation != generation) return std::nullopt;
    return slot;
}

AudioVoice* AudioDevice::Live(AudioVoiceId id) {
    auto slot = SlotOf(id);
    return slot ? &slots_[*slot].voice : nullptr;
}

const AudioVoice* AudioDevice::Find(AudioVoiceId id) const {
    auto slot = SlotOf(id);
    return slot ? &slots_[*slot].voice : nullptr;
}

AudioVoiceId AudioDevice::Start(AudioVoice voice) {
    if (!voice.clip || voice.clip->IsEmpty()) return kNoVoice;
    voice.volume = SafeVolume(voice.volume);
    // Clamped against the voice's own clip, which the check above has shown to be present and not
    // empty.
    voice.time = voice.ClampTime(voice.time);
    std::size_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = slots_.size();
        slots_.emplace_back();
    }
    Slot& s = slots_[slot];
    s.voice = std::move(voice);
    s.live = true;
    // A new generation makes ids from the slot's earlier voices stale. Zero is skipped on
    // wrap-around because slot 0 with generation 0 would equal kNoVoice.
    if (++s.generation == 0) s.generation = 1;
    ++liveCount_;
    // Runs even when the voice starts paused or the whole device is paused, so a backend has to
    // ask Audible() before making sound.
    OnStart(slot, s.voice);
    return MakeId(slot, s.generation);
}

void AudioDevice::Release(std::size_t slot) {
    Slot& s = slots_[slot];
    // The hook comes before the clip is dropped, so the backend can still see which clip it is
    // stopping.
    OnStop(slot, s.voice);
    s.live = false;
    s.voice.clip.reset();
    freeSlots_.push_back(slot);
    --liveCount_;
}

void AudioDevice::Stop(AudioVoiceId id) {
    if (auto slot = SlotOf(id)) Release(*slot);
}

void AudioDevice::StopAll() {
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].live) Release(i);
}

void AudioDevice::Pause(AudioVoiceId id) {
    auto slot = SlotOf(id);
    if (!slot) return;
    AudioVoice& v = slots_[*slot].voice;
    if (v.paused) return;
    // Read before the flag changes, as Audible() is false afterwards. While the whole device is
    // paused the hook is skipped, because the backend has already been told to pause.
    bool wasAudible = Audible(v);
    v.paused = true;
    if (wasAudible) OnPause(*slot, v);
}

void AudioDevice::Resume(AudioVoiceId id) {
    auto slot = SlotOf(id);
    if (!slot) return;
    AudioVoice& v = slots_[*slot].voice;
    if (!v.paused) return;
    v.paused = false;
    // During PauseAll only the flag is cleared; ResumeAll then sends OnResume for this voice.
    if (Audible(v)) OnResume(*slot, v);
}

void AudioDevice::SetVolume(AudioVoiceId id, float volume) {
    auto slot = SlotOf(id);
    if (!slot) return;
    AudioVoice& v = slots_[*slot].voice;
    float safe = SafeVolume(volume);
    // Compared after cleaning, so a NaN sent to a voice already at 0 causes no hook call.
    if (v.volume == safe) return;
    v.volume = safe;
    OnVolume(*slot, v);
}

void AudioDevice::SetMuted(AudioVoiceId id, bool muted) {
    auto slot = SlotOf(id);
    if (!slot) return;
    AudioVoice& v = slots_[*slot].voice;
    if (v.muted == muted) return;
    // Volume is left as it was, so unmuting needs no saved value. The backend combines both fields
    // in the same hook.
    v.muted = muted;
    OnVolume(*slot, v);
}

void AudioDevice::SetLoop(AudioVoiceId id, bool loop) {
    auto slot = SlotOf(id);
    if (!slot) return;
    AudioVoice& v = slots_[*slot].voice;
    if (v.loop == loop) return;
    v.loop = loop;
    OnChange(*slot, v, Change::Loop);
}

void AudioDevice::Seek(AudioVoiceId id, double seconds) {
    auto slot = SlotOf(id);
    if (!slot) return;
    AudioVoice& v = slots_[*slot].voice;
    v.time = v.ClampTime(seconds);
    OnChange(*slot, v, Change::Position);
}

void AudioDevice::SetClip(AudioVoiceId id, std::shared_ptr<const AudioClip> clip) {
    auto slot = SlotOf(id);
    if (!slot) return;
    if (!clip || clip->IsEmpty()) {
        // Ends the voice for good: its id goes stale, and setting a real clip on it later does
        // nothing.
        Release(*slot);
        return;
    }
    AudioVoice& v = slots_[*slot].voice;
    if (v.clip == clip) return;
    v.clip = std::move(clip);
    // A voice at 5 seconds moved to a 3 second clip must not keep a position beyond the new end.
    v.time = v.ClampTime(v.time);
    OnChange(*slot, v, Change::Clip);
}

std::vector<AudioVoice> AudioDevice::Voices() const {
    std::vector<AudioVoice> voices;
    voices.reserve(liveCount_);
    for (const Slot& s : slots_)
        if (s.live) voices.push_back(s.voice);
    return voices;
}

void AudioDevice::Update(double dt) {
    // A single NaN would otherwise stay in clock_ and in the voice positions from then on.
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    clock_ += dt;
    // The clock has already moved by this point, so it keeps counting during PauseAll while voice
    // positions stand still.
    if (pausedAll_) return;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        // Advance returns false once the voice has ended. Release marks the slot free without
        // shrinking slots_, so the index loop stays valid.
        if (s.live && !s.voice.paused && !s.voice.Advance(dt)) Release(i);
    }
}

double AudioDevice::SecondsToNextEnd() const {
    double next = std::numeric_limits<double>::infinity();
    if (pausedAll_) return next;
    // A 2.0 second voice at 1.5 gives 0.5. Looping and paused voices are left out because they
    // have no end to wait for.
    for (const Slot& s : slots_)
        if (s.live && !s.voice.paused && !s.voice.loop) next = std::min(next, std::max(0.0, s.voice.Length() - s.voice.time));
    return next;
}

void AudioDevice::PauseAll() {
    if (pausedAll_) return;
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].live && !slots_[i].voice.paused) OnPause(i, slots_[i].voice);
    // Set after the hooks, so Audible() still answers true for these voices inside OnPause.
    pausedAll_ = true;
}

void AudioDevice::ResumeAll() {
    if (!pausedAll_) return;
    // Cleared before the hooks, so a backend that asks Audible() inside OnResume gets true. Voices
    // paused individually are skipped below.
    pausedAll_ = false;
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].live && !slots_[i].voice.paused) OnResume(i, slots_[i].voice);
}

} // namespace zv
