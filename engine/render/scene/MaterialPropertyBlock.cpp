/*
 * Looks up named floats and colours, kept in two separate maps so that one name may have both, and
 * fills a block from a JSON object, adding to what the block already holds.
 */
#include "engine/render/scene/MaterialPropertyBlock.h"

namespace zv {

float MaterialPropertyBlock::GetFloat(const std::string& name, float fallback) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? fallback : it->second;
}

Color MaterialPropertyBlock::GetColor(const std::string& name, Color fallback) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? fallback : it->second;
}

void MaterialPropertyBlock::Clear() {
    floats_.clear();
    colors_.clear();
}

void FieldTraits<MaterialPropertyBlock>::Read(const Json& j, MaterialPropertyBlock& v, ReadContext& ctx) {
    if (!j.is_object()) return ctx.Fail("expected an object of material values");
    std::string place = ctx.place;
    for (auto& [name, value] : j.items()) {
        // The place names the entry while it is read, and is put back after the loop for the
        // caller.
        ctx.place = place + "." + name;
        if (value.is_number()) {
            v.SetFloat(name, value.get<float>());
        } else if (value.is_string() || value.is_array()) {
            Color c;
            // An unchanged error count is the sign that the colour was read; otherwise it is not
            // stored.
            size_t before = ctx.errors.size();
            FieldTraits<Color>::Read(value, c, ctx);
            if (ctx.errors.size() == before) v.SetColor(name, c);
        } else {
            ctx.Fail("expected a number or a colour");
        }
    }
    ctx.place = place;
}

} // namespace zv
