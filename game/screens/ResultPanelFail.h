#pragma once
// The lose result screen. For now RETRY and HOME; the skip, the shop and the close-then-act order
// come with the lose screen's own work.
#include "game/screens/Panel.h"

class ResultPanelFail : public Panel {
public:
    static ResultPanelFail* Instance() { return instance_.Get(); }
    int level = 0;
    bool canClick = false;

    void PostInit() override { instance_ = zv::Ref<ResultPanelFail>(this); }
    void SetUp(int lostLevel);
    // Hides the object, nothing else.
    void Deactive() override { Panel::Deactive(); }
    void Close() override { Panel::Close(); }
    // Back key: a retry while a life is left; otherwise the screen stays (and no longer answers it).
    void OnBack() override;
    // With no life left the lives dialog opens instead and the screen stays.
    void Retry();
    // After a life came from the lives dialog: retry at once, or the dialog again when there is
    // still none.
    void UpdateButton();
    void ToHome();

    template <class B>
    static void Reflect(B& t) {
        t.template Base<Panel>()
            .Method("Retry", &ResultPanelFail::Retry)
            .Method("ToHome", &ResultPanelFail::ToHome)
            .Method("UpdateButton", &ResultPanelFail::UpdateButton);
    }

private:
    static inline zv::Ref<ResultPanelFail> instance_;
};
