#pragma once
// A lives counter: the count, the countdown to the next life (or "Lives" when full), a "more"
// badge while below full, and an unlimited face. Any number of them follow the lives stock.
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/os/TimeSpan.h"
#include "engine/ui/Label.h"

#include <string>

class HeartIcon : public zv::Component {
public:
    static inline const std::string kLivesText = "<size=34>Lives</size>";

    zv::Ref<zv::Label> amountText, timeText;
    zv::Ref<zv::Object> timePanel, unlimitedIcon, moreIcon; // each may be absent
    zv::Event onClick;
    bool willHideWhenUnlimited = false;
    bool isActive = false;

    void OnFirstFrame() override;
    void OnEnabled() override;
    void OnDisabled() override { isActive = false; }

    void OnUpdate(int totalHeart);
    void OnUpdateTime(zv::TimeSpan span);
    void OnClick() { onClick.Invoke(); }
    void SetUp() {}

    // MM:SS with the minutes in total, so a 75-minute wait reads 75:00; never below 00:00.
    static std::string FormatSpan(zv::TimeSpan span);

    template <class B>
    static void Reflect(B& t) {
        t.Field("amountText", &HeartIcon::amountText)
            .Field("timeText", &HeartIcon::timeText)
            .Field("timePanel", &HeartIcon::timePanel)
            .Field("unlimitedIcon", &HeartIcon::unlimitedIcon)
            .Field("moreIcon", &HeartIcon::moreIcon)
            .Field("onClick", &HeartIcon::onClick)
            .Field("willHideWhenUnlimited", &HeartIcon::willHideWhenUnlimited)
            .Method("OnClick", &HeartIcon::OnClick)
            .Method("SetUp", &HeartIcon::SetUp);
    }

private:
    bool subscribed_ = false;
    void ShowUnlimited();
};
