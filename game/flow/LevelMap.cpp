/*
 * Runs one level's content under the map's root. Attach copies the hidden master into a live tree,
 * taking the master first if no earlier call did, and MakeClone keeps inactive spares of that live
 * tree. Finish, SkipFinish and Lose all end the attempt through EndAttempt, so whichever comes
 * first counts and later ones change nothing.
 */
#include "game/flow/LevelMap.h"

#include "engine/core/Assets.h"
#include "game/flow/MyDebug.h"

bool LevelMap::EndAttempt() {
    if (isFinished) return false;
    isFinished = true;
    if (ambienceSource) ambienceSource->Stop();
    return true;
}

void LevelMap::Finish() { EndAttempt(); }
void LevelMap::SkipFinish() { EndAttempt(); }
void LevelMap::Lose() { EndAttempt(); }

void LevelMap::SetUp(int newLevel) {
    MyDebug::Log("SETUP " + GetObject()->name);
    level = newLevel;
    Active();
}

void LevelMap::Active() { GetObject()->SetActive(true); }

void LevelMap::Deactive() {
    GetObject()->SetActive(false);
    MyDebug::Log("DeactiveLEvel");
}

void LevelMap::TakeMaster() {
    zv::Object* root = GetObject();
    if (root->ChildCount() == 0) return;
    tempMap = zv::Ref<zv::Object>(root->Child(0));
    tempMap->SetActive(false);
    dynamicObj = zv::Ref<zv::Object>(tempMap->FindChild("Dynamic"));
}

zv::Object* LevelMap::InactiveCopy(const zv::Object* original) {
    // Switched off before it joins the root; adopted while active, it could start running.
    auto copy = zv::CopyTree(original);
    copy->SetActive(false);
    return GetObject()->AdoptChild(std::move(copy));
}

void LevelMap::Attach(zv::Object* /*unused*/) {
    if (!tempMap) TakeMaster();
    if (!tempMap) {
        MyDebug::LogError("level map has no content to play (root child 0 is missing)", GetObject());
        return;
    }
    // The master is inactive, so the copy is too: nothing in it runs before it is complete.
    zv::Object* copy = zv::Assets::Instantiate(tempMap.Get(), GetObject());
    copy->name = "map" + std::to_string(t);
    content = zv::Ref<zv::Object>(copy);
    dynamicContent = zv::Ref<zv::Object>(copy->Child(0));
    staticContent = zv::Ref<zv::Object>(copy->Child(1));
    // Switched on while its parent is still inactive, so the dynamic part comes alive together
    // with the rest of the copy.
    if (dynamicContent) dynamicContent->SetActive(true);
    t += 1;
    copy->SetActive(true);
    isAttached = true;
}

void LevelMap::MakeClone() {
    auto& world = GetWorld();
    if (cloneMap) world.Destroy(cloneMap.Get());
    if (cloneDynamicObj) world.Destroy(cloneDynamicObj.Get());
    // Dropped at once, so with no live content both stay empty instead of pointing at destroyed
    // spares.
    cloneMap.Reset();
    cloneDynamicObj.Reset();
    if (content) cloneMap = zv::Ref<zv::Object>(InactiveCopy(content.Get()));
    // The dynamic part is copied twice: inside cloneMap and here on its own.
    if (dynamicContent) cloneDynamicObj = zv::Ref<zv::Object>(InactiveCopy(dynamicContent.Get()));
}

void LevelMap::TurnOffTut() {
    zv::Object* root = GetObject();
    if (root->ChildCount() < 2) return;
    zv::Object* tut = root->Child(1);
    // A template without an overlay has the live copy in that place.
    if (tut == content.Get() || tut == cloneMap.Get() || tut == cloneDynamicObj.Get()) return;
    if (tut->ActiveSelf()) tut->SetActive(false);
}
