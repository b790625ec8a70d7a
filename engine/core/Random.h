#pragma once
// The game's one random source. Float ranges include the upper bound, int ranges exclude it.
// Tests and the bot seed it so runs repeat exactly.
#include <cstdint>
#include <random>

namespace zv {

class Random {
public:
    static void Seed(uint32_t seed) { Engine().seed(seed); }
    // A float in [min, max] (both ends included).
    static float Range(float min, float max) {
        if (max < min) std::swap(min, max);
        std::uniform_int_distribution<uint32_t> d(0, 0xFFFFFF);
        return min + (max - min) * (float(d(Engine())) / float(0xFFFFFF));
    }
    // An int in [min, max) (the upper end excluded); min when the range is empty.
    static int Range(int min, int max) {
        if (max <= min) return min;
        std::uniform_int_distribution<int> d(min, max - 1);
        return d(Engine());
    }
    static float Value() { return Range(0.0f, 1.0f); }
    static std::mt19937& Engine() {
        static std::mt19937 e{std::random_device{}()};
        return e;
    }
};

} // namespace zv
