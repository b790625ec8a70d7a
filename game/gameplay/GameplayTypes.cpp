/*
 * Enters the gameplay components in the engine's shared type registry, each under a text name
 * spelled exactly like its class. A single call does all the work, in the order written, and that
 * order matters where one type names another as its base. The fields and methods reachable by name
 * are the ones each class lists in its own Reflect.
 */
#include "game/gameplay/GameplayTypes.h"

#include "engine/core/Registry.h"
#include "game/gameplay/AnimControll.h"
#include "game/gameplay/AnimatorAction.h"
#include "game/gameplay/BackGroundManager.h"
#include "game/gameplay/BlockObj.h"
#include "game/gameplay/CameraShake.h"
#include "game/gameplay/ChangeTransform.h"
#include "game/gameplay/EffectAbstract.h"
#include "game/gameplay/EffectManager.h"
#include "game/gameplay/EffectSpot.h"
#include "game/gameplay/EndCam.h"
#include "game/gameplay/FollowBone.h"
#include "game/gameplay/HandControll.h"
#include "game/gameplay/HandGrap.h"
#include "game/gameplay/HandMove.h"
#include "game/gameplay/HandScript.h"
#include "game/gameplay/HandTut.h"
#include "game/gameplay/HintSetUp.h"
#include "game/gameplay/ImpactPuff.h"
#include "game/gameplay/Index.h"
#include "game/gameplay/LeanToPos.h"
#include "game/gameplay/MouseDectector.h"
#include "game/gameplay/MoveController.h"
#include "game/gameplay/MoveObject.h"
#include "game/gameplay/SpriteOutline.h"
#include "game/gameplay/TouchHandler.h"
#include "game/gameplay/TouchListener.h"
#include "game/gameplay/WinLoseController.h"
#include "game/gameplay/eatingsound.h"
#include "game/gameplay/hideObj.h"
#include "game/gameplay/lineMag.h"
#include "game/gameplay/moveWater.h"

void RegisterGameplayTypes() {
    // Held by reference, so the entries land in the shared registry and not in a copy.
    auto& r = zv::Registry::Get();
    r.Add<SpriteOutline>("SpriteOutline");
    r.Add<HandScript>("HandScript");
    r.Add<AnimControll>("AnimControll");
    r.Add<HandTut>("HandTut");
    r.Add<HandMove>("HandMove");
    r.Add<MoveObject>("MoveObject");
    r.Add<HandGrap>("HandGrap");
    r.Add<HandControll>("HandControll");
    r.Add<WinLoseController>("WinLoseController");
    // Only SetUpEndCam and Hide can be called by name; the zooms and HandOver are reached from
    // C++.
    r.Add<EndCam>("EndCam");
    r.Add<CameraShake>("CameraShake");

    // Moving props.
    r.Add<moveWater>("moveWater");
    r.Add<LeanToPos>("LeanToPos");
    r.Add<FollowBone>("FollowBone");
    r.Add<ChangeTransform>("ChangeTransform");
    // Obstacles, triggers and touch props.
    r.Add<BlockObj>("BlockObj");
    r.Add<lineMag>("lineMag");
    r.Add<AnimatorAction>("AnimatorAction");
    r.Add<MoveController>("MoveController");
    r.Add<BackGroundManager>("BackGroundManager");
    r.Add<TouchHandler>("TouchHandler");
    r.Add<MouseDectector>("MouseDectector");
    r.Add<TouchListener>("TouchListener");
    r.Add<hideObj>("hideObj");
    r.Add<eatingsound>("eatingsound");
    r.Add<Index>("Index");
    // The hint overlay and the effects; the flow registers the first two as well, with the same fields.
    r.Add<HintSetUp>("HintSetUp");
    // Its Reflect binds the name "Get" to GetAndActive, so a call by name starts the effect
    // instead of just returning it.
    r.Add<EffectManager>("EffectManager");
    r.Add<EffectAbstract>("EffectAbstract"); // before the effects that name it as their base
    r.Add<ImpactPuff>("ImpactPuff");
    // Its `type` is an index into the manager's `effects`, so reordering that list changes which
    // effect each spot plays.
    r.Add<EffectSpot>("EffectSpot");
}
