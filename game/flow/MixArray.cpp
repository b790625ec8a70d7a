/*
 * Holds the one generator that Shuffle and Seed calls share.
 */
#include "game/flow/MixArray.h"

#include <chrono>

std::mt19937& MixArray::rng() {
    static std::mt19937 generator{
        static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count())};
    return generator;
}
