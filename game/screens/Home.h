#pragma once
// The home screen. For now a plain page: the title, the level the play button starts and the
// button itself; the full screen (modes, wheel, gift, shop, countdown) comes with its own issue.
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/ui/Label.h"

class Home : public zv::Component {
public:
    static Home* Instance() { return instance_.Get(); }

    int level = 1;
    bool isStarted = false;
    bool isRandom = false;
    bool isQuitActive = false;
    zv::Ref<zv::Object> fakeLoading;
    zv::Ref<zv::Label> levelText;

    void PostInit();
    void SetUp();
    void Show();
    void Hide();
    void Active();
    void Deactive();
    // With no life left the lives dialog opens and nothing starts.
    void PlayNow();
    // The top bar's shop button: the coin shop over a hidden home screen.
    void OnClickShopCoin();
    void OnLanguageChanged();

    template <class B>
    static void Reflect(B& t) {
        t.Field("fakeLoading", &Home::fakeLoading)
            .Field("levelText", &Home::levelText)
            .Method("PostInit", &Home::PostInit)
            .Method("SetUp", &Home::SetUp)
            .Method("Show", &Home::Show)
            .Method("Hide", &Home::Hide)
            .Method("Active", &Home::Active)
            .Method("Deactive", &Home::Deactive)
            .Method("PlayNow", &Home::PlayNow)
            .Method("OnClickShopCoin", &Home::OnClickShopCoin);
    }

private:
    static inline zv::Ref<Home> instance_;
    void RefreshLevelText();
};
