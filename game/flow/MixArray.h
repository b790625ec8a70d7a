#pragma once
// Shuffles arrays in place (random level order). Its own generator, seeded from the clock on first
// use, keeps level order apart from the gameplay's random draws.
#include <cstdint>
#include <random>
#include <utility>

class MixArray {
public:
    // Fisher-Yates: each element swaps with one at or below it, from the top down. Arrays of length
    // 0 or 1 stay as they are.
    template <class Array>
    static void Shuffle(Array& array) {
        using std::size;
        int n = int(size(array));
        for (int j = n - 1; j >= 1; --j) {
            int k = std::uniform_int_distribution<int>(0, j)(rng());
            using std::swap;
            swap(array[k], array[j]);
        }
    }

    // Repeatable orders for tests and tools.
    static void Seed(std::uint32_t seed) { rng().seed(seed); }

    static std::mt19937& rng();
};
