/*
 * Runs frames with a recording painter made active and checks what was drawn, in which order,
 * where and in what colour. A test builds objects with the kit, sets fields on their components
 * and calls Redraw; Drawn and Find then read that frame's calls. Elements are placed in canvas
 * units with y up from the centre, while the expected corners are screen pixels with y down.
 */
#include "UiTestKit.h"

using namespace zv;
using namespace zvtest;

namespace {

class Paint : public UiTest {
public:
    Paint() { UiPainter::SetActive(&painter); }
    // The recorder is a member and dies before the UiTest base is torn down, so the active pointer
    // is cleared first.
    ~Paint() override { UiPainter::SetActive(nullptr); }

    std::vector<std::string> Drawn() {
        std::vector<std::string> out;
        for (auto& c : painter.calls) out.push_back(c.what);
        return out;
    }
    // Gives the first match, or null if nothing of that name was drawn. The pointer leads into the
    // recorder's list, which Redraw clears, so a test has to call Find again after a redraw.
    const RecordingPainter::Call* Find(const std::string& what) {
        for (auto& c : painter.calls)
            if (c.what == what) return &c;
        return nullptr;
    }
    void Redraw() {
        painter.calls.clear();
        world->Frame();
    }

    RecordingPainter painter;
};

void ExpectPoint(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

TEST_F(Paint, CanvasesInSortOrderParentsBeforeChildren) {
    // The canvas with the higher order is made first, so going by creation order would put the
    // popup at the front.
    Object* over = MakeCanvas("Over", 5);
    MakeImage(over, "Popup", {10, 10})->GetComponent<Image>()->sprite = "popup";
    Object* under = MakeCanvas("Under", 0);
    Object* panel = MakeImage(under, "Panel", {10, 10});
    panel->GetComponent<Image>()->sprite = "panel";
    MakeImage(panel, "Icon", {10, 10})->GetComponent<Image>()->sprite = "icon";
    MakeImage(under, "Hidden", {10, 10})->SetActive(false);
    Redraw();
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"image:panel", "image:icon", "image:popup"}));
}

TEST_F(Paint, QuadsAreScreenPixelsAndFollowRotation) {
    Object* canvas = MakeCanvas("Canvas");
    Object* img = MakeImage(canvas, "Bar", {200, 100}, {100, 50});
    img->GetComponent<Image>()->sprite = "bar";
    Redraw();
    const auto* c = Find("image:bar");
    ASSERT_TRUE(c);
    // The centre is (540 + 100, 960 - 50) = (640, 910); taking off half of 200x100 gives (540,
    // 860).
    ExpectPoint(c->quad.topLeft, {540, 860}, "top-left");
    ExpectPoint(c->quad.topRight, {740, 860}, "top-right");
    ExpectPoint(c->quad.bottomLeft, {540, 960}, "bottom-left");
    ExpectPoint(c->quad.size, {200, 100}, "size in canvas pixels");

    img->SetLocalRotation(90); // counter-clockwise in the y-up canvas
    Redraw();
    c = Find("image:bar");
    ExpectPoint(c->quad.Center(), {640, 910}, "turns about its pivot");
    // From the pivot the corner was 100 left and 50 up; the quarter turn makes that 50 left and
    // 100 down.
    ExpectPoint(c->quad.topLeft, {590, 1010}, "top-left after a quarter turn");

    Canvas::SetScreenSize({540, 960}); // half the reference: everything at half size
    img->SetLocalRotation(0);
    Redraw();
    c = Find("image:bar");
    // At scale 0.5 the centre is (320, 455) and half the size is (50, 25).
    ExpectPoint(c->quad.topLeft, {270, 430}, "scaled top-left");
    ExpectPoint(c->quad.size, {200, 100}, "same canvas size");
}

TEST_F(Paint, GroupsTintsAndColourMultiply) {
    Object* canvas = MakeCanvas("Canvas");
    Object* outer = MakeRect(canvas, "Outer", {500, 500});
    outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Object* inner = MakeImage(outer, "Inner", {100, 100});
    inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* img = inner->GetComponent<Image>();
    img->sprite = "inner";
    img->color = {1, 0.5f, 1, 0.8f};
    img->SetTint({0.5f, 1, 1, 1});
    Object* gone = MakeImage(canvas, "Gone", {10, 10});
    gone->GetComponent<Image>()->sprite = "gone";
    gone->AddComponent<CanvasGroup>()->alpha = 0;
    Redraw();
    EXPECT_EQ(Drawn(), std::vector<std::string>{"image:inner"}) << "nothing is drawn at alpha 0";
    const auto* c = Find("image:inner");
    // Colour times tint gives 0.5 for red and for green; alpha also takes both nested groups, 0.8
    // * 0.5 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(c->color.r, 0.5f);
    EXPECT_FLOAT_EQ(c->color.g, 0.5f);
    EXPECT_FLOAT_EQ(c->color.a, 0.8f * 0.25f);
}

TEST_F(Paint, NativeSizeAndPreservedAspectUseTheSpriteSize) {
    Object* canvas = MakeCanvas("Canvas");
    Object* o = MakeImage(canvas, "Hint", {100, 100});
    auto* img = o->GetComponent<Image>();
    img->sprite = "wide";
    img->preserveAspect = true; // the painter's sprites are 64x32
    Redraw();
    const auto* c = Find("image:wide");
    // A 2:1 sprite in a 100x100 rect is limited by the width, so the height drops to 50 and the
    // top edge sits at 960 - 25.
    ExpectPoint(c->quad.size, {100, 50}, "fitted");
    ExpectPoint(c->quad.topLeft, {490, 935}, "centred on the pivot");

    img->overrideSprite = "override";
    img->SetNativeSize();
    EXPECT_EQ(o->GetComponent<UiRect>()->sizeDelta, Vec2(64, 32));
    Redraw();
    EXPECT_EQ(Drawn(), std::vector<std::string>{"image:override"}) << "the override is shown instead";
}

TEST_F(Paint, LabelsDrawTheirTextInTheirRect) {
    Object* canvas = MakeCanvas("Canvas");
    Object* o = MakeRect(canvas, "Title", {400, 80});
    auto* label = o->AddComponent<Label>();
    label->text = "<sprite=0> 120";
    label->color = {1, 1, 0, 1};
    Redraw();
    const auto* c = Find("text:<sprite=0> 120");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->color, Color(1, 1, 0, 1));
    ExpectPoint(c->quad.topLeft, {340, 920}, "label box");
    label->text.clear();
    Redraw();
    EXPECT_TRUE(Drawn().empty());
}

} // namespace
