#pragma once
// Runs an object to a finish point when asked (StartRun, wired in the level) and raises `action`
// once it is there.
#include "engine/core/Event.h"
#include "engine/core/Fields.h"

class LeanToPos : public zv::Component {
public:
    float speed = 0; // units per second
    zv::Ref<zv::Object> target;
    zv::Ref<zv::Object> finishP;
    zv::Event action;

    // A second call while the run is on changes nothing: one run, one action.
    void StartRun();
    bool IsRunning() const { return running_; }
    // Deactivation ends the run's sequence; a later StartRun starts afresh.
    void OnDisabled() override { running_ = false; }

    template <class B>
    static void Reflect(B& t) {
        t.Field("speed", &LeanToPos::speed)
            .Field("target", &LeanToPos::target)
            .Field("finishP", &LeanToPos::finishP)
            .Field("action", &LeanToPos::action)
            .Method("StartRun", &LeanToPos::StartRun);
    }

private:
    bool running_ = false;
    zv::Seq Run();
};
