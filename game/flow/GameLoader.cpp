#include "game/flow/GameLoader.h"

#include "engine/core/Scene.h"
#include "game/flow/LaunchOptions.h"
#include "game/flow/MyDebug.h"

void GameLoader::OnFirstFrame() {
    StartSequence(Load());
    StartSequence(Interface());
}

void GameLoader::LoadScene() { StartSequence(Load()); }

zv::Seq GameLoader::Interface() {
    static const char* frames[] = {"LOADING", "LOADING.", "LOADING..", "LOADING...", "LOADING..", "LOADING."};
    for (;;) {
        if (!Enabled()) co_return;
        for (const char* f : frames) {
            if (text) text->SetText(f);
            co_await zv::Wait(0.15f);
        }
    }
}

zv::Seq GameLoader::Load() {
    co_await zv::Wait(0.1f);
    auto load = GetWorld().Scenes().LoadAsync(1);
    load->allowSceneActivation = false;
    float timer = 0;
    SetFill(0);
    while (load->Progress() < 0.9f && !load->Failed()) {
        SetFill(load->Progress());
        timer += zv::Time::DeltaTime();
        co_await zv::NextFrame();
    }
    if (load->Failed()) {
        // Nothing to play without the game scene: say so and end the run with a failure.
        MyDebug::LogError("the game scene could not be loaded: " + load->Error());
        LaunchOptions::Current().exitStatus = 1;
        GetWorld().RequestQuit();
        co_return;
    }
    // The bar drops to 0.45 and climbs evenly to 1, so the screen lasts about two seconds in all.
    float t = 2.0f - timer;
    timer = 0;
    while (timer < t) {
        SetFill(0.45f + 0.55f * timer / t);
        timer += zv::Time::DeltaTime();
        co_await zv::NextFrame();
    }
    SetFill(1);
    co_await zv::Wait(0.3f);
    load->allowSceneActivation = true;
}
