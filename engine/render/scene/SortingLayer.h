#pragma once
// The project's sorting layers, drawn in this order. Files name them ("Props"); an unknown name
// is logged and falls back to Default, so a typo shows the object rather than refusing the scene.
#include "engine/core/Fields.h"
#include "engine/core/Log.h"

#include <array>

namespace zv {

enum class SortingLayer { Background, Default, Props, Hand, Foreground, UI };

template <>
struct EnumNames<SortingLayer> {
    static std::array<const char*, 6> Names() {
        return {"Background", "Default", "Props", "Hand", "Foreground", "UI"};
    }
};

template <>
struct FieldTraits<SortingLayer> {
    static void Read(const Json& j, SortingLayer& v, ReadContext& ctx) {
        auto names = EnumNames<SortingLayer>::Names();
        if (j.is_number_integer()) {
            int i = j.get<int>();
            if (i >= 0 && i < int(names.size())) {
                v = SortingLayer(i);
                return;
            }
        } else if (j.is_string()) {
            for (size_t i = 0; i < names.size(); ++i)
                if (j.get<std::string>() == names[i]) {
                    v = SortingLayer(int(i));
                    return;
                }
        } else {
            return ctx.Fail("expected a sorting layer name");
        }
        Log::Warning(ctx.file + ": " + ctx.place + ": no sorting layer " + j.dump() + "; using Default");
        v = SortingLayer::Default;
    }
    static void Copy(const SortingLayer& s, SortingLayer& d, CopyContext&) { d = s; }
};

} // namespace zv
