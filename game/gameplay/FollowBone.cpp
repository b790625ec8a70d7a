#include "game/gameplay/FollowBone.h"

#include "game/flow/MyDebug.h"

void FollowBone::OnFrame() {
    if (!ske) {
        if (!warned_) MyDebug::LogWarning("FollowBone: no skeleton (ske) to follow", GetObject());
        warned_ = true;
        return;
    }
    // A wrong bone name is reported once by the skeleton, which then answers its own position.
    Obj().SetPosition(ske->BoneWorldPosition(boneName));
    if (!boneName2.empty()) Obj().SetUp((Obj().Position() - ske->BoneWorldPosition(boneName2)).xy());
}
