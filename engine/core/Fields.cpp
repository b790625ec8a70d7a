/*
 * Turns JSON values into colours, reference paths, record fields and events, and raises those
 * events. Readers report faults through the ReadContext and carry on where they can, moving
 * ctx.place along so that each message names its spot. Event targets are only noted while reading;
 * fixups look them up once the tree exists, and copying maps them to the copied objects.
 */
#include "engine/core/Fields.h"

#include "engine/core/Event.h"
#include "engine/core/Log.h"

#include <cstdlib>

namespace zv {

// Takes "#RRGGBB" or "#RRGGBBAA" and leaves out alone when it returns false.
bool ParseHexColor(const std::string& text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    // Every digit is checked first, because strtol would stop at a bad one and return a partial
    // value.
    for (size_t i = 1; i < text.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    auto byte = [&](size_t i) { return int(std::strtol(text.substr(i, 2).c_str(), nullptr, 16)); };
    // "#FF8000" gives 255, 128, 0, and alpha 255 since it has no fourth pair.
    out = Color::FromBytes(byte(1), byte(3), byte(5), text.size() == 9 ? byte(7) : 255);
    return true;
}

RefPath RefPath::Split(const std::string& text) {
    RefPath r;
    // The last colon splits, so "Content/Hand:LevelMap" gives the object path "Content/Hand" and
    // the type "LevelMap". Without a colon the type stays empty.
    size_t colon = text.rfind(':');
    if (colon == std::string::npos) {
        r.objectPath = text;
    } else {
        r.objectPath = text.substr(0, colon);
        r.componentType = text.substr(colon + 1);
    }
    return r;
}

// With a type name only that type is looked up, and it must also fit wanted; there is no falling
// back to other components. Without one, the first component that fits is taken, and a null wanted
// accepts any. The object must not be null.
Component* FindComponentForRef(Object* o, const std::string& typeName, const TypeInfo* wanted) {
    if (!typeName.empty()) {
        const TypeInfo* t = Registry::Get().Find(typeName);
        if (!t) return nullptr;
        Component* c = o->GetComponent(t);
        return c && (!wanted || c->Type()->IsA(wanted)) ? c : nullptr;
    }
    for (auto& c : o->Components())
        if (!wanted || (c->Type() && c->Type()->IsA(wanted))) return c.get();
    return nullptr;
}

// self must point to an instance of the type info describes, as the field readers get it untyped.
// Fields the file leaves out keep their values, and after a fault the record may be partly filled.
void ReadRecordFields(const TypeInfo* info, const Json& j, void* self, ReadContext& ctx) {
    if (!j.is_object()) return ctx.Fail("expected an object for " + info->name);
    auto place = ctx.place;
    for (auto& [key, value] : j.items()) {
        const FieldInfo* f = info->FindField(key);
        ctx.place = place + "." + key;
        if (!f) {
            ctx.Fail("unknown field \"" + key + "\" of " + info->name);
            continue;
        }
        f->read(value, self, ctx);
    }
    ctx.place = place;
    for (const FieldInfo& f : info->fields)
        if (f.required && !j.contains(f.name)) ctx.Fail("missing field \"" + f.name + "\" of " + info->name);
}

// ---- events ----

void Event::Invoke() const {
    // Copies: a listener may change the list it is called from.
    auto entries = entries_;
    for (auto& e : entries) {
        Object* o = e.target.Get();
        if (!o) {
            Log::Warning("event target is gone, skipping " + e.component + "." + e.method);
            continue;
        }
        Component* c = nullptr;
        if (!e.component.empty()) {
            c = o->GetComponent(Registry::Get().Find(e.component));
        } else {
            for (auto& comp : o->Components())
                if (comp->Type() && comp->Type()->FindMethod(e.method)) {
                    // Only the first component with the method is called, even if others have it
                    // too.
                    c = comp.get();
                    break;
                }
        }
        if (!c) {
            Log::Warning("event target " + o->Describe() + " has no " +
                         (e.component.empty() ? "component with " + e.method : e.component));
            continue;
        }
        Registry::Get().Call(c, e.method, e.arg);
    }
    // Copied after the entries have run, so a listener that an entry's method adds is called in
    // this same round.
    auto listeners = listeners_;
    for (auto& l : listeners) {
        // A listener that throws is logged, and those after it still run.
        try {
            l();
        } catch (const std::exception& ex) {
            Log::Error(std::string("event listener failed: ") + ex.what());
        }
    }
}

void FieldTraits<Event>::Read(const Json& j, Event& v, ReadContext& ctx) {
    if (!j.is_array()) return ctx.Fail("expected a list of event entries");
    // The file's list replaces the entries already there instead of adding to them.
    v.Entries().clear();
    v.Entries().reserve(j.size());
    // If the second of three entries is bad, this holds 0 and 2, so the second loop finds the
    // right JSON for each kept entry.
    std::vector<size_t> source; // the file's index of each kept entry (bad ones are skipped)
    auto place = ctx.place;
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& e = j[i];
        ctx.place = place + "[" + std::to_string(i) + "]";
        if (!e.is_object() || !e.contains("method") || !e["method"].is_string()) {
            ctx.Fail("an event entry needs a \"method\"");
            continue;
        }
        Event::Entry entry;
        entry.method = e["method"].get<std::string>();
        if (e.contains("component")) {
            if (!e["component"].is_string() || !Registry::Get().Find(e["component"].get<std::string>())) {
                ctx.Fail("unknown component type in event entry");
                continue;
            }
            entry.component = e["component"].get<std::string>();
            const TypeInfo* t = Registry::Get().Find(entry.component);
            if (!t->FindMethod(entry.method)) {
                ctx.Fail(entry.component + " has no method \"" + entry.method + "\"");
                continue;
            }
        }
        if (e.contains("arg")) {
            const Json& a = e["arg"];
            if (a.is_boolean()) entry.arg = a.get<bool>();
            else if (a.is_number_integer()) {
                int n = 0;
                if (!detail::ReadNumber(a, n, ctx)) continue;
                entry.arg = n;
            } else if (a.is_number()) {
                float f = 0;
                if (!detail::ReadNumber(a, f, ctx)) continue;
                entry.arg = f;
                // A method that takes an int gets one only when the number is one an int holds.
                const TypeInfo* t = entry.component.empty() ? nullptr : Registry::Get().Find(entry.component);
                const MethodInfo* m = t ? t->FindMethod(entry.method) : nullptr;
                int n = 0;
                // n only tests the number; the entry keeps the float.
                if (m && m->kind == MethodInfo::ArgKind::Int && !detail::ReadNumber(a, n, ctx)) continue;
            } else if (a.is_array() && a.size() >= 2) {
                Vec3 p;
                FieldTraits<Vec3>::Read(a, p, ctx);
                entry.arg = p;
            } else if (a.is_string()) {
                // A string argument is a path when the method takes an object.
                const TypeInfo* t = entry.component.empty() ? nullptr : Registry::Get().Find(entry.component);
                const MethodInfo* m = t ? t->FindMethod(entry.method) : nullptr;
                entry.arg = a.get<std::string>();
                // The empty reference marks the argument as an object path; the loop below
                // recognises it by its type and reads the path from the JSON again.
                if (m && m->kind == MethodInfo::ArgKind::Object) entry.arg = Ref<Object>();
            }
        }
        if (e.contains("target") && !e["target"].is_string()) {
            ctx.Fail("an event target is a path");
            continue;
        }
        v.Entries().push_back(std::move(entry));
        source.push_back(i);
    }
    // Targets (and object arguments) resolve once the whole tree exists.
    for (size_t i = 0; i < v.Entries().size(); ++i) {
        const Json& e = j[source[i]];
        std::string target = e.contains("target") ? e["target"].get<std::string>() : "";
        std::string argPath = std::holds_alternative<Ref<Object>>(v.Entries()[i].arg) ? e["arg"].get<std::string>() : "";
        std::string where = place + "[" + std::to_string(source[i]) + "]";
        // Holds the event by reference and the entry by index, so the event must stay where it is
        // until the fixups run. The texts are copied because the locals end with this loop, and
        // ctx.place has moved on by then.
        ctx.fixups.push_back([&v, i, target, argPath, where](ReadContext& c) {
            auto& entry = v.Entries()[i];
            Object* o = c.findObject(target);
            if (!o) c.errors.push_back(c.file + ": " + where + ": no event target at \"" + target + "\"");
            entry.target = Ref<Object>(o);
            if (!argPath.empty()) {
                Object* a = c.findObject(argPath);
                if (!a) c.errors.push_back(c.file + ": " + where + ": no object at \"" + argPath + "\"");
                entry.arg = Ref<Object>(a);
            }
        });
    }
    ctx.place = place;
}

void FieldTraits<Event>::Copy(const Event& s, Event& d, CopyContext& ctx) {
    // Only entries are copied; listeners added in code stay with the original.
    d.Entries() = s.Entries();
    for (auto& e : d.Entries()) {
        // Done for object arguments as well, so a copied button acts on its own copy of the tree
        // and not on the original.
        if (e.target) e.target = Ref<Object>(ctx.Map(e.target.Get()));
        if (auto* r = std::get_if<Ref<Object>>(&e.arg); r && *r) *r = Ref<Object>(ctx.Map(r->Get()));
    }
}

} // namespace zv
