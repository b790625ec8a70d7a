#pragma once
// The home screen as the scene has it: the Home page, and the menu controller over it on an object
// of its own that is built inactive, so its field is in place before it starts.
#include "engine/core/World.h"
#include "game/flow/Controller.h"
#include "game/screens/Home.h"

namespace zvtest {

inline Home* AddHomeWithMenu(zv::World& world) {
    Home* home = world.CreateObject("Home")->AddComponent<Home>();
    zv::Object* menu = world.CreateObject("Menu");
    menu->SetActive(false);
    menu->AddComponent<MenuController>()->home = zv::Ref<Home>(home);
    menu->SetActive(true);
    return home;
}

} // namespace zvtest
