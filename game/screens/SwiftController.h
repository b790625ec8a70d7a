#pragma once
// The swipe detector on the level list's page area: a press that starts on the area and ends more
// than 0.8 world units to the right shows the previous page, to the left the next one.
#include "engine/core/Fields.h"
#include "engine/core/World.h"

class SwiftController : public zv::Component {
public:
    static constexpr float kThreshold = 0.8f;
    bool isClick = false;
    float prevPos = 0; // world x at the press
    float offsetX = 0; // the last swipe's distance

    void OnFrame() override;
    // What a finished swipe of offset world units does (the panel's Previous, Next, or nothing).
    static void Swipe(float offset);

    template <class B>
    static void Reflect(B&) {}

private:
    static float WorldX(float screenX);
    bool PressedHere(float screenX, float screenY) const;
};
