#pragma once
// A full-screen promotion of another app of ours that needs no network. It shows at most once
// every three minutes (the first time a little over six minutes after start), never while the
// promoted app is installed and never before Mode0 level 50 is open. The promoted app's package
// id and store page are settings ("promotedApp" in services.json).
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/os/DateTime.h"

#include <string>

class AdInterPanel : public zv::Component {
public:
    static AdInterPanel* Instance() { return instance_.Get(); }

    std::string packageId = "com.example.zavuz.dots";
    std::string storeUrl = "https://play.example.com/store/apps/details?id=com.example.zavuz.dots";
    zv::DateTime lastTime;
    float current = 1; // the music volume before the panel turned it down

    void OnCreated() override;
    void OnFirstFrame() override;
    bool SetUp();
    void Close();
    void OpenURL();

    template <class B>
    static void Reflect(B& t) {
        t.Field("packageId", &AdInterPanel::packageId)
            .Field("storeUrl", &AdInterPanel::storeUrl)
            .Method("Close", &AdInterPanel::Close)
            .Method("OpenURL", &AdInterPanel::OpenURL);
    }

private:
    static inline zv::Ref<AdInterPanel> instance_;
    bool shown_ = false;
};
