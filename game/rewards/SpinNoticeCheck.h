#pragma once
// The dot on the home screen's wheel button: shown while the free spin is due (24 hours or more
// since the last one). Checked whenever the button shows, and once a second while it stays up so
// the dot appears when the wait runs out on an open home screen.
#include "engine/core/Fields.h"
#include "engine/core/World.h"

class SpinNoticeCheck : public zv::Component {
public:
    zv::Ref<zv::Object> noticeObj;

    void OnEnabled() override { Refresh(); }
    void OnFrame() override;
    // While the dot is off: when the free spin comes due (or the once-a-second look, if later).
    double NextWake(double now, double fullFrame) const override;
    void Refresh();

    template <class B>
    static void Reflect(B& t) {
        t.Field("noticeObj", &SpinNoticeCheck::noticeObj).Method("Refresh", &SpinNoticeCheck::Refresh);
    }

private:
    float wait_ = 1;
};
