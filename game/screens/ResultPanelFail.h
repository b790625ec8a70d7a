#pragma once
// The lose result screen. For now it only opens; its retry, skip and home buttons come with the
// lose screen's own work.
#include "engine/core/Fields.h"
#include "engine/core/World.h"

class ResultPanelFail : public zv::Component {
public:
    static ResultPanelFail* Instance() { return instance_.Get(); }
    int level = 0;

    void OnCreated() override;
    void SetUp(int lostLevel);
    void Deactive() { GetObject()->SetActive(false); }
    // Until the full screen lands: straight on to the level controller.
    void Retry();
    void ToHome();

    template <class B>
    static void Reflect(B& t) {
        t.Method("Deactive", &ResultPanelFail::Deactive)
            .Method("Retry", &ResultPanelFail::Retry)
            .Method("ToHome", &ResultPanelFail::ToHome);
    }

private:
    static inline zv::Ref<ResultPanelFail> instance_;
};
