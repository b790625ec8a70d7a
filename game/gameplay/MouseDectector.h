#pragma once
// Every frame the primary pointer goes down, looks along the view axis at the pointer's world
// point for a collider on _layerMask, names it in the log and tells its TouchListener.
#include "engine/core/Fields.h"

class MouseDectector : public zv::Component {
public:
    int _layerMask = -1; // bit per layer

    void OnFrame() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("_layerMask", &MouseDectector::_layerMask);
    }
};
