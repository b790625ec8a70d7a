#include "game/gameplay/GameplayTypes.h"

#include "engine/core/Registry.h"
#include "game/gameplay/AnimControll.h"
#include "game/gameplay/CameraShake.h"
#include "game/gameplay/EndCam.h"
#include "game/gameplay/HandControll.h"
#include "game/gameplay/HandGrap.h"
#include "game/gameplay/HandMove.h"
#include "game/gameplay/HandScript.h"
#include "game/gameplay/HandTut.h"
#include "game/gameplay/MoveObject.h"
#include "game/gameplay/SpriteOutline.h"
#include "game/gameplay/WinLoseController.h"

void RegisterGameplayTypes() {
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
    r.Add<EndCam>("EndCam");
    r.Add<CameraShake>("CameraShake");
}
