/*
 * Appends one history entry for each started voice and each clip swap, reading the voice's values
 * at that moment; other changes leave no entry.
 */
#include "engine/audio/SilentAudio.h"

namespace zv {

void SilentAudio::OnStart(std::size_t, const AudioVoice& voice) { Record(voice, false); }

void SilentAudio::OnChange(std::size_t, const AudioVoice& voice, Change change) {
    if (change == Change::Clip) Record(voice, true);
}

void SilentAudio::Record(const AudioVoice& voice, bool swapped) {
    history_.push_back({voice.clip->Name(), voice.volume, Clock(), voice.time, voice.loop, voice.oneShot,
                        voice.muted, swapped});
}

} // namespace zv
