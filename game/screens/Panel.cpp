#include "game/screens/Panel.h"

#include "game/audio/SoundManager.h"
#include "game/screens/BackButtonController.h"
#include "game/screens/Home.h"

void Panel::Init() {
    _transform = zv::Ref<zv::Object>(GetObject());
    ani = zv::Ref<zv::Animator>(GetComponent<zv::Animator>());
    initialised_ = true;
    PostInit();
}

void Panel::OnCreated() {
    // A panel under the holder was initialised by it already; one on its own does it here.
    if (!initialised_) Init();
    // Saved shown so that it initialises with the scene; hidden until someone opens it.
    GetObject()->SetActive(false);
}

void Panel::Show() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::popUpOpen, 0.5f);
    Active();
}

void Panel::Active() {
    if (auto* back = BackButtonController::Instance()) back->Register(this, overrideBack);
    // Opened again while its close clip still runs: start over from the opening, or the clip's
    // end would hide the panel that was just asked for.
    if (ani && GetObject()->ActiveInHierarchy() && ani->IsInState("Closing")) ani->Rebind();
    GetObject()->SetActive(true);
    overrideBack = false;
}

void Panel::Hide() {
    if (auto* back = BackButtonController::Instance()) back->UnRegister(this);
    // Without a close clip nothing would ever call Deactive: hide at once.
    if (ani && ani->controller && GetObject()->ActiveInHierarchy()) ani->SetTrigger("Close");
    else Deactive();
}

void Panel::Close() { Hide(); }

void Panel::OnBack() { Close(); }

void Panel::Deactive() {
    // A hidden panel left on the stack would swallow a later back press.
    LeaveBackStack();
    GetObject()->SetActive(false);
}

void Panel::OnEnabled() {
    if (coversHome)
        if (auto* home = Home::Instance()) home->PageOverHome(this);
}

void Panel::OnDisabled() {
    // However the panel was hidden (its own Deactive, a parent going away), it no longer answers
    // the back key, and the home screen no longer keeps its countdown out of the way.
    LeaveBackStack();
    if (coversHome)
        if (auto* home = Home::Instance()) home->RefreshCountdown();
}

void Panel::LeaveBackStack() {
    if (auto* back = BackButtonController::Instance()) back->Remove(this);
}
