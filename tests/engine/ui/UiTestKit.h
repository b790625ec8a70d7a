#pragma once
// A world with the UI system, a 1080x1920 screen, and helpers to build UI trees and touch them.
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zvtest {

// Counts what reaches it by name: button clicks, animation events.
class Recorder : public zv::Component {
public:
    int hits = 0;
    std::vector<std::string> notes;
    void Hit() { ++hits; }
    void Note(const std::string& s) { notes.push_back(s); }
    // What a panel's close animation ends with.
    void Deactive() {
        notes.push_back("Deactive");
        GetObject()->SetActive(false);
    }
    template <class B>
    static void Reflect(B& t) {
        t.Method("Hit", &Recorder::Hit).Method("Note", &Recorder::Note).Method("Deactive", &Recorder::Deactive);
    }
};

class UiTest : public ::testing::Test {
public:
    UiTest() {
        zv::RegisterUiTypes();
        zv::Registry::Get().Add<Recorder>("Recorder");
        zv::Canvas::SetScreenSize({1080, 1920});
        zv::Tween::KillAll();
        world = std::make_unique<zv::World>();
        world->AddSubsystem(&ui);
    }
    ~UiTest() override {
        world.reset();
        zv::Time::SetTimeScale(1);
    }

    zv::Object* MakeCanvas(const std::string& name, int sortOrder = 0) {
        zv::Object* o = world->CreateObject(name);
        o->AddComponent<zv::Canvas>()->sortOrder = sortOrder;
        return o;
    }

    // A rect child; the layout of fields happens before it joins the tree's calls.
    zv::Object* MakeRect(zv::Object* parent, const std::string& name, zv::Vec2 size, zv::Vec2 pos = {0, 0},
                         zv::Vec2 anchorMin = {0.5f, 0.5f}, zv::Vec2 anchorMax = {0.5f, 0.5f},
                         zv::Vec2 pivot = {0.5f, 0.5f}) {
        zv::Object* o = parent->AddChild(name);
        o->SetActive(false);
        auto* r = o->AddComponent<zv::UiRect>();
        r->sizeDelta = size;
        r->anchoredPosition = pos;
        r->anchorMin = anchorMin;
        r->anchorMax = anchorMax;
        r->pivot = pivot;
        o->SetActive(true);
        return o;
    }

    zv::Object* MakeImage(zv::Object* parent, const std::string& name, zv::Vec2 size, zv::Vec2 pos = {0, 0}) {
        zv::Object* o = MakeRect(parent, name, size, pos);
        o->AddComponent<zv::Image>();
        return o;
    }

    // One frame with a pointer event fed before it.
    void Pointer(zv::PointerEvent e, zv::Vec2 screen) {
        zv::Input::PushPointer(0, e, screen);
        world->Frame();
    }

    void SetStep(double seconds) { world->SetFrameClock(std::make_unique<zv::VirtualFrameClock>(seconds)); }

    zv::UiSystem ui;
    std::unique_ptr<zv::World> world;
};

// Keeps what the UI asked to draw.
class RecordingPainter : public zv::UiPainter {
public:
    struct Call {
        std::string what; // "image:<sprite>", "text:<text>"
        zv::UiQuad quad;
        zv::Color color;
    };
    std::vector<Call> calls;
    zv::Vec2 spriteSize{64, 32};

    void DrawImage(const zv::UiImageDraw& d) override { calls.push_back({"image:" + std::string(d.sprite), d.quad, d.color}); }
    void DrawRawImage(const zv::UiRawImageDraw& d) override { calls.push_back({"raw", d.quad, d.color}); }
    void DrawText(const zv::UiTextDraw& d) override {
        calls.push_back({"text:" + std::string(d.text), d.quad, d.style.color});
    }
    zv::Vec2 SpriteSize(std::string_view) override { return spriteSize; }
};

} // namespace zvtest
