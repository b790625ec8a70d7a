#pragma once
// The holder of every panel. Each direct child of its object carries a panel; they are initialised
// in child order while the scene is created, so every panel's Instance is in place before the first
// frame of play. Panels are reached through their own Instance, not through GetPanel.
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "game/screens/Panel.h"

#include <vector>

class PanelManager : public zv::Component {
public:
    static PanelManager* Instance() { return instance_.Get(); }

    // Panels set in the scene file come first (initialised again if also children, as listed).
    std::vector<zv::Ref<Panel>> panels;

    void OnCreated() override { Init(); }
    void Init();
    // nullptr (logged) for an index outside the list.
    Panel* GetPanel(int index) const;

    template <class B>
    static void Reflect(B& t) {
        t.Field("panels", &PanelManager::panels).Method("Init", &PanelManager::Init);
    }

private:
    static inline zv::Ref<PanelManager> instance_;
    bool done_ = false;
};
