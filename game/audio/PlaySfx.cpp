/*
 * Passes each request on to the shared SoundManager, looked up afresh on every call. Without a
 * manager, a warning is logged and nothing plays.
 */
#include "game/audio/PlaySfx.h"

#include "engine/core/Time.h"
#include "game/audio/SoundManager.h"
#include "game/flow/MyDebug.h"

namespace {

SoundManager* Manager(const PlaySfx* self) {
    SoundManager* manager = SoundManager::Instance();
    if (!manager) MyDebug::LogWarning("PlaySfx: no SoundManager in the scene", self->GetObject());
    return manager;
}

} // namespace

void PlaySfx::OnFirstFrame() {
    if (!loop) return;
    if (SoundManager* manager = Manager(this)) manager->playLoopSFX(sfx, vol);
}

void PlaySfx::PlaySFX(float timeDelay) {
    if (SoundManager* manager = Manager(this)) manager->PlaySFX(sfx, vol, timeDelay);
}

void PlaySfx::PlaySfxWithTime() {
    double now = zv::Time::SinceStart();
    if (now <= timer) return;
    SoundManager* manager = Manager(this);
    if (!manager) return;
    manager->PlaySFX(sfx, vol, 0);
    // Holds the time this play ends: a 1.5 s clip started at 10 s gives 11.5, and calls up to then
    // are dropped.
    timer = float(now + (sfx ? sfx->Length() : 0.0));
}

// Stops the manager's shared effects source, not just this component's clip.
void PlaySfx::StopSfx() {
    if (SoundManager* manager = Manager(this)) manager->StopSFX();
}

void PlaySfx::StopLoop() {
    if (SoundManager* manager = Manager(this)) manager->ResetLoop();
}
