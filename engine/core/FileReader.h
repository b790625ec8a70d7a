#pragma once
// The common part of the hand-written readers of outside files (clips, controllers, settings, the
// font list, house ads): the first problem found, said as "file: place: reason", and numbers taken
// only when they are finite and within what the field means.
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

#include <string>

namespace zv {

struct FileReader {
    std::string source;
    std::string error;

    bool Fail(const std::string& place, const std::string& what) {
        if (error.empty()) error = source + ": " + place + ": " + what;
        return false;
    }
    template <class F>
    bool Number(const Json& v, F& out, const std::string& place, F lo, F hi) {
        std::string why = NumberProblem(v, out, lo, hi);
        return why.empty() || Fail(place, why);
    }
    // A float of a world coordinate, size or time: finite and within the world bound.
    bool Number(const Json& v, float& out, const std::string& place, float bound = kWorldBound) {
        return Number<float>(v, out, place, -bound, bound);
    }
};

} // namespace zv
