#include "game/gameplay/WinLoseController.h"

#include "game/audio/SoundManager.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelMap.h"
#include "game/flow/MyDebug.h"
#include "game/gameplay/EndCam.h"

namespace {

LevelMap* CurrentMap(const zv::Object* from) {
    GameController* gc = GameController::Instance();
    LevelMap* map = gc && gc->levelManager ? gc->levelManager->selectedLevelMap.Get() : nullptr;
    if (!map) MyDebug::LogWarning("WinLoseController: no level map is playing", from);
    return map;
}

// The tutorial's demonstration has nothing more to show once the level is decided; left running it
// would loop on behind the close-up and the result screen.
void EndTutorial() {
    GameController* gc = GameController::Instance();
    LevelMap* map = gc && gc->levelManager ? gc->levelManager->selectedLevelMap.Get() : nullptr;
    if (map) map->TurnOffTut();
}

void StopLoops() {
    if (SoundManager* sound = SoundManager::Instance()) sound->ResetLoop();
}

} // namespace

void WinLoseController::OnWin() {
    EndTutorial();
    preWinACtion.Invoke();
    if (EndCam* end = EndCam::instance()) end->ZoomIn(GetObject(), ZoomCamScale, winIMG);
    else MyDebug::LogWarning("WinLoseController: no EndCam in the scene; the win has no close-up", GetObject());
    StartSequence(DoWin());
}

void WinLoseController::OnLose() {
    EndTutorial();
    if (EndCam* end = EndCam::instance()) end->ZoomIn2(GetObject(), ZoomCamScale, loseIMG);
    else MyDebug::LogWarning("WinLoseController: no EndCam in the scene; the loss has no close-up", GetObject());
    StartSequence(DoLose());
}

zv::Seq WinLoseController::DoWin() {
    co_await zv::Wait(delayActionwin);
    winAction.Invoke();
    co_await zv::Wait(delayWin);
    if (LevelMap* map = CurrentMap(GetObject())) map->Finish();
    StopLoops();
}

zv::Seq WinLoseController::DoLose() {
    // Always half a second before the level's own lose action, whatever delayLose says.
    co_await zv::Wait(0.5f);
    LoseAction.Invoke();
    co_await zv::Wait(delayLose);
    if (LevelMap* map = CurrentMap(GetObject())) map->Lose();
    StopLoops();
}
