/*
 * Runs the attempts at a level. SetUp clears away the old attempt, attaches tempMap again and
 * reopens the outcome, which then comes through Finish or Lose. Those two share isFinished, so the
 * first one wins and the other is ignored until the next SetUp. Finish reports to the
 * GameController at once, Lose after a short wait, and SkipFinish goes through the level's own win
 * presentation when it has one.
 */
#include "game/flow/ZavuzAradLevelMap.h"

#include "game/flow/GameController.h"
#include "game/flow/MyDebug.h"
#include "game/gameplay/HintSetUp.h"
#include "game/localization/Localization.h"
#include "game/progress/PrefInfo.h"
#include "game/screens/HintPanel.h"
#include "game/screens/ResultPanel.h"

void ZavuzAradLevelMap::Init() {
    // Lets SetUp call this for each attempt: once isInit is set, the work below is not repeated.
    if (isInit) return;
    LevelMap::Init();
    GameController* gc = GameController::Instance();
    if (!tempMap) {
        TakeMaster();
        if (dynamicObj) dynamicObj->SetActive(false);
    }
    // With 8 as the unlocked total, level 7 hides the overlay found here and level 8 keeps it.
    if (!tut) {
        tut = zv::Ref<zv::Object>(GetObject()->Child(1));
        // A level passed before plays without its tutorial.
        if (tut && gc && gc->currentLevel < PrefInfo::GetTotalUnlockedLevel(gc->currentMode)) tut->SetActive(false);
    }
    // Looked up by name first, so that a map which already has a Dynamic child does not get a
    // second one.
    if (tempMap && !tempMap->FindChild("Dynamic")) dynamicObj = zv::Ref<zv::Object>(tempMap->AddChild("Dynamic"));
}

// Clean has to run before Attach, because it clears isAttached and retires the old content.
// Resetting isFinished lets Finish and Lose act again.
void ZavuzAradLevelMap::SetUp(int /*newLevel*/) {
    Clean();
    Init();
    Attach(tempMap.Get());
    isFinished = false;
}

void ZavuzAradLevelMap::Clean() {
    auto& world = GetWorld();
    // Destroying takes effect at the end of the frame; the old attempt must not act in the new one
    // meanwhile, so it leaves the hierarchy now.
    for (zv::Ref<zv::Object>* part : {&content, &dynamicContent}) {
        if (!*part) continue;
        (*part)->SetActive(false);
        world.Destroy(part->Get());
    }
    if (cloneMap) {
        world.Destroy(cloneMap.Get());
        // Makes cloneMap read as empty at once instead of at the end of the frame.
        cloneMap.Reset();
    }
    isAttached = false;
    cleaning = true;
}

void ZavuzAradLevelMap::Check() {
    if (!isFinished) Finish();
}

void ZavuzAradLevelMap::Finish() {
    if (isFinished) return;
    // Set before anything is called, so a call that leads back here returns at the guard. It also
    // stays set when no GameController is found.
    isFinished = true;
    GameController* gc = GameController::Instance();
    if (!gc) {
        MyDebug::LogError("level finished, but there is no GameController", GetObject());
        return;
    }
    // The win text is handed over before the level is finished. Without a ResultPanel the level
    // still finishes.
    if (gc->currentMode == GameMode::Mode0)
        if (auto* result = ResultPanel::Instance()) result->ChangeWinText(finishStr);
    gc->FinishLevel();
}

void ZavuzAradLevelMap::SkipFinish() {
    // A skipped level plays its normal win presentation, which ends in Finish().
    const zv::TypeInfo* outcome = zv::Registry::Get().Find("WinLoseController");
    if (content && outcome) {
        for (auto* c : content->GetComponentsInChildren<zv::Component>(true))
            if (c->Type() && c->Type()->IsA(outcome)) {
                // Called by name, so this code needs no include of the controller's type.
                // isFinished stays untouched here: setting it would make the Finish that ends the
                // presentation return at its guard.
                zv::Registry::Get().Call(c, "OnWin");
                return;
            }
    }
    MyDebug::LogWarning("SkipFinish: the level has no WinLoseController; finishing it directly", GetObject());
    Finish();
}

// Claims the outcome at once although GameOver follows 0.2 seconds later, so a Finish during that
// wait is ignored.
void ZavuzAradLevelMap::Lose() {
    if (isFinished) return;
    isFinished = true;
    StartSequence(DoLose());
}

zv::Seq ZavuzAradLevelMap::DoLose() {
    co_await zv::Wait(0.2f);
    if (auto* gc = GameController::Instance()) gc->GameOver();
}

zv::Seq ZavuzAradLevelMap::DoWait() {
    float timer = 1;
    while (timer > 0) {
        timer -= zv::Time::DeltaTime();
        co_await zv::NextFrame();
    }
}

void ZavuzAradLevelMap::ShowHint() {
    GameController* gc = GameController::Instance();
    switch (hintType) {
    case HintType::Text:
        // Written hints exist for the main line only.
        if (gc && gc->currentMode == GameMode::Mode0) {
            // On level 12 the key is "/Hint/Level12".
            std::string text = Localization::GetEntry(nullptr, "/Hint/Level" + std::to_string(gc->currentLevel), "").Content;
            if (auto* panel = HintPanel::Instance()) panel->SetUp(text, false);
            else MyDebug::LogError("ShowHint: no HintPanel in the scene");
        }
        break;
    case HintType::Image:
        if (auto* panel = HintPanel::Instance()) panel->SetUp(hintSprite, false);
        else MyDebug::LogError("ShowHint: no HintPanel in the scene");
        break;
    case HintType::NoHint:
        break;
    case HintType::GameObject:
        if (auto* overlay = GetWorld().FindFirst<HintSetUp>()) overlay->ShowHint();
        else MyDebug::LogWarning("ShowHint: the level has no HintSetUp", GetObject());
        break;
    case HintType::Other:
        // The event is static, so its listeners are shared by all maps; with none registered the
        // request passes silently.
        if (OnShowHint.ListenerCount() > 0) OnShowHint.Invoke();
        break;
    }
}
