#include "game/screens/BackButtonController.h"

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "game/flow/MyDebug.h"

#include <algorithm>

namespace {
std::string Describe(IBack* panel) {
    auto* c = dynamic_cast<zv::Component*>(panel);
    return c && c->GetObject() ? c->GetObject()->Describe() : std::string("(not a component)");
}
} // namespace

void BackButtonController::OnCreated() { instance_ = zv::Ref<BackButtonController>(this); }

void BackButtonController::OnFirstFrame() {
    instance_ = zv::Ref<BackButtonController>(this);
    canBack = true;
}

void BackButtonController::OnFrame() {
    if (canBack && timer <= 0 && zv::Input::BackKeyDown()) {
        Back();
        timer = timeBetweenBack;
        return;
    }
    // Game time, as the one-second guard: a panel that freezes time also freezes both.
    if (timer > 0) timer -= zv::Time::DeltaTime();
}

void BackButtonController::DropDead() {
    stack_.erase(std::remove_if(stack_.begin(), stack_.end(), [](const Entry& e) { return !e.Alive(); }), stack_.end());
}

bool BackButtonController::Contains(const IBack* panel) const {
    return std::any_of(stack_.begin(), stack_.end(), [&](const Entry& e) { return e.Alive() && e.panel == panel; });
}

std::vector<IBack*> BackButtonController::Stack() const {
    std::vector<IBack*> out;
    for (const Entry& e : stack_)
        if (e.Alive()) out.push_back(e.panel);
    return out;
}

void BackButtonController::Register(IBack* panel, bool setBackManually) {
    if (!panel) return;
    DropDead();
    if (Contains(panel)) return;
    MyDebug::Log("REG: " + Describe(panel));
    Entry e;
    e.panel = panel;
    if (auto* c = dynamic_cast<zv::Component*>(panel)) e.life = c->LifeToken();
    else e.life = LifeToken(); // not a component: lives as long as the stack does
    stack_.push_back(e);
    canBack = false;
    // Each opening gets its own full second: an earlier opening's pending re-enable must not cut
    // this one short (or end a manual hold).
    CancelInvoke("SetBack");
    if (!setBackManually) Invoke("SetBack", 1.0f);
}

void BackButtonController::UnRegister(IBack* panel) {
    DropDead();
    if (!stack_.empty() && stack_.back().panel == panel) stack_.pop_back();
}

void BackButtonController::Remove(IBack* panel) {
    stack_.erase(std::remove_if(stack_.begin(), stack_.end(), [&](const Entry& e) { return e.panel == panel || !e.Alive(); }),
                 stack_.end());
}

void BackButtonController::Back() {
    DropDead();
    if (stack_.empty()) return;
    IBack* top = stack_.back().panel;
    stack_.pop_back();
    top->OnBack();
}
