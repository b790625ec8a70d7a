/*
 * Turns JSON values into typed fields and copies fields between objects, with one FieldTraits
 * specialisation for each kind of field. Read reports a bad value through the ReadContext and
 * leaves a plain field as it was. Numbers go through NumberProblem, and lists, watched fields and
 * records hand their contents on to the traits of what they hold. References cannot be set while
 * reading: they queue a fixup that looks the path up later, so a field must stay at its address
 * until the fixups have run. Copy sends references through the CopyContext and assigns plain
 * values directly.
 */
#pragma once
// How each kind of field is read from a file and copied. Include this in a component's header (or
// the file where it is registered). Engine modules specialise FieldTraits for their own handles.
#include "engine/core/Object.h"
#include "engine/core/Registry.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace zv {

// Enum names: specialise EnumNames<E> with a static Names() returning the value names in order.
template <class E>
struct EnumNames;

namespace detail {
template <class T>
concept HasEnumNames = requires { EnumNames<T>::Names(); };
// The base class test comes first, so a component with a Reflect of its own is never taken for a
// record.
template <class T>
concept IsRecord = !std::is_base_of_v<Component, T> && requires(TypeBuilder<T>& b) { T::Reflect(b); };
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
} // namespace detail

template <class E>
const char* EnumName(E value) {
    // The value is used as an index, so the enum must count from 0 without gaps in the order of
    // Names(). The list is local to this call, so the texts it holds must outlive it, as string
    // literals do.
    auto names = EnumNames<E>::Names();
    int i = int(value);
    return i >= 0 && i < int(names.size()) ? names[size_t(i)] : "?";
}

// A JSON number taken as F only when it means the same there: finite, inside F's range, and whole
// for an integer field. Returns nullptr and sets v, or says why not (v untouched); never a cast.
// Every hand-written reader of outside files takes its numbers through this.
template <class F>
const char* NumberProblem(const Json& j, F& v) {
    if (!j.is_number()) return "expected a number";
    if constexpr (std::is_integral_v<F>) {
        using L = std::numeric_limits<F>;
        // Unsigned has to be asked first, because is_number_integer is also true for unsigned
        // values, and one above the signed 64-bit maximum would turn negative in the branch below.
        if (j.is_number_unsigned()) {
            auto u = j.get<std::uint64_t>();
            if (u > std::uint64_t(L::max())) return "number out of range";
            v = F(u);
        } else if (j.is_number_integer()) {
            auto i = j.get<std::int64_t>();
            // An unsigned field refuses negatives before the cast: -1 cast to 64 bits becomes the
            // largest value and would pass the maximum test of a 64-bit field.
            if constexpr (std::is_signed_v<F>) {
                if (i < std::int64_t(L::min()) || i > std::int64_t(L::max())) return "number out of range";
            } else if (i < 0 || std::uint64_t(i) > std::uint64_t(L::max())) {
                return "number out of range";
            }
            v = F(i);
        } else {
            // A whole number written in floating form is still accepted for an integer field: 3.0
            // gives 3, while 3.5 is refused.
            double d = j.get<double>();
            if (!std::isfinite(d)) return "number is not finite";
            if (d != std::trunc(d)) return "expected a whole number";
            if (!(d >= double(L::min()) && d <= double(L::max()))) return "number out of range";
            v = F(d);
        }
    } else {
        double d = j.get<double>();
        if (!std::isfinite(d)) return "number is not finite";
        // Checked while still a double, before narrowing: 1e39 is finite here but above the float
        // maximum of about 3.4e38. The range is symmetric, so fabs covers both signs.
        if (std::fabs(d) > double(std::numeric_limits<F>::max())) return "number out of range";
        v = F(d);
    }
    return nullptr;
}

// The same with bounds: a number outside [lo, hi] says so.
template <class F>
std::string NumberProblem(const Json& j, F& v, F lo, F hi) {
    // Read into a local first, so v keeps its old value when the number fits F but not the bounds.
    // An empty result means success.
    F read{};
    const char* why = NumberProblem(j, read);
    // Past what F holds is outside the bounds too, and the bounds say more (unless they are F's own).
    bool narrower = lo > std::numeric_limits<F>::lowest() || hi < std::numeric_limits<F>::max();
    // With bounds 0 to 10, a float field given 1e39 goes on to the message that names the bounds.
    // A wrong type or a fraction keeps its own reason.
    if (why && !(narrower && std::string_view(why) == "number out of range")) return why;
    if (why || read < lo || read > hi) {
        auto text = [](F x) {
            std::string t = std::to_string(x);
            // std::to_string writes six decimals for floating types, so 0.500000 is trimmed to 0.5
            // and 10.000000 to 10. Integers have no point and are left alone, otherwise 100 would
            // become 1.
            if (t.find('.') != std::string::npos) {
                t.erase(t.find_last_not_of('0') + 1);
                if (t.back() == '.') t.pop_back();
            }
            return t;
        };
        return "expected a number from " + text(lo) + " to " + text(hi);
    }
    v = read;
    return {};
}

namespace detail {
template <class F>
bool ReadNumber(const Json& j, F& v, ReadContext& ctx) {
    if (const char* why = NumberProblem(j, v)) return ctx.Fail(why), false;
    return true;
}
} // namespace detail

template <class F>
struct FieldTraits<F, std::enable_if_t<std::is_arithmetic_v<F> && !std::is_same_v<F, bool>>> {
    static void Read(const Json& j, F& v, ReadContext& ctx) { detail::ReadNumber(j, v, ctx); }
    static void Copy(const F& s, F& d, CopyContext&) { d = s; }
};

template <>
struct FieldTraits<bool> {
    static void Read(const Json& j, bool& v, ReadContext& ctx) {
        // Integers are accepted too, and every one but 0 is true. A floating number such as 1.0 is
        // refused.
        if (j.is_boolean()) v = j.get<bool>();
        else if (j.is_number_integer()) v = j.get<std::int64_t>() != 0;
        else ctx.Fail("expected true or false");
    }
    static void Copy(const bool& s, bool& d, CopyContext&) { d = s; }
};

template <>
struct FieldTraits<std::string> {
    static void Read(const Json& j, std::string& v, ReadContext& ctx) {
        if (!j.is_string()) return ctx.Fail("expected a string");
        v = j.get<std::string>();
    }
    static void Copy(const std::string& s, std::string& d, CopyContext&) { d = s; }
};

namespace detail {
inline bool ReadFloats(const Json& j, float* out, int n, ReadContext& ctx) {
    // Exactly n numbers, except that a three-part value may leave out its last: out[2] then keeps
    // what the caller put there. A failure can leave out partly written, so callers pass a
    // temporary and use it only on true.
    if (j.is_array() && int(j.size()) >= n - (n == 3 ? 1 : 0) && int(j.size()) <= n) {
        for (int i = 0; i < int(j.size()); ++i) {
            if (!ReadNumber(j[size_t(i)], out[i], ctx)) return false;
        }
        return true;
    }
    ctx.Fail("expected an array of " + std::to_string(n) + " numbers");
    return false;
}
} // namespace detail

template <>
struct FieldTraits<Vec2> {
    static void Read(const Json& j, Vec2& v, ReadContext& ctx) {
        float f[2] = {v.x, v.y};
        if (detail::ReadFloats(j, f, 2, ctx)) v = {f[0], f[1]};
    }
    static void Copy(const Vec2& s, Vec2& d, CopyContext&) { d = s; }
};

template <>
struct FieldTraits<Vec3> {
    static void Read(const Json& j, Vec3& v, ReadContext& ctx) {
        // The third number starts at 0 and not at v.z, so [5, 7] gives (5, 7, 0) whatever v held
        // before.
        float f[3] = {v.x, v.y, 0};
        if (detail::ReadFloats(j, f, 3, ctx)) v = {f[0], f[1], f[2]};
    }
    static void Copy(const Vec3& s, Vec3& d, CopyContext&) { d = s; }
};

// Colours: [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
bool ParseHexColor(const std::string& text, Color& out);

template <>
struct FieldTraits<Color> {
    static void Read(const Json& j, Color& v, ReadContext& ctx) {
        if (j.is_string()) {
            if (!ParseHexColor(j.get<std::string>(), v)) ctx.Fail("bad colour text");
            return;
        }
        // Alpha starts at 1, so three numbers give an opaque colour. The channels gather in f, and
        // one bad number leaves v untouched.
        float f[4] = {v.r, v.g, v.b, 1};
        if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
            for (size_t i = 0; i < j.size(); ++i) {
                if (!detail::ReadNumber(j[i], f[i], ctx)) return;
            }
            v = {f[0], f[1], f[2], f[3]};
        } else {
            ctx.Fail("expected a colour");
        }
    }
    static void Copy(const Color& s, Color& d, CopyContext&) { d = s; }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const Json& j, E& v, ReadContext& ctx) {
        if (j.is_number_integer()) {
            // Read as an int first, so a number too large for int is reported instead of being cut
            // down by the cast.
            int i = 0;
            if (!detail::ReadNumber(j, i, ctx)) return;
            if constexpr (detail::HasEnumNames<E>) {
                // With names known, the number must be the index of one: three names allow 0 to 2.
                // An enum without EnumNames takes any int.
                if (i < 0 || i >= int(EnumNames<E>::Names().size())) return ctx.Fail("enum value out of range");
            }
            v = static_cast<E>(i);
            return;
        }
        if constexpr (detail::HasEnumNames<E>) {
            if (j.is_string()) {
                auto names = EnumNames<E>::Names();
                // The match is exact, including case, and the position in the list becomes the
                // enum value, the reverse of EnumName.
                for (size_t i = 0; i < names.size(); ++i)
                    if (j.get<std::string>() == names[i]) {
                        v = static_cast<E>(int(i));
                        return;
                    }
                return ctx.Fail("unknown value \"" + j.get<std::string>() + "\"");
            }
        }
        ctx.Fail("expected an enum value");
    }
    static void Copy(const E& s, E& d, CopyContext&) { d = s; }
};

// "path/to/object" or "path/to/object:ComponentType" inside the same file; "" or null is none.
struct RefPath {
    std::string objectPath;
    std::string componentType;
    static RefPath Split(const std::string& text);
};

Component* FindComponentForRef(Object* o, const std::string& typeName, const TypeInfo* wanted);

template <>
struct FieldTraits<Ref<Object>> {
    static void Read(const Json& j, Ref<Object>& v, ReadContext& ctx) {
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return v.Reset();
        if (!j.is_string()) return ctx.Fail("expected a path");
        auto path = j.get<std::string>();
        auto place = ctx.place;
        // The field is captured by address, but the path and place by value, since ctx.place
        // changes as reading goes on. The fixup uses the context it is handed when run, not the
        // one that queued it. If nothing is found, an error is recorded and the reference ends up
        // empty.
        ctx.fixups.push_back([&v, path, place](ReadContext& c) {
            Object* o = c.findObject(RefPath::Split(path).objectPath);
            if (!o) c.errors.push_back(c.file + ": " + place + ": no object at \"" + path + "\"");
            v = Ref<Object>(o);
        });
    }
    static void Copy(const Ref<Object>& s, Ref<Object>& d, CopyContext& ctx) {
        // The target goes through ctx.Map, which decides what the copy points at. An empty
        // reference is not mapped and stays empty.
        d = s ? Ref<Object>(ctx.Map(s.Get())) : Ref<Object>();
    }
};

template <class C>
struct FieldTraits<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static void Read(const Json& j, Ref<C>& v, ReadContext& ctx) {
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return v.Reset();
        if (!j.is_string()) return ctx.Fail("expected a path");
        auto path = j.get<std::string>();
        auto place = ctx.place;
        ctx.fixups.push_back([&v, path, place](ReadContext& c) {
            RefPath rp = RefPath::Split(path);
            Object* o = c.findObject(rp.objectPath);
            Component* comp = o ? FindComponentForRef(o, rp.componentType, Registry::Get().Of<C>()) : nullptr;
            // The cast checks the type once more, so a component that is not a C gives the same
            // error and empty reference as a missing one.
            C* typed = dynamic_cast<C*>(comp);
            if (!typed) c.errors.push_back(c.file + ": " + place + ": no component at \"" + path + "\"");
            v = Ref<C>(typed);
        });
    }
    static void Copy(const Ref<C>& s, Ref<C>& d, CopyContext& ctx) {
        // The static_cast down to C is unchecked: Map must return null or a component that is a C.
        d = s ? Ref<C>(static_cast<C*>(ctx.Map(static_cast<Component*>(s.Get())))) : Ref<C>();
    }
};

template <class E>
struct FieldTraits<std::vector<E>> {
    static void Read(const Json& j, std::vector<E>& v, ReadContext& ctx) {
        // Tested before the clear, so a value that is not a list leaves the old elements in place.
        if (!j.is_array()) return ctx.Fail("expected a list");
        // Reserve first: fixups keep addresses of the elements.
        v.clear();
        v.reserve(j.size());
        auto place = ctx.place;
        for (size_t i = 0; i < j.size(); ++i) {
            // Each element adds its index to the place, so nested lists read like name[2][0] in an
            // error. The outer place is put back after the loop.
            ctx.place = place + "[" + std::to_string(i) + "]";
            v.emplace_back();
            // A bad element does not end the loop. It keeps its default value, so later elements
            // keep their positions and the list stays as long as the one in the file.
            FieldTraits<E>::Read(j[i], v.back(), ctx);
        }
        ctx.place = place;
    }
    static void Copy(const std::vector<E>& s, std::vector<E>& d, CopyContext& ctx) {
        // Clearing first gives every element a fresh default before its Copy runs. s and d must be
        // different lists, or the source would be emptied here.
        d.clear();
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldTraits<E>::Copy(s[i], d[i], ctx);
    }
};

// A watched field reads and copies as its value; the write tells its owner. Only for plain values:
// references inside would move with the temporary.
template <class T, class O>
struct FieldTraits<Watched<T, O>> {
    static_assert(!detail::IsRef<T>::value, "a watched field holds a plain value");
    static void Read(const Json& j, Watched<T, O>& v, ReadContext& ctx) {
        // Starts from the current value, because Read may leave it unchanged on an error. The
        // assignment below happens even then, with the old value.
        T value = v.Get();
        FieldTraits<T>::Read(j, value, ctx);
        v = std::move(value);
    }
    static void Copy(const Watched<T, O>& s, Watched<T, O>& d, CopyContext& ctx) {
        // Starts from the destination's value, so whatever the inner Copy does not write is kept.
        T value = d.Get();
        FieldTraits<T>::Copy(s.Get(), value, ctx);
        d = std::move(value);
    }
};

// Plain records with their own static Reflect (nested data such as RewardData).
void ReadRecordFields(const TypeInfo* info, const Json& j, void* self, ReadContext& ctx);

template <class R>
struct FieldTraits<R, std::enable_if_t<detail::IsRecord<R> && !detail::IsRef<R>::value>> {
    static const TypeInfo* Info() {
        // Looked up on each call and null when R is not registered: Read then reports an error,
        // while Copy leaves d as it is.
        const TypeInfo* info = Registry::Get().Of<R>();
        return info;
    }
    static void Read(const Json& j, R& v, ReadContext& ctx) {
        const TypeInfo* info = Info();
        if (!info) return ctx.Fail("record type is not registered");
        ReadRecordFields(info, j, &v, ctx);
    }
    static void Copy(const R& s, R& d, CopyContext& ctx) {
        if (const TypeInfo* info = Info()) info->CopyFields(&s, &d, ctx);
    }
};

template <class T>
template <class C>
    requires std::is_base_of_v<Component, C>
TypeBuilder<T>& TypeBuilder<T>::Method(const char* name, void (T::*fn)(C*)) {
    // Registers the method as one that takes an object and finds the component at call time. An
    // empty reference calls fn with nullptr, so a method bound this way must accept null.
    return Add(name, MethodInfo::ArgKind::Object, [fn](void* s, const Arg& a) {
        Object* o = std::get<Ref<Object>>(a).Get();
        (static_cast<T*>(s)->*fn)(o ? o->GetComponent<C>() : nullptr);
    });
}

} // namespace zv
