#pragma once
// The headless device: no sound card, nothing heard, but the same voices, positions and ends as
// the real one. It also keeps a record of every sound that started, so tests of the game can
// check what would have been heard.
#include "engine/audio/AudioDevice.h"

#include <string>
#include <vector>

namespace zv {

class SilentAudio final : public AudioDevice {
public:
    struct Played {
        std::string clip;    // clip name
        float volume = 0;    // as started, a one-shot's scale included
        double time = 0;     // Clock() when it started
        double offset = 0;   // position in the clip it started from
        bool loop = false;
        bool oneShot = false;
        bool muted = false;
        bool swapped = false; // a clip swapped in under a playing voice, not a fresh start
    };

    const char* BackendName() const override { return "silent"; }
    bool IsSilent() const override { return true; }

    const std::vector<Played>& History() const { return history_; }
    void ClearHistory() { history_.clear(); }

protected:
    void OnStart(std::size_t slot, const AudioVoice& voice) override;
    void OnStop(std::size_t, const AudioVoice&) override {}
    void OnPause(std::size_t, const AudioVoice&) override {}
    void OnResume(std::size_t, const AudioVoice&) override {}
    void OnChange(std::size_t slot, const AudioVoice& voice, Change change) override;
    void OnVolume(std::size_t, const AudioVoice&) override {}

private:
    void Record(const AudioVoice& voice, bool swapped);

    std::vector<Played> history_;
};

} // namespace zv
