// Layout of real fonts through SDL_ttf and HarfBuzz: direction, shaping, wrapping, fallbacks.
#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/text/Unicode.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

class TextLayoutTest : public testing::Test {
protected:
    void SetUp() override {
        dev = RenderDevice::CreateHeadless(64, 64); // for SDL_ttf; nothing is drawn
        // A failed assertion here makes gtest skip the test body, so the tests use dev without
        // checking it.
        ASSERT_TRUE(dev);
        ASSERT_TRUE(dev->Fonts().LoadFile(std::string(ZAVUZ_SOURCE_DIR) + "/assets/fonts/fonts.json"));
    }
    // Returns a reference into what dev->Texts() holds, not a copy, so it must not outlive dev.
    // BoldUsesTheBoldFace also keeps pieces from one call while making others, which needs earlier
    // blocks to stay in place.
    const TextBlock& Layout(std::string_view text, const TextStyle& style, float wrap = 0) {
        return dev->Texts().Layout(text, style, wrap, {}).block;
    }
    // Sets only the font, so widths are taken at the default size and can be compared with each
    // other.
    float Width(std::string_view text, const std::string& font) {
        TextStyle s;
        s.font = font;
        return dev->MeasureText(text, s).x;
    }
    // Matches within one piece: text split over two pieces is not found and gives null. The first
    // match wins, and the pointer aims into b.
    const TextPiece* Find(const TextBlock& b, std::string_view text) {
        for (const TextPiece& p : b.pieces)
            if (p.text.find(text) != std::string::npos) return &p;
        return nullptr;
    }
    std::unique_ptr<RenderDevice> dev;
};

TEST_F(TextLayoutTest, ArabicLineRunsRightToLeftWithNumbersAndLatinInOrder) {
    TextStyle style;
    style.font = "NotoSansArabic";
    // "Level 12 Zavuz": the Arabic word reads first, so it is the rightmost piece.
    const TextBlock& b = Layout("المستوى 12 Zavuz", style);
    ASSERT_EQ(b.lines.size(), 1u);
    EXPECT_TRUE(b.lines[0].rtl);
    const TextPiece *arabic = Find(b, "المستوى"), *number = Find(b, "12"), *latin = Find(b, "Zavuz");
    ASSERT_TRUE(arabic && number && latin);
    EXPECT_TRUE(arabic->rtl);
    EXPECT_FALSE(number->rtl);
    EXPECT_EQ(arabic->script, Script::Arabic);
    EXPECT_GT(arabic->box.x, number->box.x);
    EXPECT_GT(number->box.x, latin->box.x);
    // The Arabic font has no Latin letters; they come from the fallback list.
    EXPECT_NE(latin->font, arabic->font);

    // In a left-to-right line the same Arabic word sits after the Latin one.
    const TextBlock& ltr = Layout("Zavuz المستوى", style);
    // The style is the same as before, so the direction comes from the text, which now begins with
    // a Latin word.
    EXPECT_FALSE(ltr.lines[0].rtl);
    EXPECT_LT(Find(ltr, "Zavuz")->box.x, Find(ltr, "المستوى")->box.x);
}

TEST_F(TextLayoutTest, ClockTimesStayOnePieceInsideArabic) {
    TextStyle style;
    style.font = "NotoSansArabic";
    const TextBlock& b = Layout("الساعة 10:30", style);
    // Find looks inside single pieces, so a split at the colon would make this null.
    const TextPiece* time = Find(b, "10:30");
    ASSERT_TRUE(time);
    EXPECT_FALSE(time->rtl);
}

TEST_F(TextLayoutTest, ComplexScriptsAreShaped) {
    // Joined Arabic letters are narrower than the same letters standing alone, and a Devanagari
    // conjunct is narrower than its parts; neither holds without shaping.
    float joined = Width("ببب", "NotoSansArabic");
    // One letter is measured by itself, so it takes its isolated form. The 0.8 and 0.9 factors ask
    // for a clear gap, not a rounding difference.
    float alone = 3 * Width("ب", "NotoSansArabic");
    EXPECT_LT(joined, alone * 0.8f);
    float conjunct = Width("क्ष", "NotoSansDevanagari");
    float parts = Width("क", "NotoSansDevanagari") + Width("्", "NotoSansDevanagari") + Width("ष", "NotoSansDevanagari");
    EXPECT_LT(conjunct, parts * 0.9f);
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndBetweenCjkCharacters) {
    TextStyle style;
    style.size = 40;
    style.wrap = true;
    struct Case {
        const char* name;
        const char* font;
        const char* text;
        float wrap;
        size_t minLines;
    };
    // Only the Latin sentence has spaces. The long word must still be broken to fit 200, and the
    // Japanese and Thai must break without any space to go by.
    const Case cases[] = {
        {"latin", "DejaVuSans", "Grab the cake and bring it home before the dog wakes up", 300, 3},
        {"japanese", "NotoSansCJKjp", "ケーキをつかんで家に持って帰ろう", 200, 3},
        {"oneLongWord", "DejaVuSans", "Supercalifragilisticexpialidocious", 200, 2},
        {"thai", "NotoSansThai", "คว้าเค้กแล้วพากลับบ้านก่อนที่สุนัขจะตื่น", 200, 2},
    };
    for (const Case& c : cases) {
        style.font = c.font;
        const TextBlock& b = Layout(c.text, style, c.wrap);
        EXPECT_GE(b.lines.size(), c.minLines) << c.name;
        for (const TextLine& l : b.lines) EXPECT_LE(l.width, c.wrap + 1) << c.name;
        // Nothing is lost: the pieces hold every non-space character.
        std::string all;
        for (const TextPiece& p : b.pieces) all += p.text;
        // Line breaks may drop spaces, so both sides are compared without them. Skipping them byte
        // by byte works in UTF-8, where a multi-byte character never contains the space byte.
        std::string want;
        for (const char* s = c.text; *s; ++s)
            if (*s != ' ') want += *s;
        std::erase(all, ' ');
        EXPECT_EQ(all, want) << c.name;
    }
}

TEST_F(TextLayoutTest, JapaneseLinesNeverStartWithClosingPunctuationOrEndWithAnOpeningBracket) {
    TextStyle style;
    style.font = "NotoSansCJKjp";
    style.size = 40;
    style.wrap = true;
    const char* text = "新しいステージを準備中！次のアップデートを「お楽しみ」に。ちょっと待ってね、すぐだよ。";
    int wrappedAtAll = 0;
    // Every width from a few characters to the whole text: wherever the lines fall, the rules hold.
    for (float wrap = 120; wrap <= 900; wrap += 10) {
        const TextBlock& b = Layout(text, style, wrap);
        // Adds one for each width that wraps. The loop tries 79 widths, 120 to 900 in steps of 10,
        // so the later check for more than 40 means over half; without it the rules could pass on
        // unbroken lines.
        wrappedAtAll += b.lines.size() > 1;
        for (size_t li = 0; li < b.lines.size(); ++li) {
            const TextLine& l = b.lines[li];
            std::string line;
            for (int k = 0; k < l.pieceCount; ++k) line += b.pieces[size_t(l.firstPiece + k)].text;
            auto cps = Unicode::Decode(line);
            ASSERT_FALSE(cps.empty());
            // The first line's start and the last line's end are set by the text, not by a break,
            // so both are exempt.
            if (li > 0) {
                EXPECT_FALSE(Unicode::NoLineStart(cps.front().value)) << "width " << wrap << ": " << line;
            }
            if (li + 1 < b.lines.size()) {
                EXPECT_FALSE(Unicode::NoLineEnd(cps.back().value)) << "width " << wrap << ": " << line;
            }
        }
    }
    EXPECT_GT(wrappedAtAll, 40) << "the text wrapped at most widths";
    // Checks the two predicates themselves; were they false for everything, the loop above would
    // pass wherever the lines broke.
    EXPECT_TRUE(Unicode::NoLineStart(U'。') && Unicode::NoLineStart(U'ー') && Unicode::NoLineStart(U'っ'));
    EXPECT_TRUE(Unicode::NoLineEnd(U'「') && !Unicode::NoLineEnd(U'あ') && !Unicode::NoLineStart(U'あ'));
}

TEST_F(TextLayoutTest, LinesAlignInsideTheWidestOne) {
    TextStyle style;
    for (HAlign align : {HAlign::Left, HAlign::Center, HAlign::Right}) {
        style.hAlign = align;
        const TextBlock& b = Layout("a much longer first line\nshort", style);
        ASSERT_EQ(b.lines.size(), 2u);
        const TextPiece& shortLine = b.pieces.back();
        float slack = b.size.x - shortLine.box.w;
        float expected = align == HAlign::Left ? 0 : align == HAlign::Right ? slack : slack / 2;
        EXPECT_NEAR(shortLine.box.x, expected, 1) << int(align);
        EXPECT_GT(b.lines[1].top, b.lines[0].top);
    }
    EXPECT_EQ(Layout("one\n\nthree", style).lines.size(), 3u); // an empty line keeps its height
}

TEST_F(TextLayoutTest, UnknownFontFallsBackToTheDefaultWithOneWarning) {
    std::vector<std::string> warnings;
    int hook = Log::AddHook([&](LogLevel l, std::string_view m) {
        if (l == LogLevel::Warning) warnings.emplace_back(m);
    });
    TextStyle style;
    style.font = "NoSuchFont";
    Vec2 a = dev->MeasureText("Hello", style);
    // A second size of the same missing font must not warn again: the one warning is per name, not
    // per size.
    style.size = 30;
    dev->MeasureText("Hello again", style);
    // The hook captures warnings by reference, so it has to go before that vector does.
    Log::RemoveHook(hook);
    EXPECT_GT(a.x, 0);
    EXPECT_NEAR(a.x, Width("Hello", "DejaVuSans"), 0.5f);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("NoSuchFont"), std::string::npos);
}

TEST_F(TextLayoutTest, BoldUsesTheBoldFace) {
    TextStyle style;
    const TextBlock& b = Layout("plain <b>bold</b>", style);
    const TextPiece *plain = Find(b, "plain"), *bold = Find(b, "bold");
    ASSERT_TRUE(plain && bold);
    EXPECT_NE(plain->font, bold->font);
    EXPECT_EQ(bold->font, dev->Fonts().Get("DejaVuSans-Bold", 48, false));
    // A bold style sets the whole text in it, and is laid out apart from the plain one.
    TextStyle heavy;
    heavy.bold = true;
    const TextBlock& all = Layout("plain", heavy);
    ASSERT_TRUE(Find(all, "plain"));
    EXPECT_EQ(Find(all, "plain")->font, bold->font);
    // Both layouts use the same string, so a lookup that ignored boldness would hand back the
    // heavy block here.
    EXPECT_NE(Find(Layout("plain", style), "plain")->font, bold->font);
}

} // namespace
} // namespace zv
