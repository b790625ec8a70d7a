#pragma once
// Touches, the mouse and the back key, sampled once per frame. Platform layers and scripts push raw
// pointer events; the frame loop turns them into a snapshot with phases. Screen coordinates are the
// logical portrait screen (1080x1920), origin at the top left, y pointing down.
#include "engine/core/Math.h"

#include <deque>
#include <functional>
#include <vector>

namespace zv {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int fingerId = 0;
    Vec2 position{};
    Vec2 deltaPosition{};
    TouchPhase phase = TouchPhase::Began;
};

enum class PointerEvent { Down, Move, Up, Cancel };

class Input {
public:
    // ---- raw events from the platform or a script ----
    static void PushPointer(int fingerId, PointerEvent event, Vec2 screen);
    static void PushBackKey();
    static void Reset();

    // ---- per-frame snapshot ----
    static int TouchCount();
    // Inside a physics step this is the step's view (see Input.cpp: a Began or Ended that no step
    // has seen yet is kept for the next step).
    static Touch GetTouch(int index);
    static Vec2 MousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool BackKeyDown();

    // "Is the pointer over a UI element" is answered by the UI layer when it is present.
    static bool IsPointerOverUI(Vec2 screen);
    static void SetPointerOverUIQuery(std::function<bool(Vec2)> query);

    // Called by the frame loop.
    static void SampleFrame();
    static void AfterPhysicsSteps(int stepsRun);
    static void BeginPhysicsStep();
};

} // namespace zv
