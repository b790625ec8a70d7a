/*
 * Plays and queues skeleton animations by name. The calls that take just a name work on track 0
 * and first compare it with what plays there, while setAnim and addAnim pass their track and loop
 * flag on unchecked. They fetch the track state through State, which logs a warning and gives null
 * without a skeleton, so the request is dropped. The delayed forms run as sequences and fetch the
 * state again after their wait.
 */
#include "game/gameplay/AnimControll.h"

#include "game/progress/PrefInfo.h"

#include "game/flow/MyDebug.h"

zv::AnimationState* AnimControll::State() const {
    if (!ani) {
        MyDebug::LogWarning("AnimControll: no skeleton animation set", GetObject());
        return nullptr;
    }
    return &ani->AnimationState();
}

// Without a skeleton the answer is false.
bool AnimControll::checkAni(const std::string& name) const {
    zv::AnimationState* s = State();
    return s && s->CurrentName(0) == name;
}

void AnimControll::OnCreated() {
    if (!ani || ani->dataFile != "characters/hero.json") return;
    // The stored skin counts from 0 and the skin names from 1, so skin 0 becomes "1".
    std::string skin = std::to_string(PrefInfo::GetCurrentSkin(0) + 1);
    if (ani->IsLoaded()) ani->SetSkin(skin);
    else ani->skin = skin;
}

void AnimControll::SetAnimation(const std::string& name) {
    // Setting the playing animation again would restart it, so repeated events with the same name
    // let it run on.
    if (zv::AnimationState* s = State(); s && s->CurrentName(0) != name) s->SetAnimation(0, name, true);
}

void AnimControll::SetAnimationNoLoop(const std::string& name) {
    if (zv::AnimationState* s = State(); s && s->CurrentName(0) != name) s->SetAnimation(0, name, false);
}

void AnimControll::SetAnimationNoLoopDelay(const std::string& name) { StartSequence(DoSetNoLoopDelay(name)); }

// The name is taken by value because the sequence outlives the caller's string. The comparison
// with the playing animation happens after the wait, in SetAnimationNoLoop.
zv::Seq AnimControll::DoSetNoLoopDelay(std::string name) {
    co_await zv::Wait(0.3f);
    SetAnimationNoLoop(name);
}

void AnimControll::AddAnimation(const std::string& name) {
    if (zv::AnimationState* s = State(); s && s->CurrentName(0) != name) s->AddAnimation(0, name, true, 0);
}

void AnimControll::AddAnimationWithDelay(const std::string& name) {
    zv::AnimationState* s = State();
    if (!s || s->CurrentName(0) == name) return;
    StartSequence(DoAddWithDelay(name));
}

// Checked only before the wait: whatever plays after it, the animation is queued.
zv::Seq AnimControll::DoAddWithDelay(std::string name) {
    co_await zv::Wait(0.4f);
    if (zv::AnimationState* s = State()) s->AddAnimation(0, name, true, 0);
}

void AnimControll::setAnim(const std::string& name, int index, bool loop) {
    if (zv::AnimationState* s = State()) s->SetAnimation(index, name, loop);
}

void AnimControll::addAnim(const std::string& name, int index, bool loop, float delay) {
    if (zv::AnimationState* s = State()) s->AddAnimation(index, name, loop, delay);
}

zv::Vec3 AnimControll::GetBonePos(const std::string& name) const {
    if (!ani) {
        MyDebug::LogWarning("AnimControll: no skeleton animation set", GetObject());
        return Obj().Position();
    }
    return ani->BoneWorldPosition(name);
}
