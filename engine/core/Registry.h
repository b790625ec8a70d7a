#pragma once
// The type registry: every component type and plain record registers its name, a factory, its data
// fields and its callable methods. Scene and template files are read through it, copies are made
// through it, and events wired in data call methods through it.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

namespace zv {

class Object;
class Component;
struct TypeInfo;

using Json = nlohmann::json;

// A value handed to a method called by name: from an event wired in data, an animation event or a
// delayed call.
using Arg = std::variant<std::monostate, int, float, bool, std::string, Ref<Object>, Vec3>;

// Collects the errors of one read and the references to resolve once the whole tree exists.
struct ReadContext {
    std::string file;
    std::string place; // "Level 12/Content/Hand:HandControll.speed"
    std::vector<std::string> errors;
    // Resolves a path of the file into an object (nullptr when there is none).
    std::function<Object*(const std::string&)> findObject;
    std::vector<std::function<void(ReadContext&)>> fixups;

    void Fail(const std::string& what) { errors.push_back(file + ": " + place + ": " + what); }
};

// Maps originals to copies while a subtree is copied.
struct CopyContext {
    std::unordered_map<const Object*, Object*> objects;
    std::unordered_map<const Component*, Component*> components;
    Object* Map(Object* o) const {
        auto it = objects.find(o);
        return it == objects.end() ? o : it->second;
    }
    Component* Map(Component* c) const {
        auto it = components.find(c);
        return it == components.end() ? c : it->second;
    }
};

// How a field type is read from JSON and copied. Specialise for new kinds (engine modules add
// their asset handles this way).
template <class F, class Enable = void>
struct FieldTraits;

struct FieldInfo {
    std::string name;
    bool required = false; // a record read from a file must name it (see TypeBuilder::Required)
    std::function<void(const Json&, void* self, ReadContext&)> read;
    std::function<void(const void* src, void* dst, CopyContext&)> copy;
};

struct MethodInfo {
    std::string name;
    enum class ArgKind { None, Int, Float, Bool, String, Object, Vec3 } kind = ArgKind::None;
    std::function<void(void* self, const Arg&)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    const TypeInfo* base = nullptr;
    bool isComponent = false;
    // The type (or a base below Component) answers pointer presses on its object's collider.
    bool takesPointer = false;
    std::function<std::unique_ptr<Component>()> create; // components only
    std::function<void*(Component*)> downcast;           // Component* -> this type's pointer
    std::vector<FieldInfo> fields;
    std::map<std::string, MethodInfo> methods;

    const FieldInfo* FindField(const std::string& n) const;
    const MethodInfo* FindMethod(const std::string& n) const;
    bool IsA(const TypeInfo* other) const;
    // Copies every registered field, bases first.
    void CopyFields(const void* src, void* dst, CopyContext& ctx) const;
};

class Registry {
public:
    static Registry& Get();

    template <class T>
    void Add(const std::string& name);
    template <class R>
    void AddRecord(const std::string& name);

    const TypeInfo* Find(const std::string& name) const;
    const TypeInfo* Find(std::type_index t) const;
    template <class T>
    const TypeInfo* Of() const {
        return Find(std::type_index(typeid(T)));
    }
    std::unique_ptr<Component> Create(const std::string& name) const;

    // Calls a method by name on a component; logs and does nothing when there is no such method or
    // the argument does not fit. Returns whether the call was made.
    bool Call(Component* target, const std::string& method, const Arg& arg = {}) const;

private:
    std::map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    TypeInfo& Make(const std::string& name, std::type_index t);
};

// ---- builder used by each type's static Reflect(TypeBuilder<T>&) ----

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class B>
    TypeBuilder& Base() {
        info_.base = Registry::Get().template Of<B>();
        return *this;
    }

    template <class F>
    TypeBuilder& Field(const char* name, F T::*member) {
        FieldInfo f;
        f.name = name;
        f.read = [member](const Json& j, void* self, ReadContext& ctx) {
            FieldTraits<F>::Read(j, static_cast<T*>(self)->*member, ctx);
        };
        f.copy = [member](const void* src, void* dst, CopyContext& ctx) {
            FieldTraits<F>::Copy(static_cast<const T*>(src)->*member, static_cast<T*>(dst)->*member, ctx);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // The field just added must be in a data file's record: its absence is an error, not a default.
    TypeBuilder& Required() {
        if (!info_.fields.empty()) info_.fields.back().required = true;
        return *this;
    }

    TypeBuilder& Method(const char* name, void (T::*fn)()) {
        return Add(name, MethodInfo::ArgKind::None, [fn](void* s, const Arg&) { (static_cast<T*>(s)->*fn)(); });
    }
    TypeBuilder& Method(const char* name, void (T::*fn)(int)) {
        return Add(name, MethodInfo::ArgKind::Int,
                   [fn](void* s, const Arg& a) { (static_cast<T*>(s)->*fn)(std::get<int>(a)); });
    }
    TypeBuilder& Method(const char* name, void (T::*fn)(float)) {
        return Add(name, MethodInfo::ArgKind::Float,
                   [fn](void* s, const Arg& a) { (static_cast<T*>(s)->*fn)(std::get<float>(a)); });
    }
    TypeBuilder& Method(const char* name, void (T::*fn)(bool)) {
        return Add(name, MethodInfo::ArgKind::Bool,
                   [fn](void* s, const Arg& a) { (static_cast<T*>(s)->*fn)(std::get<bool>(a)); });
    }
    TypeBuilder& Method(const char* name, void (T::*fn)(std::string)) {
        return Add(name, MethodInfo::ArgKind::String,
                   [fn](void* s, const Arg& a) { (static_cast<T*>(s)->*fn)(std::get<std::string>(a)); });
    }
    TypeBuilder& Method(const char* name, void (T::*fn)(const std::string&)) {
        return Add(name, MethodInfo::ArgKind::String,
                   [fn](void* s, const Arg& a) { (static_cast<T*>(s)->*fn)(std::get<std::string>(a)); });
    }
    TypeBuilder& Method(const char* name, void (T::*fn)(Vec3)) {
        return Add(name, MethodInfo::ArgKind::Vec3,
                   [fn](void* s, const Arg& a) { (static_cast<T*>(s)->*fn)(std::get<Vec3>(a)); });
    }
    TypeBuilder& Method(const char* name, void (T::*fn)(Object*)) {
        return Add(name, MethodInfo::ArgKind::Object,
                   [fn](void* s, const Arg& a) { (static_cast<T*>(s)->*fn)(std::get<Ref<Object>>(a).Get()); });
    }
    // A method taking a component: the argument object's first component of that type is passed.
    template <class C>
        requires std::is_base_of_v<Component, C>
    TypeBuilder& Method(const char* name, void (T::*fn)(C*));
    // Enums are wired as ints.
    template <class E>
        requires std::is_enum_v<E>
    TypeBuilder& Method(const char* name, void (T::*fn)(E)) {
        return Add(name, MethodInfo::ArgKind::Int,
                   [fn](void* s, const Arg& a) { (static_cast<T*>(s)->*fn)(static_cast<E>(std::get<int>(a))); });
    }

private:
    TypeInfo& info_;
    TypeBuilder& Add(const char* name, MethodInfo::ArgKind kind, std::function<void(void*, const Arg&)> call) {
        info_.methods[name] = MethodInfo{name, kind, std::move(call)};
        return *this;
    }
};

template <class T>
void Registry::Add(const std::string& name) {
    static_assert(std::is_base_of_v<Component, T>, "Add<T> is for components; use AddRecord for records");
    TypeInfo& info = Make(name, std::type_index(typeid(T)));
    info.isComponent = true;
    if constexpr (!std::is_abstract_v<T>) info.create = [] { return std::unique_ptr<Component>(new T()); };
    info.downcast = [](Component* c) -> void* { return dynamic_cast<T*>(c); };
    using PointerCall = void (Component::*)();
    info.takesPointer = !std::is_same_v<decltype(&T::OnPointerPressed), PointerCall> ||
                        !std::is_same_v<decltype(&T::OnPointerReleased), PointerCall>;
    TypeBuilder<T> b(info);
    T::Reflect(b);
}

template <class R>
void Registry::AddRecord(const std::string& name) {
    TypeInfo& info = Make(name, std::type_index(typeid(R)));
    TypeBuilder<R> b(info);
    R::Reflect(b);
}

} // namespace zv
