// UI costs per frame: a ray cast into a screen of 300 elements; a whole frame of that screen
// (layout, 60 animators, 100 tweens, painting to a painter that only counts); 100 animators alone;
// a best-fit label with the real fonts, when its text is new and when nothing changed.
#include "engine/core/World.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RenderUiPainter.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"

#include <benchmark/benchmark.h>

using namespace zv;

namespace {

class CountingPainter : public UiPainter {
public:
    int draws = 0;
    void DrawImage(const UiImageDraw&) override { ++draws; }
    void DrawRawImage(const UiRawImageDraw&) override { ++draws; }
    void DrawText(const UiTextDraw&) override { ++draws; }
    Vec2 SpriteSize(std::string_view) override { return {64, 64}; }
};

AnimatorControllerRef Pulse() {
    std::string error;
    return AnimatorController::Parse(Json::parse(R"({"states": [{"name": "Pulse", "clip": {"length": 1, "loop": true,
        "curves": [{"property": "scale", "keys": [[0, [1, 1]], [0.5, [1.2, 1.2]], [1, [1, 1]]]},
                   {"property": "alpha", "keys": [[0, 1], [0.5, 0.5], [1, 1]]},
                   {"property": "rotation", "keys": [[0, 0], [1, 360]]}],
        "events": [{"time": 0.5, "method": "SetFillAmount", "arg": 0.5}]}}]})"),
                                     "bench", &error);
}

// 10 panels of 10 buttons, each with an icon and a label: 300 elements below one canvas.
struct Screen {
    UiSystem ui;
    std::unique_ptr<World> world;
    std::vector<Object*> buttons;

    explicit Screen(int animators) {
        RegisterUiTypes();
        world = std::make_unique<World>();
        world->AddSubsystem(&ui);
        Object* canvas = world->CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        AnimatorControllerRef pulse = Pulse();
        for (int p = 0; p < 10; ++p) {
            Object* panel = canvas->AddChild("Panel");
            auto* pr = panel->AddComponent<UiRect>();
            pr->anchorMin = {0, 0.1f * p};
            pr->anchorMax = {1, 0.1f * (p + 1)};
            pr->sizeDelta = {0, 0};
            panel->AddComponent<Image>();
            for (int b = 0; b < 10; ++b) {
                Object* btn = panel->AddChild("Button");
                btn->AddComponent<UiRect>()->anchoredPosition = {-450.0f + 100 * b, 0};
                btn->AddComponent<Image>()->sprite = "button";
                btn->AddComponent<Button>();
                Object* icon = btn->AddChild("Icon");
                icon->AddComponent<UiRect>()->sizeDelta = {40, 40};
                icon->AddComponent<Image>()->sprite = "icon";
                Object* label = btn->AddChild("Label");
                auto* lr = label->AddComponent<UiRect>();
                lr->anchorMin = {0, 0};
                lr->anchorMax = {1, 0.3f};
                lr->sizeDelta = {0, 0};
                label->AddComponent<Label>()->text = "120";
                if (int(buttons.size()) < animators) btn->AddComponent<Animator>()->SetController(pulse);
                buttons.push_back(btn);
            }
        }
        world->Frame();
    }
};

void BM_UiRaycast(benchmark::State& state) {
    Screen s(0);
    Vec2 point{590, 864}; // on a button of the middle panel
    size_t hits = 0;
    for (auto _ : state) {
        auto h = UiRaycaster::RaycastAll(point);
        hits = h.size();
        benchmark::DoNotOptimize(h.data());
    }
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_UiRaycast);

void BM_UiFrame(benchmark::State& state) {
    Screen s(60);
    CountingPainter painter;
    UiPainter::SetActive(&painter);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 100; ++i)
            Tween::Move(s.buttons[size_t(i)], {float(i), float(i), 0}, 0.5f).SetEase(Ease::OutBack);
        painter.draws = 0;
        state.ResumeTiming();
        s.world->Frame();
    }
    state.counters["draws"] = double(painter.draws);
    UiPainter::SetActive(nullptr);
    Tween::KillAll();
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);

void BM_Animators(benchmark::State& state) {
    Screen s(100);
    for (auto _ : state) Animator::UpdateAll(1.0f / 60, 1.0f / 60);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_Animators)->Unit(benchmark::kMicrosecond);

// A German sentence in a 420x140 box at 64 px: it has to shrink. "new" gives it a text never laid out
// before each time (what a language switch or a changing counter costs); "settled" asks again with
// nothing changed (what every later frame costs); "one layout" is a single new measure, the unit;
// "fits" is a new short text that keeps its size (a count-up: one unwrapped layout).
struct FitBench {
    std::unique_ptr<RenderDevice> dev = RenderDevice::CreateHeadless(1080, 1920);
    std::unique_ptr<RenderUiPainter> painter;
    Label label;
    FitBench() {
        dev->Fonts().LoadFile(std::string(ZAVUZ_SOURCE_DIR) + "/assets/fonts/fonts.json");
        painter = std::make_unique<RenderUiPainter>(*dev, std::string(ZAVUZ_SOURCE_DIR) + "/assets");
        label.font = "DejaVuSans-Bold";
        label.fontSize = 64;
        label.bestFit = true;
    }
    static std::string Text(int64_t n) { return "Noch keine Bewertung? Bewerte uns jetzt bitte " + std::to_string(n); }
};

void BM_BestFit(benchmark::State& state) {
    FitBench b;
    const int mode = int(state.range(0)); // 0 new, 1 settled, 2 one layout, 3 a new text that fits
    int64_t n = 0;
    b.label.text = FitBench::Text(n);
    float size = b.label.FittedFontSize(*b.painter, {420, 140});
    for (auto _ : state) {
        if (mode == 1) {
            size = b.label.FittedFontSize(*b.painter, {420, 140});
        } else if (mode == 0 || mode == 3) {
            b.label.text = mode == 0 ? FitBench::Text(++n) : "IQ: " + std::to_string(++n);
            size = b.label.FittedFontSize(*b.painter, {420, 140});
        } else {
            UiTextDraw d;
            std::string t = FitBench::Text(++n);
            d.text = t;
            d.style = b.label.Style();
            d.style.wrap = true;
            benchmark::DoNotOptimize(b.painter->MeasureText(d, 420));
        }
        if ((n & 255) == 0) b.dev->Texts().NextFrame(); // the cache drops what nobody drew
        benchmark::DoNotOptimize(size);
    }
    state.counters["size"] = size;
}
BENCHMARK(BM_BestFit)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->ArgNames({"new0_settled1_layout2_fits3"})->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
