#include "game/flow/GameLogic.h"

#include <algorithm>

void GameLogic::RegisterUpdateableObject(IUpdateable* obj) {
    if (std::find(_updateableObjects.begin(), _updateableObjects.end(), obj) == _updateableObjects.end())
        _updateableObjects.push_back(obj);
}

void GameLogic::DeregisterUpdateableObject(IUpdateable* obj) {
    auto it = std::find(_updateableObjects.begin(), _updateableObjects.end(), obj);
    if (it != _updateableObjects.end()) _updateableObjects.erase(it);
}

void GameLogic::OnFrame() {
    float dt = zv::Time::DeltaTime();
    // The length is read again before each call: objects added during the pass update in it too.
    for (size_t i = 0; i < _updateableObjects.size(); ++i) _updateableObjects[i]->OnUpdate(dt);
}

void TestUpdate::OnFirstFrame() { GameLogic::Instance()->RegisterUpdateableObject(this); }

void TestUpdate::OnDestroyed() {
    // At shutdown the updater may already be gone; don't create one just to leave it.
    if (auto* logic = GameLogic::InstanceIfAlive()) logic->DeregisterUpdateableObject(this);
}

void TestUpdate::OnUpdate(float) { MyDebug::Log("ecececec"); }
