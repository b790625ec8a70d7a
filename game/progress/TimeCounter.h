#pragma once
// A countdown to the next New Year (local time): days, hours, minutes and seconds in four labels,
// refreshed once a second of game time.
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/os/DateTime.h"
#include "engine/ui/Label.h"

class TimeCounter : public zv::Component {
public:
    zv::Ref<zv::Label> dayText, hourText, minuteText, secondText;
    zv::DateTime newYear;
    float timer = 0;

    void OnFirstFrame() override;
    void OnFrame() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("dayText", &TimeCounter::dayText)
            .Field("hourText", &TimeCounter::hourText)
            .Field("minuteText", &TimeCounter::minuteText)
            .Field("secondText", &TimeCounter::secondText);
    }
};
