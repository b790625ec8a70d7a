/*
 * Gives the engine tests their shared parts: a component that records its calls, one that only
 * counts, and a fixture that prepares a world for them. The journal belongs to the process and not
 * to a world, so entries stay until the next fixture is built.
 */
#pragma once
// Test components that write what happens to them into a shared journal.
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"

#include <string>
#include <vector>

namespace zvtest {

inline std::vector<std::string>& Journal() {
    // Inline with a local static, so all the test sources linked together share this one list,
    // made on first use.
    static std::vector<std::string> j;
    return j;
}

class Probe : public zv::Component {
public:
    // Read at each note, so a change affects later entries only.
    std::string label = "p";
    int hits = 0;
    float speed = 1;
    zv::Ref<zv::Object> target;
    zv::Ref<Probe> buddy;
    std::vector<zv::Ref<zv::Object>> points;
    zv::Event onHit;

    void Note(const std::string& what) { Journal().push_back(label + ":" + what); }
    void OnCreated() override { Note("created"); }
    void OnEnabled() override { Note("enabled"); }
    void OnFirstFrame() override { Note("first"); }
    void OnPhysicsStep() override { Note("step"); }
    void OnFrame() override { Note("frame"); }
    void OnDisabled() override { Note("disabled"); }
    void OnDestroyed() override { Note("destroyed"); }
    void Hit() { ++hits; Note("hit"); }
    void HitWith(int n) { hits += n; Note("hit" + std::to_string(n)); }

    template <class B>
    static void Reflect(B& t) {
        // These names are the keys scene files use: "label": "b" in a component's JSON fills
        // label. Renaming one breaks such data.
        t.Field("label", &Probe::label)
            .Field("hits", &Probe::hits)
            .Field("speed", &Probe::speed)
            .Field("target", &Probe::target)
            .Field("buddy", &Probe::buddy)
            .Field("points", &Probe::points)
            .Field("onHit", &Probe::onHit)
            .Method("Hit", &Probe::Hit)
            .Method("HitWith", &Probe::HitWith);
    }
};

// Quiet: no per-step calls, only the ones that matter for sequence tests.
class Quiet : public zv::Component {
public:
    int value = 0;
    void Bump() { ++value; }
    template <class B>
    static void Reflect(B& t) {
        t.Field("value", &Quiet::value).Method("Bump", &Quiet::Bump);
    }
};

inline void RegisterTestTypes() {
    // The name is what a scene file gives as "component". This runs for every fixture, so the same
    // names are added repeatedly.
    zv::Registry::Get().Add<Probe>("Probe");
    zv::Registry::Get().Add<Quiet>("Quiet");
}

// A fresh world per test with the test types registered and an empty journal.
struct WorldFixture {
    WorldFixture() {
        RegisterTestTypes();
        Journal().clear();
        world = std::make_unique<zv::World>();
    }
    std::unique_ptr<zv::World> world;
};

} // namespace zvtest
