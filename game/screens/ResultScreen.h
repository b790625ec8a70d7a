#pragma once
// What the win and the lose screen have in common: one guard over every way out (the first taken
// wins, the back key included), the pending next / retry / home that the close clip carries out,
// the ways to home, to the coin shop and to normal mode, and a frame that gives up the room of the
// rows a level does not show.
#include "engine/core/Object.h"
#include "game/screens/Panel.h"

class GameController;

class ResultScreen : public Panel {
public:
    bool canClick = false;
    bool next = false, retry = false, toHome = false;
    zv::Ref<zv::Object> normalModeButton;
    // The frame, pinned at its top, gives up the room of what is not shown at its bottom.
    zv::Ref<zv::Object> frame;
    float modeRowRoom = 0;

    // The click, home once the close clip has ended, and the interstitial the scheduler may show.
    void ToHome();
    void ToShop();
    // Refused for want of a life: the screen stays and keeps its ways out.
    void PlayNormalMode();
    // Carries out the pending next, retry or home (the close clip's event).
    void LoadLevel();
    // Hides the object, after carrying out an action LoadLevel has not reached yet (a close clip
    // without the LoadLevel event, or no clip at all).
    void Deactive() override;

    template <class B>
    static void Reflect(B& t) {
        t.template Base<Panel>()
            .Field("normalModeButton", &ResultScreen::normalModeButton)
            .Field("frame", &ResultScreen::frame)
            .Field("modeRowRoom", &ResultScreen::modeRowRoom)
            .Method("ToHome", &ResultScreen::ToHome)
            .Method("ToShop", &ResultScreen::ToShop)
            .Method("PlayNormalMode", &ResultScreen::PlayNormalMode)
            .Method("LoadLevel", &ResultScreen::LoadLevel);
    }

protected:
    float frameHeight_ = 0; // the frame's full height, kept from its first fitting

    // The one guard of the ways out: true for the first taker only.
    virtual bool TakeExit();
    // What a pending next and a pending retry start; home closes the level.
    virtual void GoNext(GameController& gc);
    virtual void GoRetry(GameController& gc);
    static void Click();
    static void Interstitial();
};
