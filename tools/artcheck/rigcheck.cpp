// rigcheck: loads a character skeleton through the engine's own loader and checks what the game
// needs of it: the bones the stretch hand uses, the animations it plays, skins "1".."N" with every
// sprite present on disk, a sensible height, and loops that end where they start.
//
// Build (from the repo root):
//   g++ -std=c++20 -O2 -Wall -Wextra -I. tools/artcheck/rigcheck.cpp engine/anim/*.cpp engine/core/Log.cpp -o /tmp/rigcheck
// Run:
//   /tmp/rigcheck assets/characters/hero.json assets
#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

int failures = 0;

void Check(bool ok, const std::string& what) {
    std::printf("  %-4s %s\n", ok ? "ok" : "FAIL", what.c_str());
    if (!ok) ++failures;
}

struct Box {
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
};

// The world-space bounds of every drawn sprite's corners.
Box Bounds(const zv::Skeleton& skeleton) {
    Box b;
    for (const auto& item : skeleton.DrawItems()) {
        for (float sx : {-0.5f, 0.5f})
            for (float sy : {-0.5f, 0.5f}) {
                zv::Vec2 p = item.world.Apply({sx * item.width, sy * item.height});
                b.minX = std::min(b.minX, p.x);
                b.maxX = std::max(b.maxX, p.x);
                b.minY = std::min(b.minY, p.y);
                b.maxY = std::max(b.maxY, p.y);
            }
    }
    return b;
}

float Dist(zv::Vec2 a, zv::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: rigcheck SKELETON.json ASSET_ROOT\n");
        return 2;
    }
    const std::filesystem::path root = argv[2];
    std::string error;
    auto data = zv::SkeletonData::LoadFile(argv[1], &error);
    std::printf("%s\n", argv[1]);
    Check(data != nullptr, "loads" + (error.empty() ? std::string() : ": " + error));
    if (!data) return 1;

    for (const char* bone : {"r_arm4", "r_arm5"}) Check(data->FindBone(bone) >= 0, std::string("bone ") + bone);
    for (const char* anim : {"idle", "home", "happy", "sad", "surprised"})
        Check(data->FindAnimation(anim) != nullptr, std::string("animation ") + anim);

    std::vector<std::string> skins;
    for (int n = 1; data->FindSkin(std::to_string(n)); ++n) skins.push_back(std::to_string(n));
    Check(skins.size() >= 6, "skins 1.." + std::to_string(skins.size()));

    // Every sprite any skin names must exist, so no skin in the shop draws a magenta box.
    int sprites = 0, missing = 0;
    for (const auto& [name, skin] : data->skins)
        for (const auto& slot : skin.slots)
            for (const auto& [attName, att] : slot) {
                ++sprites;
                if (!std::filesystem::exists(root / att.sprite)) {
                    ++missing;
                    std::printf("       missing %s (skin %s, %s)\n", att.sprite.c_str(), name.c_str(), attName.c_str());
                }
            }
    Check(missing == 0, std::to_string(sprites) + " attachments, every sprite on disk");

    zv::Skeleton skeleton(data);
    for (const auto& name : skins) {
        skeleton.SetSkin(name);
        skeleton.SetToSetupPose();
        skeleton.UpdateWorldTransform(zv::BoneAffine{});
        Box b = Bounds(skeleton);
        char line[160];
        std::snprintf(line, sizeof line, "skin %s: %zu sprites, x %.2f..%.2f, y %.2f..%.2f (sprite boxes; about 3 tall, feet on 0)",
                      name.c_str(), skeleton.DrawItems().size(), b.minX, b.maxX, b.minY, b.maxY);
        Check(b.maxY - b.minY > 2.6f && b.maxY - b.minY < 3.4f && std::fabs(b.minY) < 0.15f, line);
    }
    skeleton.SetSkin("1");
    skeleton.SetToSetupPose();
    skeleton.UpdateWorldTransform(zv::BoneAffine{});
    zv::Vec2 armEnd = skeleton.BoneWorldPosition("r_arm5");
    std::printf("       r_arm5 at (%.2f, %.2f) in the setup pose\n", armEnd.x, armEnd.y);

    // A loop must come back to its first pose, or the character twitches once a cycle.
    for (const auto& [name, anim] : data->animations) {
        zv::AnimationState state(data);
        state.SetAnimation(0, name, false);
        float start = 0, end = 0;
        zv::Vec2 firstArm{}, lastArm{};
        for (int step = 0; step <= 100; ++step) {
            if (step) state.Update(anim.duration / 100);
            state.Apply(skeleton);
            skeleton.UpdateWorldTransform(zv::BoneAffine{});
            Box b = Bounds(skeleton);
            if (step == 0) {
                start = b.maxY;
                firstArm = skeleton.BoneWorldPosition("r_arm5");
            }
            end = b.maxY;
            lastArm = skeleton.BoneWorldPosition("r_arm5");
        }
        char line[160];
        std::snprintf(line, sizeof line, "%s: %.2f s, ends %.3f from its start (top), arm end moves %.3f", name.c_str(),
                      anim.duration, std::fabs(end - start), Dist(firstArm, lastArm));
        // The reactions that hold their last pose (sad, surprised) may end elsewhere.
        bool mustReturn = name == "idle" || name == "home" || name == "happy";
        Check(!mustReturn || (std::fabs(end - start) < 0.01f && Dist(firstArm, lastArm) < 0.01f), line);
    }
    std::printf("%s\n", failures ? "FAILED" : "all checks passed");
    return failures ? 1 : 0;
}
