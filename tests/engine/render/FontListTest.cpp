// The font list (assets/fonts/fonts.json) with mistakes in it: one error naming the file, the place
// and the reason, and the fonts known before stay in use; nothing of the bad file is taken.
#include "engine/core/Log.h"
#include "engine/render/text/FontRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv {
namespace {

// A JSON string with its quotes included, ready to splice into a list. The file has to exist on
// the machine running the tests, because the good list must yield a usable "Plain".
const char* kFace = R"("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")";

// Wraps extra text around a valid "Plain" entry. `fonts` lands inside the fonts object and `rest`
// after it, so a non-empty argument must start with its own comma: With("", R"(, "default":
// "Heavy")") puts "default" beside "fonts".
std::string With(const std::string& fonts, const std::string& rest = "") {
    return std::string(R"({"fonts": {"Plain": {"files": [)") + kFace + R"(]})" + fonts + "}" + rest + "}";
}

TEST(FontList, BadListsAreOneClearErrorAndChangeNothing) {
    struct Case {
        const char* name;
        std::string json;
        // Path to the faulty value, with dots for keys and brackets for list positions, such as
        // fallbacks[1] for the second name. Faults of the whole document use "font list".
        const char* place;
        const char* reason;
    };
    // Most cases add one fault to an otherwise valid list, so the single error can be pinned to
    // it. BoldOfNoFace is spelled out by hand because With cannot change the "Plain" entry itself.
    const Case cases[] = {
        {"NotJson", "{\"fonts\": ", "font list", "not valid JSON"},
        {"NotAnObject", "[]", "font list", "expected an object"},
        {"FontsOfWrongType", R"({"fonts": ["Plain"]})", "fonts", "expected an object of fonts"},
        {"FaceWithoutFiles", With(R"(, "Bold": {"bold": "Plain"})"), "fonts.Bold", "missing \"files\""},
        {"FileOfWrongType", With(R"(, "Bold": {"files": [5]})"), "fonts.Bold.files[0]", "expected a name"},
        {"IndexTooBig", With(R"(, "Cjk": {"files": ["x.ttc"], "index": 1e10})"), "fonts.Cjk.index",
         "expected a number from 0 to 65535"},
        {"IndexNegative", With(R"(, "Cjk": {"files": ["x.ttc"], "index": -1})"), "fonts.Cjk.index", "expected a number from 0 to 65535"},
        {"UnknownFaceKey", With(R"(, "Cjk": {"files": ["x.ttc"], "weight": 700})"), "fonts.Cjk.weight", "unknown key"},
        {"BoldOfNoFace", std::string(R"({"fonts": {"Plain": {"files": [)") + kFace + R"(], "bold": "Heavy"}}})",
         "fonts.Plain.bold", "no font named \"Heavy\""},
        {"AliasToNoFace", With("", R"(, "aliases": {"Display": "Heavy"})"), "aliases.Display", "no font named \"Heavy\""},
        {"DefaultNoFace", With("", R"(, "default": "Heavy")"), "default", "no font named \"Heavy\""},
        {"FallbackNoFace", With("", R"(, "fallbacks": ["Plain", "Heavy"])"), "fallbacks[1]", "no font named \"Heavy\""},
        {"FallbacksOfWrongType", With("", R"(, "fallbacks": "Plain")"), "fallbacks", "expected a list of names"},
        {"UnknownTopKey", With("", R"(, "fallback": ["Plain"])"), "fallback", "unknown key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FontRegistry fonts;
        // The alias "Text" appears in none of the bad lists, so resolving it afterwards proves
        // that the earlier state survived.
        ASSERT_TRUE(fonts.LoadJson(With("", R"(, "aliases": {"Text": "Plain"})"), "/", "good.json"));
        std::vector<std::string> errors;
        // Hooked after the good load, so that just the bad one is recorded. The lambda holds a
        // reference to `errors` and must be removed before that vector goes out of scope at the
        // end of the iteration.
        int hook = Log::AddHook([&](LogLevel level, std::string_view m) {
            if (level == LogLevel::Error) errors.emplace_back(m);
        });
        EXPECT_FALSE(fonts.LoadJson(c.json, "/", "fonts/fonts.json"));
        Log::RemoveHook(hook);
        // Must stop the test on a mismatch, as errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u);
        const std::string& e = errors[0];
        EXPECT_NE(e.find(std::string("fonts/fonts.json: ") + c.place + ": " + c.reason), std::string::npos) << e;
        EXPECT_EQ(fonts.Resolve("Text"), "Plain") << "what was known before stays";
        // These are names the bad lists try to add, next to entries that are valid by themselves;
        // finding one would mean the list was applied piece by piece.
        EXPECT_FALSE(fonts.Has("Bold") || fonts.Has("Cjk") || fonts.Has("Display")) << "nothing of the bad file is taken";
    }
}

TEST(FontList, NamesMayPointAtFacesWhoseFilesAreNotHere) {
    // A face listed with files this machine lacks is no error: requests fall back to the default.
    FontRegistry fonts;
    // "Far" may stand in the fallbacks because it is listed under fonts, unlike "Heavy" above,
    // which is listed nowhere. Being declared is enough for a reference; being loaded is what Has
    // reports.
    ASSERT_TRUE(fonts.LoadJson(With(R"(, "Far": {"files": ["no-such.ttf"]})", R"(, "fallbacks": ["Far", "Plain"], "default": "Plain")"),
                               "/", "fonts.json"));
    EXPECT_FALSE(fonts.Has("Far"));
    EXPECT_EQ(fonts.Resolve("Far"), "Plain");
}

} // namespace
} // namespace zv
