#pragma once
// The rating dialog. For now the two buttons only answer: rating marks the player as having rated
// (so the level controller stops asking) and both close. The stars and the store page come with
// the dialog's own work.
#include "engine/core/Fields.h"
#include "engine/core/World.h"

class RatePanel : public zv::Component {
public:
    static RatePanel* Instance() { return instance_.Get(); }
    int currentStar = 0;

    void OnCreated() override;
    void SetUp();
    void RateNow();
    void Later() { Close(); }
    void Close();

    template <class B>
    static void Reflect(B& t) {
        t.Method("SetUp", &RatePanel::SetUp)
            .Method("RateNow", &RatePanel::RateNow)
            .Method("Later", &RatePanel::Later)
            .Method("Close", &RatePanel::Close);
    }

private:
    static inline zv::Ref<RatePanel> instance_;
};
