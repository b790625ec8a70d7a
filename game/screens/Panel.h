#pragma once
// The base of every dialog and full-screen page except the home screen (see README.md here).
//
// A panel sits under the panel holder (PanelManager), is saved active so it initialises at start,
// hides itself, and opens through its own SetUp(...), which fills it and calls Show(): the opening
// sound, then Active(), which puts it on the back-key stack and shows it. Close() -> Hide() takes it
// off the stack and fires the animator trigger "Close"; the close clip ends in an event that calls
// Deactive(), which hides it. Subclasses replace the virtual operations their screen needs and
// always call the base where it hides or shows the object.
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/ui/Animator.h"
#include "game/screens/IBack.h"

class Panel : public zv::Component, public IBack {
public:
    zv::Ref<zv::Animator> ani;       // the animator on the panel's own object; taken in Init
    zv::Ref<zv::Object> _transform;  // the panel's own object; taken in Init
    // One-shot: set just before an opening so the back key stays disabled after it. Cleared by
    // every opening.
    bool overrideBack = false;
    // Editor value: a page that opens over the shown home screen (the skin shop, a challenge mode's
    // list). While one is open the home screen's countdown, which would sit half under its bottom
    // edge, is hidden.
    bool coversHome = false;

    // Virtual operations, in slot order.
    virtual void Show();
    virtual void Hide();
    virtual void Deactive();
    virtual void Active();
    virtual void ShowAfterAd() {}
    virtual void Close();
    virtual void PostInit() = 0;
    void OnBack() override;

    // Takes the animator and the object, then PostInit(). Called by PanelManager in child order;
    // a panel outside any holder does it itself when created.
    void Init();
    bool IsInitialised() const { return initialised_; }
    // Open: its object is shown in the scene.
    bool IsOpen() const { return GetObject() && GetObject()->ActiveInHierarchy(); }

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("coversHome", &Panel::coversHome)
            .Method("Show", &Panel::Show)
            .Method("Hide", &Panel::Hide)
            .Method("Deactive", &Panel::Deactive)
            .Method("Active", &Panel::Active)
            .Method("ShowAfterAd", &Panel::ShowAfterAd)
            .Method("Close", &Panel::Close)
            .Method("OnBack", &Panel::OnBack);
    }

protected:
    // Leaves the back-key stack wherever the panel lies in it.
    void LeaveBackStack();

private:
    bool initialised_ = false;
};

// A panel the game has one of and reaches by type: Self::Instance() is the one that initialised
// last. A screen with more to do at initialisation replaces PostInit() and calls Remember() in it.
// `Base` is Panel or a kind of panel that several screens share.
template <class Self, class Base = Panel>
class SinglePanel : public Base {
public:
    static Self* Instance() { return instance_.Get(); }
    void PostInit() override { Remember(); }

protected:
    void Remember() { instance_ = zv::Ref<Self>(static_cast<Self*>(this)); }

private:
    static inline zv::Ref<Self> instance_;
};
