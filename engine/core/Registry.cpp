/*
 * Keeps one TypeInfo per registered name and uses it to build components and call their methods
 * from strings found in data. Registration fills a TypeInfo through Make; lookups then go by name
 * or by C++ type. A component made by Create carries its TypeInfo, and Call starts from there to
 * find the method, convert the argument and run it. Searches in a TypeInfo walk the base chain, so
 * inherited fields and methods need no second registration.
 */
#include "engine/core/Registry.h"

#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace zv {

Registry& Registry::Get() {
    static Registry r;
    return r;
}

// Registering a name again reuses its TypeInfo, so pointers already held to it, such as a derived
// type's base, stay valid. The fields are emptied because the builder appends to them and would
// otherwise list each one twice.
TypeInfo& Registry::Make(const std::string& name, std::type_index t) {
    auto& slot = byName_[name];
    if (!slot) slot = std::make_unique<TypeInfo>();
    slot->name = name;
    slot->type = t;
    slot->fields.clear();
    slot->methods.clear();
    byType_[t] = slot.get();
    return *slot;
}

const TypeInfo* Registry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::Find(std::type_index t) const {
    auto it = byType_.find(t);
    return it == byType_.end() ? nullptr : it->second;
}

// Records and abstract components have no factory, so their names give null just as an unknown
// name does.
std::unique_ptr<Component> Registry::Create(const std::string& name) const {
    const TypeInfo* info = Find(name);
    if (!info || !info->create) return nullptr;
    auto c = info->create();
    c->type_ = info;
    return c;
}

bool Registry::Call(Component* target, const std::string& method, const Arg& arg) const {
    if (!target) return false;
    const TypeInfo* info = target->Type();
    const MethodInfo* m = info ? info->FindMethod(method) : nullptr;
    if (!m) {
        Log::Warning("no method \"" + method + "\" on " + target->TypeName());
        return false;
    }
    Arg a = arg;
    using K = MethodInfo::ArgKind;
    // Numbers written in data fit either numeric kind.
    if (m->kind == K::Float && std::holds_alternative<int>(a)) a = float(std::get<int>(a));
    if (m->kind == K::Int && std::holds_alternative<float>(a)) {
        // Only a float that an int can hold; anything else does not fit (and is not a cast).
        float f = std::get<float>(a);
        // The upper bound is strict because 2147483647 has no exact float and rounds up to
        // 2147483648, one past the largest int. So 2.9 becomes 2, while 3e9 stays a float and is
        // refused below.
        if (std::isfinite(f) && f >= -2147483648.0f && f < 2147483648.0f) a = int(f);
    }
    if (m->kind == K::Int && std::holds_alternative<std::monostate>(a)) a = 0;
    if (m->kind == K::Float && std::holds_alternative<std::monostate>(a)) a = 0.0f;
    if (m->kind == K::Bool && std::holds_alternative<std::monostate>(a)) a = false;
    if (m->kind == K::Bool && std::holds_alternative<int>(a)) a = std::get<int>(a) != 0;
    if (m->kind == K::String && std::holds_alternative<std::monostate>(a)) a = std::string();
    if (m->kind == K::Object && std::holds_alternative<std::monostate>(a)) a = Ref<Object>();
    if (m->kind == K::Vec3 && std::holds_alternative<std::monostate>(a)) a = Vec3{};
    bool fits = (m->kind == K::None) || (m->kind == K::Int && std::holds_alternative<int>(a)) ||
                (m->kind == K::Float && std::holds_alternative<float>(a)) ||
                (m->kind == K::Bool && std::holds_alternative<bool>(a)) ||
                (m->kind == K::String && std::holds_alternative<std::string>(a)) ||
                (m->kind == K::Object && std::holds_alternative<Ref<Object>>(a)) ||
                (m->kind == K::Vec3 && std::holds_alternative<Vec3>(a));
    if (!fits) {
        Log::Warning("argument does not fit " + target->TypeName() + "." + method);
        return false;
    }
    void* self = info->downcast ? info->downcast(target) : target;
    try {
        m->call(self, a);
    } catch (const std::exception& e) {
        // The result stays true after an exception, as the method was entered.
        Log::Error(target->TypeName() + "." + method + " failed: " + e.what());
    }
    return true;
}

const FieldInfo* TypeInfo::FindField(const std::string& n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& n) const {
    // The nearest type wins: a method registered under the same name in a derived type hides the
    // base's.
    for (const TypeInfo* t = this; t; t = t->base) {
        auto it = t->methods.find(n);
        if (it != t->methods.end()) return &it->second;
    }
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo* other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == other) return true;
    return false;
}

void TypeInfo::CopyFields(const void* src, void* dst, CopyContext& ctx) const {
    if (base) base->CopyFields(src, dst, ctx);
    for (auto& f : fields) f.copy(src, dst, ctx);
}

} // namespace zv
