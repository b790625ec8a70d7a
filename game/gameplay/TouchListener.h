#pragma once
// Answers a MouseDectector's probe; for now it only says it was touched.
#include "engine/core/Fields.h"
#include "game/flow/MyDebug.h"

class TouchListener : public zv::Component {
public:
    void OnMouseDown() { MyDebug::Log("HOHOHO"); }

    template <class B>
    static void Reflect(B& t) {
        t.Method("OnMouseDown", &TouchListener::OnMouseDown);
    }
};
