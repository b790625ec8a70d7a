#pragma once
// Pins its object to a bone of a character every frame, and with a second bone also turns it so
// its up direction points away from that bone (a hat on a head, a sword along a forearm).
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Fields.h"

#include <string>

class FollowBone : public zv::Component {
public:
    zv::Ref<zv::SkeletonAnimation> ske;
    std::string boneName;
    std::string boneName2; // may be empty: position only

    void OnFrame() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("ske", &FollowBone::ske).Field("boneName", &FollowBone::boneName).Field("boneName2", &FollowBone::boneName2);
    }

private:
    bool warned_ = false;
};
