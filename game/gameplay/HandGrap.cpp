/*
 * Hand-tagged trigger contacts become the arm's grab state: begin and stay mark this object as the
 * target, end clears the mark. The arm reads that mark on release and hangs this object under the
 * hand, which ReturnOldParent undoes with the parent taken before the first frame.
 */
#include "game/gameplay/HandGrap.h"

#include "game/flow/GameController.h"
#include "game/flow/LevelMap.h"
#include "game/flow/MyDebug.h"
#include "game/gameplay/HandControll.h"
#include "game/gameplay/MoveObject.h"

void HandGrap::OnFirstFrame() { parent = zv::Ref<zv::Object>(Obj().Parent()); }

void HandGrap::OnTriggerBegin(const zv::Contact& c) {
    if (!IsHand(c)) return;
    // The player found the target: the level's tutorial has done its job.
    GameController* gc = GameController::Instance();
    LevelMap* map = gc && gc->levelManager ? gc->levelManager->selectedLevelMap.Get() : nullptr;
    if (map) map->TurnOffTut();
    if (!hand) hand = zv::Ref<HandControll>(GetWorld().FindFirst<HandControll>());
    if (hand) hand->setStealMode(true, this);
    else MyDebug::LogWarning("HandGrap: touched by a hand but there is no HandControll in the scene", GetObject());
}

// Marking again on each stay lets overlapping targets recover: when leaving another target clears
// the mark, the next stay here sets it back.
void HandGrap::OnTriggerStay(const zv::Contact& c) {
    if (IsHand(c) && hand) hand->setStealMode(true, this);
}

void HandGrap::OnTriggerEnd(const zv::Contact& c) {
    if (IsHand(c) && hand) hand->setStealMode(false, nullptr);
}

// The position comes after the reparenting, so pos is where the object ends up.
void HandGrap::ReturnOldParent(zv::Vec3 pos) {
    Obj().SetParent(parent.Get(), true);
    Obj().SetPosition(pos);
}

void HandGrap::SetMove(MoveObject* driver) { move = zv::Ref<MoveObject>(driver); }

MoveObject* HandGrap::getMove() const { return move.Get(); }

void HandGrap::TouchAction() { StartSequence(DoTouch()); }

zv::Seq HandGrap::DoTouch() {
    preAction.Invoke();
    co_await zv::Wait(delay);
    action.Invoke();
}
