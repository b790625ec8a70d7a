// Bad animation clips and animator controllers: each is refused with one error that names the file,
// the place and the reason, never read as a cast of a number it cannot hold.
#include "engine/ui/AnimationClip.h"
#include "engine/ui/AnimatorController.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// One row of a table of bad input. Both place and reason are matched as substrings, so a row may
// give just the tail of a longer path, as "keys[0][0]" does for a key inside curves[0].
struct BadFile {
    const char* name;
    const char* json;
    const char* place;  // in the error after the file name
    const char* reason; // in the error after the place
};

// Parses one row with the controller or the clip reader and checks the shape of the error: file
// name first, then the place, then the reason. The JSON must be well formed, since Json::parse
// runs before either reader sees it. The checks are EXPECT ones, so a failing row does not hide
// the rows after it; the trace puts the row's name on each failure.
void ExpectRefused(const BadFile& c, bool controller) {
    SCOPED_TRACE(c.name);
    Json j = Json::parse(c.json);
    std::string error;
    // The two readers return different types, so both results are reduced to bool here.
    bool read = controller ? bool(AnimatorController::Parse(j, "anim/Bad.json", &error))
                           : bool(AnimationClip::Parse(j, "anim/Bad.json", &error));
    EXPECT_FALSE(read);
    // Searching backwards from position 0 can match at the very start and nowhere else, which
    // makes this a starts-with test.
    EXPECT_EQ(error.rfind("anim/Bad.json: ", 0), 0u) << error;
    size_t place = error.find(c.place);
    EXPECT_NE(place, std::string::npos) << error;
    // The search for the reason starts at the place, so a reason standing before it does not
    // count. If the place was not found the search starts at 0 instead, because a search from npos
    // could never match and would report a second, misleading failure.
    EXPECT_NE(error.find(c.reason, place == std::string::npos ? 0 : place), std::string::npos) << error;
}

TEST(AnimationFiles, BadClipsAreOneClearError) {
    // The numbers come in two kinds. 1e39 is past the largest float, about 3.4e38, while 1.8e19
    // and 3e38 fit in a float and are refused by the range limit alone. Likewise 3000000000 fits
    // in a float, but a whole event argument may not pass the largest int. For keys at times 1 and
    // 0.5 the error blames keys[1], the later one.
    const BadFile cases[] = {
        {"NotAnObject", "[1, 2]", "clip", "expected a clip object"},
        {"LoopOfWrongType", R"({"loop": "yes"})", "loop", "expected true or false"},
        {"CurveWithoutProperty", R"({"curves": [{"keys": [[0, 1]]}]})", "curves[0]", "needs a \"property\""},
        {"UnknownProperty", R"({"curves": [{"property": "wobble", "keys": [[0, 1]]}]})", "curves[0].property",
         "unknown property"},
        // Past a float's range (a JSON text cannot say infinity: its reader refuses 1e999 itself).
        {"KeyTimeBeyondFloat", R"({"curves": [{"property": "alpha", "keys": [[1e39, 1]]}]})", "keys[0][0]",
         "expected a number from -100000 to 100000"},
        {"KeyTimeOfWrongType", R"({"curves": [{"property": "alpha", "keys": [["0", 1]]}]})", "keys[0][0]",
         "expected a number"},
        {"PositionBeyondTheWorld", R"({"curves": [{"property": "position", "keys": [[0, [1.8e19, 0]]]}]})",
         "keys[0][1][0]", "expected a number from -100000 to 100000"},
        {"RotationHuge", R"({"curves": [{"property": "rotation", "keys": [[0, 3e38]]}]})", "keys[0][1]",
         "from -100000 to 100000"},
        {"AlphaOutOfRange", R"({"curves": [{"property": "alpha", "keys": [[0, 7]]}]})", "keys[0][1]", "from -1 to 1"},
        {"ColourChannelNotFinite", R"({"curves": [{"property": "color", "keys": [[0, [1, -1e39, 0]]]}]})",
         "keys[0][1][1]", "expected a number from -1 to 1"},
        {"KeysGoBack", R"({"curves": [{"property": "alpha", "keys": [[1, 0], [0.5, 1]]}]})", "keys[1]",
         "must not go backwards"},
        {"EventArgBeyondFloat", R"({"events": [{"time": 0, "method": "Go", "arg": 1e39}]})", "events[0].arg",
         "out of range"},
        {"EventArgWholeButHuge", R"({"events": [{"time": 0, "method": "Go", "arg": 3000000000}]})", "events[0].arg",
         "out of range"},
        {"EventWithoutMethod", R"({"events": [{"time": 0}]})", "events[0]", "needs a \"time\" and a \"method\""},
        {"LengthBeyondFloat", R"({"length": 1e300})", "length", "expected a number from -100000 to 100000"},
        {"LengthNegative", R"({"length": -1})", "length", "expected a length"},
    };
    for (const BadFile& c : cases) ExpectRefused(c, false);

    // A good one still reads, numbers at the edges included.
    std::string error;
    // The position sits on both limits and the argument is the largest 32-bit int, so a limit that
    // wrongly excluded its own edge would fail here.
    auto clip = AnimationClip::Parse(Json::parse(R"({"curves": [{"property": "position", "keys": [[0, [-100000, 100000]]]},
        {"property": "alpha", "keys": [[0, 0], [0.5, 1]]}], "events": [{"time": 0.5, "method": "Go", "arg": 2147483647}]})"),
                                     "anim/Good.json", &error);
    // Stops the test on failure, because the next line dereferences the clip.
    ASSERT_TRUE(clip) << error;
    // No "length" is given, so it has to come from the content: the last key and the event are
    // both at 0.5. That value is exact in binary, hence the plain equality.
    EXPECT_EQ(clip->length, 0.5f);
}

TEST(AnimationFiles, BadControllersAreOneClearError) {
    // A clip may be written inline or named by path, and both ways must fail at the state that
    // uses it. For the inline one the clip's own place follows the state's, giving
    // "states[0].clip: length". The row for a missing clip relies on there being no
    // anim/NoSuchClip to load.
    const BadFile cases[] = {
        {"NoStates", R"({"states": []})", "states", "at least one state"},
        {"StateWithoutName", R"({"states": [{"clip": null}]})", "states[0]", "needs a \"name\""},
        {"SpeedBeyondFloat", R"({"states": [{"name": "A", "speed": 1e39}]})", "states[0].speed", "from -1000 to 1000"},
        {"SpeedHuge", R"({"states": [{"name": "A", "speed": 1e9}]})", "states[0].speed", "from -1000 to 1000"},
        {"UnknownClip", R"({"states": [{"name": "A", "clip": "anim/NoSuchClip"}]})", "states[0].clip", "did not load"},
        {"InlineClipBad", R"({"states": [{"name": "A", "clip": {"length": "long"}}]})", "states[0].clip: length",
         "expected a number"},
        {"IntDefaultTooBig", R"({"parameters": [{"name": "n", "type": "int", "default": 1000000000000}], "states": [{"name": "A"}]})",
         "parameters[0].default", "from -16777216 to 16777216"},
        {"FloatDefaultBeyondFloat", R"({"parameters": [{"name": "f", "type": "float", "default": -1e39}], "states": [{"name": "A"}]})",
         "parameters[0].default", "out of range"},
        {"UnknownParameter", R"({"states": [{"name": "A"}, {"name": "B"}],
             "transitions": [{"from": "A", "to": "B", "conditions": [{"param": "go"}]}]})",
         "transitions[0].conditions[0].param", "no parameter \"go\""},
        {"UnknownState", R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Z"}]})",
         "transitions[0].to", "no state \"Z\""},
        {"ExitTimeNegative", R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "exitTime": -2}]})",
         "transitions[0].exitTime", "from 0 to 1000"},
        {"ThresholdBeyondFloat", R"({"parameters": [{"name": "f", "type": "float"}], "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "f", "mode": "greater", "value": 1e39}]}]})",
         "conditions[0].value", "out of range"},
        {"EntryUnknown", R"({"states": [{"name": "A"}], "entry": "B"})", "entry", "no state \"B\""},
    };
    for (const BadFile& c : cases) ExpectRefused(c, true);
}

} // namespace
} // namespace zv
