// Best-fit labels measured with the real fonts: a translation longer than the box shrinks until it
// fits, a short one keeps its size, the minimum holds, and words stay whole.
#include "UiTestKit.h"

#include "engine/render/RenderDevice.h"
#include "engine/ui/RenderUiPainter.h"

using namespace zv;
using namespace zvtest;

namespace {

// Sets up a headless device with the project's own fonts, so text is measured as it would be
// drawn. EXPECT is used in the constructor because ASSERT needs a function returning void.
class BestFit : public UiTest {
public:
    BestFit() {
        dev = RenderDevice::CreateHeadless(1080, 1920);
        EXPECT_TRUE(dev);
        EXPECT_TRUE(dev->Fonts().LoadFile(std::string(ZAVUZ_SOURCE_DIR) + "/assets/fonts/fonts.json"));
        painter = std::make_unique<RenderUiPainter>(*dev, std::string(ZAVUZ_SOURCE_DIR) + "/assets");
        canvas = MakeCanvas("Canvas");
    }

    // Makes a best-fit label with a minimum of 20. The counter gives each object its own name.
    Label* MakeLabel(Vec2 box, const std::string& text, float size, bool wrap = true) {
        Object* o = MakeRect(canvas, "Label" + std::to_string(++labels), box);
        auto* l = o->AddComponent<Label>();
        l->text = text;
        l->font = "DejaVuSans-Bold";
        l->fontSize = size;
        l->wrap = wrap;
        l->bestFit = true;
        l->minFontSize = 20;
        return l;
    }
    // Measures with the label's own style but another size, leaving the label unchanged. A wrap
    // width of 0 measures the text on one line.
    Vec2 Measure(const Label& l, const std::string& text, float size, float wrapWidth) {
        UiTextDraw d;
        d.text = text;
        d.style = l.Style();
        d.style.size = size;
        return painter->MeasureText(d, wrapWidth);
    }
    // Size tags inside the text are scaled by the same factor as the font: at 32 for a 64 label, a
    // tag of 40 counts as 20. Half a unit of slack absorbs rounding in the measured text.
    bool Fits(const Label& l, Vec2 box, float size) {
        Vec2 m = Measure(l, Label::ScaleSizeTags(l.text, size / l.fontSize), size, box.x);
        return m.x <= box.x + 0.5f && m.y <= box.y + 0.5f;
    }

    // The painter is built on the device, so it is declared after it and destroyed before it.
    std::unique_ptr<RenderDevice> dev;
    std::unique_ptr<RenderUiPainter> painter;
    Object* canvas = nullptr;
    int labels = 0;
};

TEST_F(BestFit, ALongTextShrinksToTheLargestSizeThatFitsAndAShortOneKeepsItsSize) {
    struct Case {
        const char* what;
        Vec2 box;
        const char* text;
        bool wrap;
        bool shrinks;
    } cases[] = {
        {"German on two lines", {420, 140}, "Noch keine Bewertung? Bewerte uns jetzt bitte", true, true},
        {"Russian on one line", {300, 80}, "НАСТРОЙКИ ИГРЫ", false, true},
        {"Japanese, breaking between characters", {300, 140}, "新しいレベルは毎週追加されます。お楽しみに", true, true},
        {"short English", {420, 140}, "OK", true, false},
        {"short with an absolute size tag", {420, 140}, "<size=40>Lives</size>", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Label* l = MakeLabel(c.box, c.text, 64, c.wrap);
        // Without loaded fonts the width could be 0, and then any size would seem to fit.
        ASSERT_TRUE(Measure(*l, c.text, 64, c.box.x).x > 0) << "the fonts measure";
        float got = l->FittedFontSize(*painter, c.box);
        if (!c.shrinks) {
            EXPECT_EQ(got, 64);
            continue;
        }
        EXPECT_LT(got, 64);
        EXPECT_GE(got, 20);
        EXPECT_FALSE(Fits(*l, c.box, 64)) << "the full size overflows";
        EXPECT_TRUE(Fits(*l, c.box, got)) << "fits at " << got;
        // Together with the check above this pins the result from both sides: one size larger must
        // overflow, so a result that is merely small enough fails.
        EXPECT_FALSE(Fits(*l, c.box, got + 1)) << "the largest whole size that fits";
    }
}

TEST_F(BestFit, TheMinimumHoldsEvenWhenTheTextStillOverflows) {
    Vec2 box{200, 60};
    Label* l = MakeLabel(box, "Herzlichen Glückwunsch! Du hast das Level geschafft und eine Belohnung bekommen", 60);
    // Raises the helper's minimum of 20, so the fitting has to stop while the text is still too
    // big.
    l->minFontSize = 30;
    EXPECT_EQ(l->FittedFontSize(*painter, box), 30);
    EXPECT_FALSE(Fits(*l, box, 30)) << "it overflows at the minimum rather than going below it";
    l->minFontSize = 90; // a minimum above the size is the size
    EXPECT_EQ(l->FittedFontSize(*painter, box), 60);
}

TEST_F(BestFit, AWrappingLabelShrinksUntilItsLongestWordFitsWhole) {
    // Tall enough for many lines: only the one long word asks for a smaller size.
    Vec2 box{300, 600};
    Label* l = MakeLabel(box, "Die Spieleinstellungen", 80);
    float got = l->FittedFontSize(*painter, box);
    EXPECT_LT(got, 80);
    // The word is measured alone and unwrapped. Checking the whole label's height would prove
    // nothing, since a word broken over two lines also fits in a box this tall.
    EXPECT_LE(Measure(*l, "Spieleinstellungen", got, 0).x, box.x + 0.5f) << "the word is never cut at " << got;
}

// 34 at half size gives 17. A percentage already follows the font size, so scaling it too would
// shrink that text twice; a value that is not a number passes through untouched.
TEST_F(BestFit, AbsoluteSizeTagsShrinkWithTheTextAndPercentOnesAreLeftAlone) {
    EXPECT_EQ(Label::ScaleSizeTags("<size=34>Lives</size> 5", 0.5f), "<size=17>Lives</size> 5");
    EXPECT_EQ(Label::ScaleSizeTags("<size=80%>a</size><size=x>b", 0.5f), "<size=80%>a</size><size=x>b");
    EXPECT_EQ(Label::ScaleSizeTags("<size=30>", 1), "<size=30>");
}

// First draws with the measuring painter and compares the size used with a direct call, then draws
// with one that cannot measure and expects the full size of 64.
TEST_F(BestFit, PaintDrawsAtTheFittedSizeAndAPainterThatCannotMeasureLeavesTheSize) {
    Label* l = MakeLabel({300, 80}, "НАСТРОЙКИ ИГРЫ", 64, false);
    UiPainter::SetActive(painter.get());
    dev->BeginFrame(Color::Black());
    world->Frame();
    // The active painter is a global pointer, so it is cleared before the painter it points to
    // goes away; the same holds for the local one below.
    UiPainter::SetActive(nullptr);
    float fitted = l->FittedFontSize(*painter, {300, 80});
    EXPECT_LT(fitted, 64);
    EXPECT_EQ(l->DrawnFontSize(), fitted);

    RecordingPainter blind; // measures nothing
    UiPainter::SetActive(&blind);
    l->text = "НАСТРОЙКИ ИГРЫ И ЗВУКА"; // a new text: measured again
    world->Frame();
    UiPainter::SetActive(nullptr);
    EXPECT_EQ(l->DrawnFontSize(), 64);
    // Stops here on a wrong count, because the next line reads the first call.
    ASSERT_EQ(blind.calls.size(), 1u);
    EXPECT_EQ(blind.calls[0].what, "text:НАСТРОЙКИ ИГРЫ И ЗВУКА");
}

} // namespace
