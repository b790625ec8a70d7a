/*
 * Checks that ToTextCut shortens a float's decimal text to a number of places by dropping digits,
 * never rounding.
 */
#include "engine/core/Text.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCut, CutsTheShortestDecimalTextNotTheBinaryValue) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {85.379f, "85.37"}, // cut, never rounded up
        {85.07f, "85.07"},  // binary 85.06999...: value * 100 floored would give 85.06
        {85.3f, "85.3"},    {85.0f, "85"},       {0.5f, "0.5"},     {0.999f, "0.99"},
        {0.001f, "0"},      {-1.258f, "-1.25"},  {-0.004f, "0"},    {1e-7f, "0"},
        {123456.78f, "123456.78"}, {4.1f, "4.1"},
    };
    // Trailing zeros and a bare point vanish, so 85.0 gives "85", and -0.004 gives "0" without a
    // minus sign.
    for (const Case& c : cases) EXPECT_EQ(zv::ToTextCut(c.value, 2), c.text) << c.value;
    EXPECT_EQ(zv::ToTextCut(85.379f, 0), "85");
    EXPECT_EQ(zv::ToTextCut(85.379f, 1), "85.3");
}

} // namespace
