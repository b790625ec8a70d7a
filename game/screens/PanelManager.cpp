/*
 * Initialises the panels listed in the scene, then those found on the holder's children, and keeps
 * both in one list that GetPanel indexes.
 */
#include "game/screens/PanelManager.h"

#include "game/flow/MyDebug.h"

void PanelManager::Init() {
    instance_ = zv::Ref<PanelManager>(this);
    // Once per run of the holder: a second call must not list the children again.
    if (done_) return;
    done_ = true;
    // Ends before the child loop appends to panels, since growing the vector would invalidate this
    // loop's iterators.
    for (auto& p : panels)
        if (p) p->Init();
    zv::Object* holder = GetObject();
    for (int i = 0; i < holder->ChildCount(); ++i) {
        zv::Object* child = holder->Child(i);
        Panel* panel = child->GetComponent<Panel>();
        // A child without a panel gets no entry, so list indexes can differ from child indexes.
        if (!panel) {
            MyDebug::LogError("PanelManager: child " + child->Describe() + " has no panel");
            continue;
        }
        panels.push_back(zv::Ref<Panel>(panel));
        panel->Init();
    }
}

Panel* PanelManager::GetPanel(int index) const {
    if (index < 0 || index >= int(panels.size())) {
        MyDebug::LogError("PanelManager.GetPanel: no panel " + std::to_string(index));
        return nullptr;
    }
    return panels[size_t(index)].Get();
}
