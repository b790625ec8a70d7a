#pragma once
// A central per-frame updater for plain objects.
#include "game/flow/SingletonComponent.h"

#include <vector>

class IUpdateable {
public:
    virtual ~IUpdateable() = default;
    virtual void OnUpdate(float dt) = 0;
};

class GameLogic : public SingletonComponent<GameLogic> {
public:
    GameLogic() = default;
    void RegisterUpdateableObject(IUpdateable* obj);
    void DeregisterUpdateableObject(IUpdateable* obj);
    const std::vector<IUpdateable*>& Updateables() const { return _updateableObjects; }
    void OnFrame() override;

    template <class B>
    static void Reflect(B&) {}

private:
    std::vector<IUpdateable*> _updateableObjects;
};

// Registers itself before its first frame and logs every update.
class TestUpdate : public zv::Component, public IUpdateable {
public:
    void OnFirstFrame() override;
    void OnDestroyed() override;
    void OnUpdate(float dt) override;
    template <class B>
    static void Reflect(B&) {}
};

// No fields, no behaviour.
class TestSuite : public zv::Component {
public:
    template <class B>
    static void Reflect(B&) {}
};
