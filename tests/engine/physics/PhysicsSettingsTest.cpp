// Physics settings from a file: a wrong type, a number that is not finite or out of range, or an
// unknown key refuses the file whole with one error (source, place, reason) and changes nothing.
#include "PhysicsFixture.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zv;
using namespace zvtest;

namespace {

TEST(PhysicsSettings, BadFilesAreOneClearErrorAndChangeNothing) {
    struct Case {
        const char* name;
        const char* json;
        const char* says;
    };
    const Case cases[] = {
        {"NotAnObject", R"([0, -9.8])", "physics.json: settings: expected an object"},
        {"GravityOfWrongType", R"({"gravity": "down"})", "physics.json: gravity: expected [x, y]"},
        {"GravityBeyondFloat", R"({"gravity": [0, -1e39]})", "physics.json: gravity[1]: expected a number from -1000 to 1000"},
        {"GravityHuge", R"({"gravity": [3e38, 0]})", "physics.json: gravity[0]: expected a number from -1000 to 1000"},
        {"LayerOutOfRange", R"({"ignoreLayers": [[3, 40]]})", "physics.json: ignoreLayers[0][1]: expected a number from 0 to 31"},
        {"LayerNotWhole", R"({"ignoreLayers": [[2.5, 3]]})", "physics.json: ignoreLayers[0][0]: expected a whole number"},
        {"LayerPairShort", R"({"ignoreLayers": [[3]]})", "physics.json: ignoreLayers[0]: expected [layer, layer]"},
        {"FlagOfWrongType", R"({"raysHitTriggers": 1})", "physics.json: raysHitTriggers: expected true or false"},
        {"UnknownKey", R"({"gravityScale": 1})", "physics.json: gravityScale: unknown key"},
        // A good part before a bad one is not taken either.
        {"GoodThenBad", R"({"gravity": [0, -5], "raysHitTriggers": true, "ignoreLayers": [[1, 2], [1, 99]]})",
         "ignoreLayers[1][1]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsFixture f;
        std::vector<std::string> errors;
        int hook = Log::AddHook([&](LogLevel level, std::string_view m) {
            if (level == LogLevel::Error) errors.emplace_back(m);
        });
        EXPECT_FALSE(f.physics->ReadSettings(Json::parse(c.json), "physics.json"));
        Log::RemoveHook(hook);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
        EXPECT_EQ(f.physics->Gravity().y, 0.0f);
        EXPECT_FALSE(f.physics->raysHitTriggers);
        EXPECT_TRUE(f.physics->LayersCollide(1, 2));
    }
}

} // namespace
