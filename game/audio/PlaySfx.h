#pragma once
// A prop's own sound, played through the sound manager by animation events and wired events.
// With loop set it starts the manager's looping effect before its first frame.
#include "engine/audio/AudioAssets.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

class PlaySfx : public zv::Component {
public:
    zv::ClipRef sfx;
    float vol = 1;
    float timer = 0; // time since start before which PlaySfxWithTime stays quiet
    bool loop = false;

    void PlaySFX(float timeDelay);
    // Plays now unless the previous play of it is still running.
    void PlaySfxWithTime();
    void StopSfx();
    void StopLoop();

    void OnFirstFrame() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("sfx", &PlaySfx::sfx)
            .Field("vol", &PlaySfx::vol)
            .Field("timer", &PlaySfx::timer)
            .Field("loop", &PlaySfx::loop)
            .Method("PlaySFX", &PlaySfx::PlaySFX)
            .Method("PlaySfxWithTime", &PlaySfx::PlaySfxWithTime)
            .Method("StopSfx", &PlaySfx::StopSfx)
            .Method("StopLoop", &PlaySfx::StopLoop);
    }
};
