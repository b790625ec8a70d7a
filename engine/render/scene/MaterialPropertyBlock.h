#pragma once
// Per-renderer material values by name ("_OutlineSize", "_OutlineColor"). Game code reads the
// block, changes it and writes it back; files give it as {"_OutlineSize": 5, "_OutlineColor": "#FFCC00"}.
#include "engine/core/Fields.h"

#include <map>
#include <string>

namespace zv {

class MaterialPropertyBlock {
public:
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    float GetFloat(const std::string& name, float fallback = 0) const;
    void SetColor(const std::string& name, Color value) { colors_[name] = value; }
    Color GetColor(const std::string& name, Color fallback = Color::White()) const;
    bool HasFloat(const std::string& name) const { return floats_.count(name) != 0; }
    bool HasColor(const std::string& name) const { return colors_.count(name) != 0; }
    bool IsEmpty() const { return floats_.empty() && colors_.empty(); }
    void Clear();
    bool operator==(const MaterialPropertyBlock&) const = default;

private:
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
};

template <>
struct FieldTraits<MaterialPropertyBlock> {
    // Numbers become floats; colour texts and [r, g, b(, a)] lists become colours.
    static void Read(const Json& j, MaterialPropertyBlock& v, ReadContext& ctx);
    static void Copy(const MaterialPropertyBlock& s, MaterialPropertyBlock& d, CopyContext&) { d = s; }
};

} // namespace zv
