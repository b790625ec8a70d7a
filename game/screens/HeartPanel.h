#pragma once
// The lives dialog, with three faces: out of lives (the countdown and a life for a video), full,
// and unlimited. Every menu path that starts a level opens it when no life is left.
#include "engine/audio/AudioAssets.h"
#include "game/screens/Panel.h"

class HeartPanel : public SinglePanel<HeartPanel> {
public:
    zv::Ref<zv::Object> fullObj, normalObj, unlimitedObj;
    zv::ClipRef outOfHeartSFX;

    void SetUp();
    // Refreshes the faces as the stock changes while the dialog is open.
    void OnUpdate(int current);
    void Deactive() override;
    // The get-a-life button: a rewarded video (granted at once in UnlockAll builds).
    void GetHeart();
    void OnReward();

    template <class B>
    static void Reflect(B& t) {
        t.template Base<Panel>()
            .Field("fullObj", &HeartPanel::fullObj)
            .Field("normalObj", &HeartPanel::normalObj)
            .Field("unlimitedObj", &HeartPanel::unlimitedObj)
            .Field("outOfHeartSFX", &HeartPanel::outOfHeartSFX)
            .Method("SetUp", &HeartPanel::SetUp)
            .Method("GetHeart", &HeartPanel::GetHeart);
    }

private:
    int listener_ = 0;
    // Which face the stock asks for; the sound with the out-of-lives face when asked.
    void ShowFace(bool withSound);
    zv::Seq CloseAfterReward();
};
