#pragma once
// The pointing hand of a tutorial overlay: hidden until a level event places and shows it.
#include "engine/core/Fields.h"

class HandTut : public zv::Component {
public:
    // The last one that started.
    static HandTut* Instance() { return instance_.Get(); }

    void OnFirstFrame() override;
    void SetUp(zv::Vec3 pos);
    void Hide();

    template <class B>
    static void Reflect(B& t) {
        t.Method("SetUp", &HandTut::SetUp).Method("Hide", &HandTut::Hide);
    }

private:
    static inline zv::Ref<HandTut> instance_;
};
