/*
 * Checks how marked-up text is cut into spans and how hex colours are read. Each table input is
 * parsed with one base colour and size, and the result is compared whole with spans built by two
 * helpers. The helpers default to those same base values, so an expected list spells out just what
 * a tag changes. Input that isn't a valid tag must survive as typed.
 */
#include "engine/render/text/RichText.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

const Color kBase = Color::FromBytes(10, 20, 30);
const Color kRed = Color::FromBytes(255, 0, 0);
// Alpha 128 is 0x80, the last byte of #0000ff80 in the colorWithAlpha case.
const Color kHalfBlue = Color::FromBytes(0, 0, 255, 128);
constexpr float kSize = 40;

// The -1 marks a span without a sprite; 0 couldn't, since spriteInColor uses it as a real index.
RichSpan Text(std::string t, Color c = kBase, float size = kSize, bool bold = false) {
    return {std::move(t), c, size, bold, -1};
}
RichSpan Sprite(int n, Color c = kBase, float size = kSize) { return {"", c, size, false, n}; }

struct Case {
    const char* name;
    const char* input;
    std::vector<RichSpan> expected;
};

class RichTextParse : public testing::TestWithParam<Case> {};

TEST_P(RichTextParse, GivesTheExpectedSpans) {
    const Case& c = GetParam();
    EXPECT_EQ(RichText::Parse(c.input, kBase, kSize), c.expected) << c.input;
}

// A percentage scales the base size: 50% of 40 gives 20. A malformed tag stays as literal text and
// doesn't split the span around it, while a closing tag with nothing open disappears.
INSTANTIATE_TEST_SUITE_P(
    Tags, RichTextParse,
    testing::Values(
        Case{"plain", "Grab the cake!", {Text("Grab the cake!")}},
        Case{"color", "a<color=#FF0000>b</color>c", {Text("a"), Text("b", kRed), Text("c")}},
        Case{"colorWithAlpha", "<color=#0000ff80>x</color>", {Text("x", kHalfBlue)}},
        Case{"size", "<size=60>big</size>", {Text("big", kBase, 60)}},
        Case{"sizePercent", "<size=50%>half</size>", {Text("half", kBase, 20)}},
        Case{"bold", "<b>B</b>n", {Text("B", kBase, kSize, true), Text("n")}},
        Case{"nested", "<color=#FF0000><size=60>r<b>b</b></size>s</color>",
             {Text("r", kRed, 60), Text("b", kRed, 60, true), Text("s", kRed)}},
        // Each tag closes its own kind, whatever was opened in between.
        Case{"crossed", "<b><color=#FF0000>x</b>y</color>z",
             {Text("x", kRed, kSize, true), Text("y", kRed), Text("z")}},
        Case{"sprite", "coins <sprite=2> x3", {Text("coins "), Sprite(2), Text(" x3")}},
        Case{"spriteInColor", "<color=#FF0000><sprite=0></color>", {Sprite(0, kRed)}},
        Case{"newline", "one\ntwo", {Text("one\ntwo")}},
        Case{"escapedNewline", "one\\ntwo", {Text("one\ntwo")}},
        Case{"unknownTag", "<i>x</i>", {Text("<i>x</i>")}},
        Case{"badColor", "<color=red>x", {Text("<color=red>x")}},
        Case{"shortColor", "<color=#FFF>x", {Text("<color=#FFF>x")}},
        Case{"badSize", "<size=-3>x<size=abc>", {Text("<size=-3>x<size=abc>")}},
        Case{"badSprite", "<sprite=1.5><sprite=>", {Text("<sprite=1.5><sprite=>")}},
        Case{"unclosedAngle", "a < b", {Text("a < b")}},
        Case{"strayClose", "</color>x</b>", {Text("x")}},
        Case{"empty", "", {}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(RichTextColor, ParsesBothHexForms) {
    Color c;
    // Digits read alike in either case: 2E is 46, 10 is 16 and 06 is 6. The optional fourth pair
    // is alpha, 40 being 64.
    ASSERT_TRUE(RichText::ParseHexColor("#2E1006", c));
    EXPECT_EQ(c, Color::FromBytes(46, 16, 6));
    ASSERT_TRUE(RichText::ParseHexColor("#2e100640", c));
    EXPECT_EQ(c, Color::FromBytes(46, 16, 6, 64));
    EXPECT_FALSE(RichText::ParseHexColor("2E1006", c));
    EXPECT_FALSE(RichText::ParseHexColor("#2E10G6", c));
}

} // namespace
} // namespace zv
