#pragma once
// One entry of the sound bank: a clip under its SFX name.
#include "engine/audio/AudioAssets.h"
#include "game/audio/SFX.h"

struct Sound {
    zv::ClipRef clip;
    SFX name = SFX::clickSFX;

    template <class B>
    static void Reflect(B& t) {
        t.Field("clip", &Sound::clip).Required().Field("name", &Sound::name).Required();
    }
};
