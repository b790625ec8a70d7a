#pragma once
// The consent panel of our social layer's login: it names the game, lists the read permissions
// asked for, and answers Allow or Not now. The back key answers Not now.
#include "engine/ui/Label.h"
#include "game/screens/Panel.h"

#include <string>
#include <vector>

class FacebookLoginPanel : public SinglePanel<FacebookLoginPanel> {
public:
    zv::Ref<zv::Label> permissionsText;

    void SetUp(const std::vector<std::string>& permissions);
    void Allow();
    void Deny();
    void OnBack() override { Deny(); }

    template <class B>
    static void Reflect(B& t) {
        t.template Base<Panel>()
            .Field("permissionsText", &FacebookLoginPanel::permissionsText)
            .Method("Allow", &FacebookLoginPanel::Allow)
            .Method("Deny", &FacebookLoginPanel::Deny);
    }

private:
    bool answered_ = true;
    void Answer(bool allowed);
};
