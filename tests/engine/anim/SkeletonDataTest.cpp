/*
 * Checks how skeleton JSON becomes SkeletonData, for good input and for input that must be
 * refused. Good input is the sample arm or a short inline text, whose bones, slots, skins and
 * animations are then read back. Bad input goes to Parse or LoadFile with an error string; the
 * result must test false, the string must hold given fragments, and a LogCapture alive around the
 * call counts what was logged. The last test carries on from a failed load: a Skeleton and an
 * AnimationState built on null must still accept calls.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "tests/engine/anim/AnimTestUtil.h"

namespace zv {
namespace {

using test::LogCapture;

TEST(SkeletonData, ReadsTheSampleArm) {
    auto data = test::LoadArm();
    ASSERT_TRUE(data);

    ASSERT_EQ(data->bones.size(), 3u);
    // FindBone gives a position in bones, the same numbering that parent and a slot's bone use, so
    // the results can be compared directly.
    const BoneData& fore = data->bones[size_t(data->FindBone("r_arm4"))];
    EXPECT_EQ(fore.parent, data->FindBone("r_arm3"));
    EXPECT_EQ(data->bones[size_t(data->FindBone("r_arm5"))].parent, data->FindBone("r_arm4"));
    // -1 marks a bone without a parent. The root can be expected at index 0 because a parent has
    // to be listed before its children.
    EXPECT_EQ(data->bones[0].parent, -1);
    EXPECT_FLOAT_EQ(fore.x, 1);
    EXPECT_FLOAT_EQ(fore.rotation, 90);
    EXPECT_FLOAT_EQ(fore.scaleX, 1); // absent in the file
    EXPECT_FLOAT_EQ(fore.length, 0.8f);

    ASSERT_EQ(data->slots.size(), 3u);
    EXPECT_EQ(data->slots[0].name, "upper");
    EXPECT_EQ(data->slots[2].name, "hand");
    EXPECT_EQ(data->slots[2].bone, data->FindBone("r_arm5"));

    for (const char* skin : {"default", "1", "2"})
        EXPECT_TRUE(data->FindSkin(skin)) << skin;
    // The 2 is the slot's index, "hand" as checked above: attachments are looked up by slot and
    // name together.
    const AttachmentData* grab = data->FindSkin("default")->Find(2, "hand_grab");
    ASSERT_TRUE(grab);
    EXPECT_EQ(grab->sprite, "sprites/hero/hand_grab.png");
    EXPECT_FLOAT_EQ(grab->rotation, 90);
    EXPECT_FLOAT_EQ(grab->x, 0.15f);

    ASSERT_TRUE(data->FindAnimation("idle"));
    ASSERT_TRUE(data->FindAnimation("home"));
    EXPECT_FLOAT_EQ(data->FindAnimation("idle")->duration, 1);
    EXPECT_FLOAT_EQ(data->FindAnimation("home")->duration, 1.5f);
    // The two are the lift of r_arm3 and the scaling of r_arm5; the hand switch and the forearm's
    // fade act on slots and are not counted here.
    EXPECT_EQ(data->FindAnimation("home")->boneTimelines.size(), 2u);
}

TEST(SkeletonData, DefaultsWhenFieldsAreLeftOut) {
    // The first key has no time, yet must be accepted ahead of the key at 0.4, so its default has
    // to be at least 0 and below 0.4.
    auto data = SkeletonData::Parse(R"({"bones": [{"name": "a"}],
        "animations": {"wave": {"bones": {"a": {"rotate": [{"angle": 0}, {"time": 0.4, "angle": 10}]}}}}})",
                                    "mini.json");
    ASSERT_TRUE(data);
    EXPECT_FLOAT_EQ(data->FindAnimation("wave")->duration, 0.4f); // the last key's time
    EXPECT_TRUE(data->FindSkin("default"));                       // always there, possibly empty
    EXPECT_TRUE(data->slots.empty());
}

// One text that Parse must refuse. Every fragment in mustSay has to occur in the message, in no
// particular order.
struct BadCase {
    const char* label;
    std::string text;
    std::vector<std::string> mustSay; // the place and the problem
};

TEST(SkeletonData, RefusesBadInputWithAClearMessage) {
    const std::string bone = R"({"name": "a"})";
    // Wraps body as the animation "idle" of a skeleton whose one bone is "a", so places in the
    // messages start with animations.idle. A body of {"duration": 1} gives {"bones": [{"name":
    // "a"}], "animations": {"idle": {"duration": 1}}}.
    auto anim = [&](const std::string& body) {
        return R"({"bones": [)" + bone + R"(], "animations": {"idle": )" + body + "}}";
    };
    // Places are written as a path from the top: a list index, then the name in brackets once it
    // is known, as in bones[1] (b).parent, but plain bones[0].name when the name itself is
    // missing. A parent listed after its child counts as unknown, since only earlier bones are
    // considered.
    const std::vector<BadCase> cases = {
        {"not json", R"({"bones": [)", {"not valid JSON", "line 1"}},
        {"top level", "[1, 2]", {"top level", "expected an object"}},
        {"no bones", "{}", {"bones", "at least one bone"}},
        {"nameless bone", R"({"bones": [{"x": 1}]})", {"bones[0].name", "missing"}},
        {"unknown parent",
         R"({"bones": [{"name": "a"}, {"name": "b", "parent": "zz"}]})",
         {"bones[1] (b).parent", "unknown parent bone \"zz\""}},
        {"parent after child",
         R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})",
         {"bones[0] (a).parent", "unknown parent bone \"b\""}},
        {"duplicate bone",
         R"({"bones": [{"name": "a"}, {"name": "a"}]})",
         {"bones[1] (a)", "duplicate bone name"}},
        {"text for a number",
         R"({"bones": [{"name": "a", "x": "far"}]})",
         {"bones[0] (a).x", "expected a number, got string"}},
        {"slot on unknown bone",
         R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "zz"}]})",
         {"slots[0] (s).bone", "unknown bone \"zz\""}},
        {"bad slot colour",
         R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "red"}]})",
         {"slots[0] (s).color", "rrggbb"}},
        {"skin of unknown slot",
         R"({"bones": [{"name": "a"}], "skins": {"1": {"zz": {}}}})",
         {"skins.1.zz", "unknown slot"}},
        {"attachment without sprite",
         R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "skins": {"default": {"s": {"body": {"width": 2}}}}})",
         {"skins.default.s.body.sprite", "missing"}},
        {"timeline of unknown bone",
         anim(R"({"bones": {"zz": {"rotate": []}}})"),
         {"animations.idle.bones.zz", "unknown bone"}},
        {"unknown timeline",
         anim(R"({"bones": {"a": {"spin": []}}})"),
         {"animations.idle.bones.a.spin", "unknown bone timeline"}},
        {"key times go back",
         anim(R"({"bones": {"a": {"rotate": [{"time": 0.5}, {"time": 0.2}]}}})"),
         {"animations.idle.bones.a.rotate[1]", "bad key times"}},
        {"repeated key time",
         anim(R"({"bones": {"a": {"translate": [{"time": 0.5}, {"time": 0.5}]}}})"),
         {"animations.idle.bones.a.translate[1]", "bad key times"}},
        {"negative key time",
         anim(R"({"bones": {"a": {"scale": [{"time": -0.1}]}}})"),
         {"animations.idle.bones.a.scale[0]", "bad key time", "negative"}},
        {"key past the duration",
         anim(R"({"duration": 0.5, "bones": {"a": {"rotate": [{"time": 0}, {"time": 0.8}]}}})"),
         {"animations.idle.duration", "past the duration"}},
        {"unknown curve",
         anim(R"({"bones": {"a": {"rotate": [{"time": 0, "curve": "bezier"}]}}})"),
         {"animations.idle.bones.a.rotate[0].curve", "unknown curve \"bezier\""}},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A new capture for each case, so the count of errors below starts from zero.
        LogCapture log;
        std::string error;
        EXPECT_FALSE(SkeletonData::Parse(c.text, "hero.json", &error));
        // Searching backwards from position 0 can only match at the very start, so this demands
        // that the message begins with the name passed to Parse.
        EXPECT_EQ(error.rfind("hero.json: ", 0), 0u) << error;
        for (const std::string& s : c.mustSay)
            EXPECT_NE(error.find(s), std::string::npos) << error;
        // Has to be an ASSERT, as the next line reads errors[0]. The log line may carry more text
        // around the message, hence the find.
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_NE(log.errors[0].find(error), std::string::npos);
    }
}

TEST(SkeletonData, LoadFileNamesTheFile) {
    struct Case {
        const char* file;
        std::vector<std::string> mustSay;
    };
    const Case cases[] = {
        {"missing.json", {"missing.json", "cannot open"}},
        {"bad_parent.json",
         {"bad_parent.json: bones[1] (r_arm4).parent", "unknown parent bone \"shoulder\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        LogCapture log;
        std::string error;
        // The path depends on where the sources lie, so the fragments hold just the file name, not
        // the directory.
        EXPECT_FALSE(SkeletonData::LoadFile(test::AnimDataPath(c.file), &error));
        for (const std::string& s : c.mustSay)
            EXPECT_NE(error.find(s), std::string::npos) << error;
        // A file that opens but does not parse must also be logged once, not by the loading and
        // the parsing step in turn.
        EXPECT_EQ(log.errors.size(), 1u);
    }
}

TEST(SkeletonData, AFailedLoadLeavesAHarmlessSkeleton) {
    // Created first so that warnings from the two constructors would be counted as well.
    LogCapture log;
    Skeleton skeleton(nullptr);
    AnimationState state(nullptr);
    skeleton.UpdateWorldTransform(BoneAffine::FromTRS({3, 4}, 0, {1, 1}));

    EXPECT_TRUE(skeleton.DrawItems().empty());
    // With no bones, any name is unknown and gets the owner's position. Exact comparison works
    // because the owner has no rotation and unit scale.
    EXPECT_EQ(skeleton.BoneWorldPosition("r_arm5"), Vec2(3, 4));
    EXPECT_FALSE(skeleton.SetSkin("1"));
    EXPECT_FALSE(state.SetAnimation(0, "idle", true));
    EXPECT_EQ(state.CurrentName(0), "");
    state.Update(0.1f);
    state.Apply(skeleton);
    // Three matches the three requests that cannot be met: the bone, the skin and the animation.
    // Update and Apply must stay silent.
    EXPECT_EQ(log.warnings.size(), 3u);
}

} // namespace
} // namespace zv
