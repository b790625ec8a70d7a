/*
 * Checks how object trees are read from JSON, copied, included in one another and looked up. Text
 * goes through Json::parse and then TreeReader, which resolves the paths written in components
 * into references to objects of the new tree, or gives back nothing and an error naming the file.
 * Assets adds loading by path from a root directory and copying of live trees. The tests watch
 * references by pointer identity and lifecycle calls through the shared journal. The asset root
 * and the journal are shared between tests.
 */
#include "Probe.h"

#include "engine/core/Assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace zv;
using namespace zvtest;

namespace {

// Paths in a template are resolved from its root: "." is the root itself, and
// "Content/Dynamic/Cake" starts at the root's children without naming the root. A ":Probe" suffix
// picks a component on the object found.
Json LevelLike() {
    // A root level map outside the copied content, and content whose hand points inside and outside.
    return Json::parse(R"({
      "name": "Level 1",
      "components": [{"component": "Probe", "label": "map"}],
      "children": [
        {"name": "Content", "active": false, "children": [
          {"name": "Dynamic", "children": [
            {"name": "Hand", "position": [1, 2, 0], "components": [
              {"component": "Probe", "label": "hand", "speed": 7.5,
               "target": "Content/Dynamic/Cake", "buddy": "Content/Dynamic/Cake:Probe",
               "points": ["Content/Dynamic/Cake", "."],
               "onHit": [{"target": ".", "component": "Probe", "method": "Hit"},
                         {"target": "Content/Dynamic/Cake", "component": "Probe", "method": "HitWith", "arg": 4}]}
            ]},
            {"name": "Cake", "components": [{"component": "Probe", "label": "cake"}]}
          ]},
          {"name": "Static"}
        ]},
        {"name": "Tutorial"}
      ]
    })");
}

// Only the Content branch is copied. References to objects within that branch must move to the
// copies, while those to the root above it must stay as they are.
TEST(Core, CopyRemapsInsideReferencesAndKeepsOutsideOnes) {
    WorldFixture f;
    std::string err;
    auto tmpl = TreeReader::ReadTemplate(LevelLike(), "Level 1.json", &err);
    ASSERT_TRUE(tmpl) << err;
    // Live the template in the scene, then copy its content under the root, like a fresh attempt.
    Object* root = f.world->ActiveScene().AddRoot(std::move(tmpl));
    // Children keep the order of the JSON, so index 0 is "Content" and index 1 is "Tutorial".
    Object* content = root->Child(0);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"map:created", "map:enabled"})) << "inactive content gets nothing";
    Journal().clear();

    // The second argument is the parent, so the copy becomes a sibling of the original. Both now
    // hold a "Hand" and a "Cake", which is why lookups below start from the copy.
    Object* copy = Assets::Instantiate(content, root);
    copy->name = "map0";
    EXPECT_FALSE(copy->ActiveSelf()) << "a copy of an inactive original is inactive";
    EXPECT_TRUE(Journal().empty()) << "and gets no created calls until activated";

    Object* dyn = copy->FindChild("Dynamic");
    ASSERT_TRUE(dyn);
    auto* hand = dyn->FindChild("Hand")->GetComponent<Probe>();
    Object* cake = dyn->FindChild("Cake");
    EXPECT_EQ(hand->speed, 7.5f);
    EXPECT_EQ(hand->target.Get(), cake) << "inside reference remapped to the copy";
    EXPECT_EQ(hand->buddy.Get(), cake->GetComponent<Probe>());
    ASSERT_EQ(hand->points.size(), 2u);
    EXPECT_EQ(hand->points[0].Get(), cake);
    EXPECT_EQ(hand->points[1].Get(), root) << "outside reference kept";
    EXPECT_EQ(hand->onHit.Entries()[0].target.Get(), root);
    // The original's cake has the same label, so the journal line at the end could not tell the
    // two apart; comparing pointers does.
    EXPECT_EQ(hand->onHit.Entries()[1].target.Get(), cake);
    EXPECT_EQ(dyn->FindChild("Hand")->LocalPosition(), (Vec3{1, 2, 0}));

    // Activation goes down the tree in order, and each component gets both its created and its
    // enabled call before the next one gets any.
    copy->SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"hand:created", "hand:enabled", "cake:created", "cake:enabled"}));
    Journal().clear();
    hand->onHit.Invoke();
    // The first entry reaches the probe on the root, the second the copied cake with its argument
    // 4. The order is that of the data.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"map:hit", "cake:hit4"}));
}

// One malformed template and the text its error must contain, so that a refusal for some other
// reason does not pass.
struct BadTemplate {
    const char* name;
    const char* json;
    // Where the fault has a place, this is the place: "A:Probe.target" is object path, component
    // and field, and "onHit[0]" is the index of the event entry.
    const char* mustMention;
};

void PrintTo(const BadTemplate& c, std::ostream* os) { *os << c.name; }

class BadTemplates : public ::testing::TestWithParam<BadTemplate>, public WorldFixture {};

// Each text is valid JSON, so the refusal comes from ReadTemplate and not from the parser. The
// error has to name both the file and the fault.
TEST_P(BadTemplates, AreRefusedWholeWithOneClearError) {
    std::string err;
    auto t = TreeReader::ReadTemplate(Json::parse(GetParam().json), "Mode0/Level 9.json", &err);
    EXPECT_FALSE(t);
    EXPECT_NE(err.find("Mode0/Level 9.json"), std::string::npos) << err;
    EXPECT_NE(err.find(GetParam().mustMention), std::string::npos) << err;
    // Components log when they are created in a live tree, so an empty journal shows that none of
    // a refused tree's components got that far.
    EXPECT_TRUE(Journal().empty()) << "nothing half-built ran";
}

// The number rows guard against silent conversion. 4294967296 is 2 to the power 32, whose low 32
// bits are all zero, so plain narrowing would store a believable 0; 1e300 is far beyond the
// largest float, about 3.4e38; and 2.5 would lose its fraction. Each must be an error and not a
// changed value.
INSTANTIATE_TEST_SUITE_P(
    Core, BadTemplates,
    ::testing::Values(
        BadTemplate{"DanglingReference",
                    R"({"name":"L","children":[{"name":"A","components":[{"component":"Probe","target":"Nope"}]}]})",
                    "A:Probe.target"},
        BadTemplate{"UnknownComponent", R"({"name":"L","components":[{"component":"Flying"}]})", "Flying"},
        BadTemplate{"UnknownField", R"({"name":"L","components":[{"component":"Probe","sped":1}]})", "sped"},
        BadTemplate{"WrongFieldType", R"({"name":"L","components":[{"component":"Probe","speed":"fast"}]})",
                    "Probe.speed"},
        BadTemplate{"DanglingEventTarget",
                    R"({"name":"L","components":[{"component":"Probe","onHit":[{"target":"X","method":"Hit"}]}]})",
                    "onHit[0]"},
        BadTemplate{"UnknownEventMethod",
                    R"({"name":"L","components":[{"component":"Probe","onHit":[{"target":".","component":"Probe","method":"Fly"}]}]})",
                    "Fly"},
        // What a careless editor or a hostile file holds: each is an error naming the place.
        BadTemplate{"NameOfWrongType", R"({"name":5})", "\"name\" must be a string"},
        BadTemplate{"ChildNameOfWrongType", R"({"name":"L","children":[{"name":{"x":1}}]})", "\"name\" must be a string"},
        BadTemplate{"TagOfWrongType", R"({"name":"L","tag":7})", "\"tag\" must be a string"},
        BadTemplate{"LayerBeyondMask", R"({"name":"L","layer":40})", "\"layer\" must be 0 to 31"},
        BadTemplate{"IntFieldFromHugeNumber", R"({"name":"L","components":[{"component":"Probe","hits":1e10}]})",
                    "Probe.hits: number out of range"},
        BadTemplate{"IntFieldFromLargeInteger", R"({"name":"L","components":[{"component":"Probe","hits":4294967296}]})",
                    "number out of range"},
        BadTemplate{"IntFieldFromFraction", R"({"name":"L","components":[{"component":"Probe","hits":2.5}]})",
                    "expected a whole number"},
        BadTemplate{"FloatFieldBeyondFloat", R"({"name":"L","components":[{"component":"Probe","speed":1e300}]})",
                    "Probe.speed: number out of range"},
        BadTemplate{"PositionBeyondWorld", R"({"name":"L","position":[1.8e19, 0, 0]})", "world bound"},
        BadTemplate{"ScaleBeyondWorld", R"({"name":"L","scale":[1, 1e9]})", "world bound"},
        BadTemplate{"PositionOfWrongType", R"({"name":"L","position":{"x":1}})", "expected an array"},
        // A malformed entry before a good one: the good one must resolve its own target.
        BadTemplate{"MalformedEventEntryThenGoodOne",
                    R"({"name":"L","components":[{"component":"Probe","onHit":[5,{"target":".","method":"Hit"}]}]})",
                    "onHit[0]"},
        BadTemplate{"EventTargetOfWrongType",
                    R"({"name":"L","components":[{"component":"Probe","onHit":[{"target":3,"method":"Hit"}]}]})",
                    "an event target is a path"},
        BadTemplate{"EventArgBeyondInt",
                    R"({"name":"L","components":[{"component":"Probe","onHit":[{"target":".","component":"Probe","method":"HitWith","arg":1e12}]}]})",
                    "number out of range"}),
    [](const auto& info) { return std::string(info.param.name); });

// Objects nested far past the limit (11,000 deep overflowed the stack): refused, not crashed.
TEST(Core, NestingPastTheLimitIsRefusedInTemplatesAndScenes) {
    WorldFixture f;
    std::string deep;
    // Each turn opens one object and its child list, and the loop further down closes them in
    // equal number, so the text stays valid JSON around the innermost {}.
    for (int i = 0; i < 11000; ++i) deep += R"({"name":"n","children":[)";
    deep += "{}";
    for (int i = 0; i < 11000; ++i) deep += "]}";
    std::string err;
    EXPECT_FALSE(TreeReader::ReadTemplate(Json::parse(deep), "deep.json", &err));
    EXPECT_NE(err.find("deep.json"), std::string::npos) << err;
    EXPECT_NE(err.find("nested deeper than " + std::to_string(kMaxTreeDepth)), std::string::npos) << err;
    // The same string is used again, and the first error would otherwise satisfy the check after
    // the scene read.
    err.clear();
    // The same deep object, wrapped as the only entry of a scene. Failure here is an empty list of
    // roots rather than a null tree.
    EXPECT_TRUE(TreeReader::ReadScene(Json::parse(R"({"objects":[)" + deep + "]}"), "deep scene.json", &err).empty());
    EXPECT_NE(err.find("nested deeper"), std::string::npos) << err;

    // The limit itself is fine.
    std::string ok;
    // Counts from 1 because the leaf is a level too: kMaxTreeDepth - 1 wrappers plus the leaf make
    // exactly kMaxTreeDepth objects. With a limit of 3 that would be two wrappers and a leaf.
    for (int i = 1; i < kMaxTreeDepth; ++i) ok += R"({"name":"n","children":[)";
    ok += R"({"name":"leaf"})";
    for (int i = 1; i < kMaxTreeDepth; ++i) ok += "]}";
    err.clear();
    EXPECT_TRUE(TreeReader::ReadTemplate(Json::parse(ok), "ok.json", &err)) << err;
}

// A scene with a wrong JSON type used to abort the process; now it is one error and no roots.
TEST(Core, ScenesWithWrongTypesAreOneErrorNotAnAbort) {
    // The wrong value sits in a different place each time: an object's name, a flag, a component
    // field and a child's name. All of them must be reported the same way, with the scene file's
    // name in front.
    WorldFixture f;
    for (const char* text : {R"({"objects":[{"name":5}]})", R"({"objects":[{"name":"A","persistent":"yes"}]})",
                             R"({"objects":[{"name":"A","components":[{"component":"Probe","hits":1e10}]}]})",
                             R"({"objects":[{"name":"A","children":[{"name":[1]}]}]})"}) {
        std::string err;
        EXPECT_TRUE(TreeReader::ReadScene(Json::parse(text), "Game.json", &err).empty()) << text;
        EXPECT_NE(err.find("Game.json: "), std::string::npos) << err;
    }
    EXPECT_TRUE(Journal().empty());
}

TEST(Core, TemplatesLoadByPathOnceAndBadFilesNameTheFile) {
    WorldFixture f;
    // The process id in the name keeps test runs that share a temporary directory from overwriting
    // each other's files.
    auto dir = std::filesystem::temp_directory_path() / ("zavuz_tmpl_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Mode0");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before anything reads it.
    std::ofstream(dir / "Mode0" / "Level 12.json") << R"({"name":"Level 12","components":[{"component":"Quiet","value":12}]})";
    std::ofstream(dir / "Mode0" / "Level 13.json") << "{ not json";
    Assets::SetRoot(dir.string());
    // Asset paths are given relative to the root and without the ".json" ending.
    const Object* a = Assets::LoadTemplate("Mode0/Level 12");
    ASSERT_TRUE(a);
    // The template can be read directly, although it has not been placed in any scene.
    EXPECT_EQ(a->GetComponent<Quiet>()->value, 12);
    // The same pointer, not merely an equal tree, proves that the file was not read into a second
    // one.
    EXPECT_EQ(Assets::LoadTemplate("Mode0/Level 12"), a) << "cached";
    std::string err;
    EXPECT_FALSE(Assets::LoadTemplate("Mode0/Level 13", &err));
    EXPECT_NE(err.find("Level 13.json"), std::string::npos);
    EXPECT_NE(err.find("not valid JSON"), std::string::npos);
    // No such file was written, so this fails on opening, whereas Level 13 opens and fails on
    // parsing.
    EXPECT_FALSE(Assets::LoadTemplate("Mode0/Level 14", &err));
    EXPECT_NE(err.find("cannot open"), std::string::npos);
    Assets::UnloadUnused();
    std::filesystem::remove_all(dir);
}

// Works through one example: the parent stands at (3,4), turned by 90 degrees and scaled by 2, and
// the child at (5,4) is turned by 30. Keeping the world pose then needs local position (0,-1),
// local rotation -60 and local scale 0.5.
TEST(Core, TransformsKeepWorldPoseOnReparentAndSurviveZeroScale) {
    WorldFixture f;
    Object* a = f.world->CreateObject("a");
    a->SetPosition({3, 4, 0});
    a->SetRotation(90);
    a->SetLocalScale({2, 2, 1});
    Object* b = f.world->CreateObject("b");
    b->SetPosition({5, 4, 0});
    b->SetRotation(30);
    // With true the child keeps its world pose and its local values are recomputed from the new
    // parent.
    b->SetParent(a, true);
    EXPECT_NEAR(b->Position().x, 5, 1e-4);
    EXPECT_NEAR(b->Position().y, 4, 1e-4);
    EXPECT_NEAR(b->Rotation(), 30, 1e-3);
    EXPECT_NEAR(b->LossyScale().x, 1, 1e-5);
    EXPECT_NEAR(b->LocalPosition().y, -1, 1e-4); // 2 units to the right is -1 local y under a turned, doubled parent

    // Up is a pure rotation about the view axis, including straight down; zero leaves it alone.
    b->SetUp({0, -1});
    EXPECT_NEAR(b->Rotation(), 180, 1e-3);
    EXPECT_NEAR(b->LossyScale().x, 1, 1e-5) << "no mirroring";
    // A zero vector has no direction, so the earlier 180 degrees must remain.
    b->SetUp({0, 0});
    EXPECT_NEAR(b->Rotation(), 180, 1e-3);

    // Converting from world to local divides by the parent's scale, and 0/0 would give NaN that
    // spreads to everything computed from it. The checks rule out NaN only and leave open which
    // values come back.
    a->SetLocalScale({0, 0, 0});
    Vec3 p = b->Position();
    Vec3 back = a->InverseTransformPoint({1, 1, 1});
    EXPECT_FALSE(std::isnan(p.x) || std::isnan(back.x) || std::isnan(back.y) || std::isnan(back.z));
    b->SetPosition({7, 7, 0}); // under a collapsed parent: no NaN either
    EXPECT_FALSE(std::isnan(b->LocalPosition().x));
}

// Children are indexed in the order they were added, an index past the end gives null, and names
// are matched with case.
TEST(Core, ChildLookupByIndexNameAndAddedChild) {
    WorldFixture f;
    Object* r = f.world->CreateObject("r");
    r->AddChild("c0");
    Object* c1 = r->AddChild("Dynamic");
    EXPECT_EQ(r->Child(1), c1);
    EXPECT_EQ(r->Child(2), nullptr);
    EXPECT_EQ(r->FindChild("Dynamic"), c1);
    EXPECT_EQ(r->FindChild("dynamic"), nullptr);
    EXPECT_TRUE(c1->ActiveInHierarchy());
}

// A scene node {"template": path} stands for that file's whole tree: its own references stay inside
// it, the node renames and places it, and the including file may point into it.
TEST(Core, ASceneNodeCanIncludeATemplateFile) {
    WorldFixture f;
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("zavuz_include_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "screens");
    // Both references are written from this file's own root, so they must resolve the same way
    // wherever the file is included.
    std::ofstream(dir / "screens/Box.json") << R"({"name": "Box", "components": [{"component": "Probe", "label": "box",
        "target": "Lid", "buddy": ".:Probe"}], "children": [{"name": "Lid", "components": [{"component": "Probe", "label": "lid"}]}]})";
    // Includes itself, so reading it would never end without a limit on how deep includes may go.
    std::ofstream(dir / "screens/Loop.json") << R"({"template": "screens/Loop"})";
    // The asset root is shared by the whole process; it is kept here and put back at the end for
    // the tests that follow.
    std::string oldRoot = Assets::Root();
    Assets::SetRoot(dir.string());
    std::string err;
    // The including node overrides name, active state and position. Paths in a scene begin with
    // the name of a root object, unlike those in a template, and use the new name:
    // "Canvas/Crate/Lid", not "Canvas/Box/Lid".
    auto roots = TreeReader::ReadScene(Json::parse(R"({"objects": [
        {"name": "Canvas", "children": [{"template": "screens/Box", "name": "Crate", "active": false, "position": [3, 0, 0]}]},
        {"name": "User", "components": [{"component": "Probe", "label": "user", "target": "Canvas/Crate/Lid", "buddy": "Canvas/Crate:Probe"}]}
    ]})"), "scene.json", &err);
    // Stops the test before roots[0] and roots[1] are read, and shows the error if the read
    // failed. The roots are examined as returned, without being added to the world.
    ASSERT_EQ(roots.size(), 2u) << err;
    Object* crate = roots[0]->FindChild("Crate");
    ASSERT_TRUE(crate);
    EXPECT_FALSE(crate->ActiveSelf());
    EXPECT_EQ(crate->LocalPosition().x, 3);
    auto* box = crate->GetComponent<Probe>();
    // "Lid" was found inside the included tree, although from the scene's top level there is no
    // object of that name.
    EXPECT_EQ(box->target.Get(), crate->FindChild("Lid"));
    EXPECT_EQ(box->buddy.Get(), box);
    auto* user = roots[1]->GetComponent<Probe>();
    EXPECT_EQ(user->target.Get(), crate->FindChild("Lid"));
    EXPECT_EQ(user->buddy.Get(), box);

    // Bad includes fail the whole scene with the place and the reason.
    struct Bad {
        const char* node;
        const char* says;
    } bad[] = {{R"({"template": "screens/Nope"})", "screens/Nope"},
               {R"({"template": "screens/Box", "components": []})", "unknown key \"components\""},
               {R"({"template": 3})", "must be an asset path"},
               {R"({"template": "screens/Loop"})", "too deeply"}};
    for (auto& b : bad) {
        // Without this a message from the previous row could satisfy the check for the current
        // one.
        err.clear();
        auto none = TreeReader::ReadScene(Json::parse(std::string(R"({"objects": [)") + b.node + "]}"), "scene.json", &err);
        EXPECT_TRUE(none.empty()) << b.node;
        EXPECT_NE(err.find(b.says), std::string::npos) << err;
    }
    Assets::SetRoot(oldRoot);
    std::filesystem::remove_all(dir);
}

} // namespace
