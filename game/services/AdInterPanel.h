#pragma once
// A full-screen promotion of another app of ours that needs no network. It shows at most once
// every three minutes (the first time a little over six minutes after start), never while the
// promoted app is installed and never before Mode0 level 50 is open. The promoted app's package
// id and store page are settings ("promotedApp" in services.json).
#include "engine/os/DateTime.h"
#include "game/screens/Panel.h"

#include <string>

class AdInterPanel : public SinglePanel<AdInterPanel> {
public:
    std::string packageId = "com.example.zavuz.dots";
    std::string storeUrl = "https://play.example.com/store/apps/details?id=com.example.zavuz.dots";
    zv::DateTime lastTime;
    float current = 1; // the music volume before the panel turned it down

    void PostInit() override;
    bool SetUp();
    void Close() override;
    void OpenURL();

    template <class B>
    static void Reflect(B& t) {
        t.template Base<Panel>()
            .Field("packageId", &AdInterPanel::packageId)
            .Field("storeUrl", &AdInterPanel::storeUrl)
            .Method("OpenURL", &AdInterPanel::OpenURL);
    }
};
