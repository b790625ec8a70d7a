#pragma once
// The component on the root of every level template. It keeps the level's content as a hidden
// master copy (root child 0) and plays each attempt in a fresh copy of it, so a retry restores the
// level without reading the template again. Root child 1 is the level's tutorial overlay.
#include "engine/audio/AudioSourceComponent.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "game/flow/IHintCheckPoint.h"

#include <string>

class LevelMap : public zv::Component {
public:
    int level = -1;
    zv::Ref<zv::Object> content;         // the live copy being played
    zv::Ref<zv::Object> tempMap;         // the hidden master copy
    zv::Ref<zv::Object> cloneMap;        // spare inactive copy of the live content
    zv::Ref<zv::Object> cloneDynamicObj; // spare inactive copy of its dynamic part
    zv::Ref<zv::Object> dynamicObj;      // the master's "Dynamic"
    zv::Ref<zv::Object> dynamicContent;  // child 0 of the live copy
    zv::Ref<zv::Object> staticContent;   // child 1 of the live copy
    bool isAttached = false;
    zv::Ref<LevelMap> next;
    zv::Ref<zv::AudioSourceComponent> ambienceSource;
    std::string hintStr;
    std::string finishStr; // the level's win text
    bool isWater = false;
    bool canPlaySFX = true;
    int t = 0; // live copies made so far; names them map0, map1, ...
    bool isInit = false;
    bool isFinished = false;

    virtual void OnDrag(IHintCheckPoint* /*p*/) {}
    virtual void ShowHint() {}
    virtual void Init() { isInit = true; }
    virtual void Check() {}
    virtual void Finish();
    virtual void SkipFinish();
    virtual void Lose();
    virtual void SetUp(int newLevel);
    virtual void Show() { Active(); }

    void Active();
    void Deactive();
    // A fresh live copy of the master; the argument is not used.
    void Attach(zv::Object* unused);
    void MakeClone();
    // Hides the tutorial overlay once the hand has touched a target.
    void TurnOffTut();
    void ResetPlaySFX() { canPlaySFX = true; }

    template <class B>
    static void Reflect(B& t) {
        t.Field("next", &LevelMap::next)
            .Field("ambienceSource", &LevelMap::ambienceSource)
            .Field("hintStr", &LevelMap::hintStr)
            .Field("finishStr", &LevelMap::finishStr)
            .Field("isWater", &LevelMap::isWater)
            .Field("canPlaySFX", &LevelMap::canPlaySFX)
            .Method("ShowHint", &LevelMap::ShowHint)
            .Method("Init", &LevelMap::Init)
            .Method("Check", &LevelMap::Check)
            .Method("Finish", &LevelMap::Finish)
            .Method("SkipFinish", &LevelMap::SkipFinish)
            .Method("Lose", &LevelMap::Lose)
            .Method("SetUp", &LevelMap::SetUp)
            .Method("Show", &LevelMap::Show)
            .Method("Active", &LevelMap::Active)
            .Method("Deactive", &LevelMap::Deactive)
            .Method("MakeClone", &LevelMap::MakeClone)
            .Method("TurnOffTut", &LevelMap::TurnOffTut)
            .Method("ResetPlaySFX", &LevelMap::ResetPlaySFX);
    }

protected:
    // Root child 0 becomes the hidden master, and its "Dynamic" is remembered.
    void TakeMaster();
    // Ends the attempt once: false when it had already ended.
    bool EndAttempt();
    // A copy that never runs until someone activates it.
    zv::Object* InactiveCopy(const zv::Object* original);
};
