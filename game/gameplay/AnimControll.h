#pragma once
// A character's animation, as the hand and the levels' wired events use it: play by name on track
// 0 unless it already plays, queue, and read bone positions.
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Fields.h"

#include <string>

class AnimControll : public zv::Component {
public:
    zv::Ref<zv::SkeletonAnimation> ani;

    bool checkAni(const std::string& name) const;
    // The hero wears the skin the player picked in the shop.
    void OnCreated() override;
    void SetAnimation(const std::string& name);
    void SetAnimationNoLoop(const std::string& name);
    void SetAnimationNoLoopDelay(const std::string& name);
    void AddAnimation(const std::string& name);
    void AddAnimationWithDelay(const std::string& name);
    void setAnim(const std::string& name, int index, bool loop);
    void addAnim(const std::string& name, int index, bool loop, float delay);
    // World position of the bone; the owner's position when there is no skeleton.
    zv::Vec3 GetBonePos(const std::string& name) const;

    template <class B>
    static void Reflect(B& t) {
        t.Field("ani", &AnimControll::ani)
            .Method("SetAnimation", &AnimControll::SetAnimation)
            .Method("SetAnimationNoLoop", &AnimControll::SetAnimationNoLoop)
            .Method("SetAnimationNoLoopDelay", &AnimControll::SetAnimationNoLoopDelay)
            .Method("AddAnimation", &AnimControll::AddAnimation)
            .Method("AddAnimationWithDelay", &AnimControll::AddAnimationWithDelay);
    }

private:
    zv::AnimationState* State() const;
    zv::Seq DoSetNoLoopDelay(std::string name);
    zv::Seq DoAddWithDelay(std::string name);
};
