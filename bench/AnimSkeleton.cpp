// Cost of one character's frame: advance the tracks, pose, world transforms and draw items.
// The game's characters have a few dozen bones; the range covers that and more.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Log.h"

namespace {

// A chain of `bones` bones, one sprite slot per bone, and a looping animation that keys every
// bone's rotation (5 keys) and translation (3 keys).
std::string ChainJson(int bones) {
    std::string j = R"({"bones": [)";
    for (int i = 0; i < bones; ++i) {
        if (i) j += ",";
        j += R"({"name": "b)" + std::to_string(i) + "\"";
        if (i) j += R"(, "parent": "b)" + std::to_string(i - 1) + R"(", "x": 0.5)";
        j += "}";
    }
    j += R"(], "slots": [)";
    for (int i = 0; i < bones; ++i) {
        if (i) j += ",";
        j += R"({"name": "s)" + std::to_string(i) + R"(", "bone": "b)" + std::to_string(i) +
             R"(", "attachment": "a"})";
    }
    j += R"(], "skins": {"default": {)";
    for (int i = 0; i < bones; ++i) {
        if (i) j += ",";
        j += R"("s)" + std::to_string(i) +
             R"(": {"a": {"sprite": "sprites/part.png", "x": 0.25, "width": 0.5}})";
    }
    j += R"(}}, "animations": {"wave": {"duration": 2, "bones": {)";
    for (int i = 0; i < bones; ++i) {
        if (i) j += ",";
        j += R"("b)" + std::to_string(i) +
             R"(": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 20},
            {"time": 1, "angle": 0}, {"time": 1.5, "angle": -20}, {"time": 2, "angle": 0}],
            "translate": [{"time": 0}, {"time": 1, "x": 0.1, "y": 0.1}, {"time": 2}]})";
    }
    j += "}}}}";
    return j;
}

void BM_CharacterFrame(benchmark::State& st) {
    auto data = zv::SkeletonData::Parse(ChainJson(int(st.range(0))), "bench");
    if (!data) {
        st.SkipWithError("skeleton did not load");
        return;
    }
    zv::Skeleton skeleton(data);
    zv::AnimationState anim(data);
    anim.SetAnimation(0, "wave", true);
    std::vector<zv::DrawItem> items;
    const zv::BoneAffine root = zv::BoneAffine::FromTRS({1, 2}, 15, {-1, 1});
    for (auto _ : st) {
        anim.Update(1 / 60.0f);
        anim.Apply(skeleton);
        skeleton.UpdateWorldTransform(root);
        skeleton.CollectDrawItems(items);
        benchmark::DoNotOptimize(items.data());
    }
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_CharacterFrame)->Arg(8)->Arg(32)->Arg(128);

void BM_LoadSkeleton(benchmark::State& st) {
    const std::string text = ChainJson(int(st.range(0)));
    for (auto _ : st)
        benchmark::DoNotOptimize(zv::SkeletonData::Parse(text, "bench"));
}
BENCHMARK(BM_LoadSkeleton)->Arg(32);

} // namespace

BENCHMARK_MAIN();
