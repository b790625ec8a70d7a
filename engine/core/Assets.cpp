/*
 * Finds the asset folder, reads JSON files into detached object trees, keeps loaded templates and
 * copies them into scenes. Reading and copying both take two passes: the first builds the objects
 * and components, the second resolves references, because a reference may point to something that
 * comes later in the tree. Faults found while reading collect in a ReadContext, and a tree with
 * any fault is dropped whole. The root folder and the template cache are one shared state behind
 * S().
 */
#include "engine/core/Assets.h"

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace zv {

namespace {
// The map owns the loaded templates. The pointers LoadTemplate gives out point into it and end
// with their entry.
struct AssetState {
    std::string root = "assets";
    std::unordered_map<std::string, std::unique_ptr<Object>> templates;
};
// Built on the first call, so code that runs during static initialisation can already use it.
AssetState& S() {
    static AssetState s;
    return s;
}

std::unique_ptr<Object> ReadNode(const Json& j, ReadContext& ctx, const std::string& path, int depth);
bool WithinWorld(const Vec3& v);

// A node {"template": "screens/SettingPanel", "name": ..., "active": ..., "position": ...} stands for
// the whole tree of that template file, read on its own (its references stay inside it), renamed and
// placed as the node says. References from the including file may point into it. Keeps big scenes
// in one file per screen.
// Position, rotation and scale of a node, each checked against the world bound before it is set.
void ReadTransform(const Json& j, Object& o, ReadContext& ctx) {
    if (j.contains("position")) {
        Vec3 p;
        FieldTraits<Vec3>::Read(j["position"], p, ctx);
        if (!WithinWorld(p)) ctx.Fail("position beyond the world bound " + std::to_string(int(kWorldBound)));
        else o.SetLocalPosition(p);
    }
    if (j.contains("rotation")) {
        float r = 0;
        FieldTraits<float>::Read(j["rotation"], r, ctx);
        o.SetLocalRotation(r);
    }
    if (j.contains("scale")) {
        Vec3 s{1, 1, 1};
        FieldTraits<Vec3>::Read(j["scale"], s, ctx);
        // Two numbers scale x and y only, so z goes back to 1 whatever the reader put there: [2,
        // 3] gives (2, 3, 1).
        if (j["scale"].is_array() && j["scale"].size() == 2) s.z = 1;
        if (!WithinWorld(s)) ctx.Fail("scale beyond the world bound " + std::to_string(int(kWorldBound)));
        else o.SetLocalScale(s);
    }
}

// The included file is read with a context of its own. Its faults come back as one joined text and
// are reported at the place of this node, and the whole including tree then fails with it.
std::unique_ptr<Object> ReadTemplateNode(const Json& j, ReadContext& ctx, const std::string& path) {
    // Counts includes across files. ReadNode's own depth starts again at 1 in every included file,
    // so it can't stop files that include each other.
    static thread_local int depth = 0;
    ctx.place = path;
    static const char* known[] = {"template", "name", "active", "position", "rotation", "scale"};
    // Keys such as "children" or "components" are reported here, since the included tree brings
    // its own and they would otherwise be ignored without a word.
    for (auto& [key, value] : j.items()) {
        bool ok = false;
        for (const char* k : known) ok = ok || key == k;
        if (!ok) ctx.Fail("unknown key \"" + key + "\" beside \"template\"");
    }
    if (!j["template"].is_string()) {
        ctx.Fail("\"template\" must be an asset path");
        return nullptr;
    }
    // A file that includes itself is read eight times inside itself; the ninth include stops here,
    // and its message travels out through each level.
    if (depth >= 8) {
        ctx.Fail("templates include each other too deeply");
        return nullptr;
    }
    std::string asset = j["template"].get<std::string>(), file = Assets::FilePath(asset), err;
    Json t;
    std::unique_ptr<Object> o;
    ++depth;
    if (Assets::ReadJson(file, t, &err)) o = TreeReader::ReadTemplate(t, file, &err);
    --depth;
    if (!o) {
        ctx.Fail("template \"" + asset + "\": " + err);
        return nullptr;
    }
    // What the node leaves out stays as the included file set it. The new name is in place before
    // the including file's references are looked up, so their paths must use it.
    if (j.contains("name")) {
        if (!j["name"].is_string()) ctx.Fail("\"name\" must be a string");
        else o->name = j["name"].get<std::string>();
    }
    if (j.contains("active")) {
        if (!j["active"].is_boolean()) ctx.Fail("\"active\" must be true or false");
        else o->SetActive(j["active"].get<bool>());
    }
    ReadTransform(j, *o, ctx);
    return o;
}

// Reads one object node (and its children) into a detached object. Components are constructed
// and their fields read; references are queued in ctx.fixups.
std::string NodeName(const Json& j) {
    // Also works for nodes that are broken, because error places need a name before the node is
    // checked: a missing name gives "Object", a name that isn't a string gives "?".
    if (!j.is_object()) return "?";
    auto it = j.find("name");
    return it == j.end() ? "Object" : it->is_string() ? it->get<std::string>() : "?";
}

// Written with <= so that a NaN on any axis fails as well, as would not happen when testing for >
// instead.
bool WithinWorld(const Vec3& v) {
    return std::fabs(v.x) <= kWorldBound && std::fabs(v.y) <= kWorldBound && std::fabs(v.z) <= kWorldBound;
}

// The path serves error messages only. A null result comes with a fault already recorded in ctx;
// lesser faults are recorded too, but reading goes on, so one load can report several of them.
std::unique_ptr<Object> ReadNode(const Json& j, ReadContext& ctx, const std::string& path, int depth) {
    if (!j.is_object()) {
        ctx.place = path;
        ctx.Fail("expected an object");
        return nullptr;
    }
    // The root has depth 1, so 64 levels are read and the 65th is refused before the recursion
    // goes on.
    if (depth > kMaxTreeDepth) {
        // The path grows by a name at each level, so the message keeps only its first 200
        // characters.
        ctx.place = path.substr(0, 200);
        ctx.Fail("objects nested deeper than " + std::to_string(kMaxTreeDepth));
        return nullptr;
    }
    // Comes before the key check below, because an include node allows a different, shorter set of
    // keys.
    if (j.contains("template")) return ReadTemplateNode(j, ctx, path);
    auto o = std::make_unique<Object>(NodeName(j));
    if (j.contains("name") && !j["name"].is_string()) {
        ctx.place = path;
        ctx.Fail("\"name\" must be a string");
    }
    // A template's root arrives with an empty path and is placed by its own name; scene roots and
    // children bring a path that already ends in theirs.
    ctx.place = path.empty() ? o->name : path;
    static const char* known[] = {"name", "active", "tag", "layer", "position", "rotation", "scale",
                                  "components", "children", "persistent"};
    for (auto& [key, value] : j.items()) {
        bool ok = false;
        for (const char* k : known) ok = ok || key == k;
        if (!ok) ctx.Fail("unknown object key \"" + key + "\"");
    }
    if (j.contains("active")) {
        if (!j["active"].is_boolean()) ctx.Fail("\"active\" must be true or false");
        else o->SetActive(j["active"].get<bool>());
    }
    if (j.contains("persistent")) {
        if (!j["persistent"].is_boolean()) ctx.Fail("\"persistent\" must be true or false");
        else o->persistent = j["persistent"].get<bool>();
    }
    if (j.contains("tag")) {
        if (!j["tag"].is_string()) ctx.Fail("\"tag\" must be a string");
        else o->tag = j["tag"].get<std::string>();
    }
    if (j.contains("layer")) {
        int layer = 0;
        if (!j["layer"].is_number_integer()) ctx.Fail("\"layer\" must be an integer");
        else if (FieldTraits<int>::Read(j["layer"], layer, ctx), layer < 0 || layer > 31)
            ctx.Fail("\"layer\" must be 0 to 31");
        else o->layer = layer;
    }
    ReadTransform(j, *o, ctx);
    // Reading components and children moves ctx.place, so the object's own place is kept to build
    // theirs from and to return to.
    std::string here = ctx.place;
    if (j.contains("components")) {
        if (!j["components"].is_array()) ctx.Fail("\"components\" must be a list");
        else
            for (auto& cj : j["components"]) {
                ctx.place = here;
                if (!cj.is_object() || !cj.contains("component") || !cj["component"].is_string()) {
                    ctx.Fail("a component needs \"component\": its type name");
                    continue;
                }
                std::string type = cj["component"].get<std::string>();
                auto comp = Registry::Get().Create(type);
                if (!comp) {
                    ctx.Fail("unknown component type \"" + type + "\"");
                    continue;
                }
                // Taken before the move on the next line, which leaves comp empty.
                const TypeInfo* info = comp->Type();
                // The object owns the component before its fields are read, so addresses that the
                // field readers queue in fixups stay good until those run.
                Component* raw = o->AddComponent(std::move(comp));
                for (auto& [key, value] : cj.items()) {
                    // Gives places such as "Content/Hand:LevelMap.enabled".
                    ctx.place = here + ":" + type + "." + key;
                    if (key == "component") continue;
                    // Handled ahead of the field lookup, so a registered field called "enabled"
                    // would never be read from a file.
                    if (key == "enabled") {
                        if (value.is_boolean()) raw->SetEnabled(value.get<bool>());
                        else ctx.Fail("\"enabled\" must be true or false");
                        continue;
                    }
                    const FieldInfo* f = info->FindField(key);
                    if (!f) {
                        ctx.Fail("unknown field \"" + key + "\" of " + type);
                        continue;
                    }
                    f->read(value, raw, ctx);
                }
            }
    }
    if (j.contains("children")) {
        if (!j["children"].is_array()) {
            ctx.place = here;
            ctx.Fail("\"children\" must be a list");
        } else {
            for (auto& ch : j["children"]) {
                auto child = ReadNode(ch, ctx, here + "/" + NodeName(ch), depth + 1);
                // The child's fault is already in ctx, so skipping it here only lets its siblings
                // be checked too.
                if (!child) continue;
                o->AdoptChild(std::move(child));
            }
        }
    }
    return o;
}

// Shows at most eight messages, one to a line. With 11 errors the ninth turn of the loop writes
// "... and 3 more" and stops.
std::string JoinErrors(const std::vector<std::string>& errors) {
    std::string s;
    size_t shown = 0;
    for (auto& e : errors) {
        if (shown++ == 8) {
            s += "\n  ... and " + std::to_string(errors.size() - 8) + " more";
            break;
        }
        s += (s.empty() ? "" : "\n  ") + e;
    }
    return s;
}

// Needs the finished tree and ctx.findObject. A lookup that fails adds to ctx.errors, which the
// callers test afterwards.
bool RunFixups(ReadContext& ctx) {
    for (size_t i = 0; i < ctx.fixups.size(); ++i) ctx.fixups[i](ctx);
    return ctx.errors.empty();
}
} // namespace


// ---- files ----

void Assets::SetRoot(const std::string& folder) { S().root = folder; }
const std::string& Assets::Root() { return S().root; }

// A candidate counts only if it holds a "scenes" folder, and the first such one wins. For
// /p/build/bin/game the executable's candidates are /p/build/bin/assets, /p/build/assets and
// /p/assets. When none fits, the root stays as it was.
bool Assets::FindRoot(const std::string& executablePath) {
    std::vector<fs::path> candidates;
    if (const char* env = std::getenv("ZAVUZ_ASSETS")) candidates.emplace_back(env);
    candidates.emplace_back("assets");
    if (!executablePath.empty()) {
        fs::path exe = fs::absolute(executablePath).parent_path();
        candidates.push_back(exe / "assets");
        candidates.push_back(exe.parent_path() / "assets");
        candidates.push_back(exe.parent_path().parent_path() / "assets");
    }
#ifdef ZAVUZ_SOURCE_ASSETS
    candidates.emplace_back(ZAVUZ_SOURCE_ASSETS);
#endif
    for (auto& c : candidates) {
        // With an error code a folder that can't be examined counts as no match instead of
        // throwing and ending the search.
        std::error_code ec;
        if (fs::is_directory(c / "scenes", ec)) {
            // Made absolute so that a later change of the working directory doesn't move the
            // assets.
            S().root = fs::absolute(c).string();
            return true;
        }
    }
    return false;
}

std::string Assets::FilePath(const std::string& assetPath, const std::string& extension) {
    // The extension is appended, not replaced, so a dot in the name survives: "Level 1.5" becomes
    // "Level 1.5.json".
    return (fs::path(S().root) / (assetPath + extension)).string();
}

bool Assets::ReadText(const std::string& file, std::string& out, std::string* error) {
    // Binary mode keeps the bytes as stored, with no line end translation on Windows.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = file + ": cannot open the file";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool Assets::ReadJson(const std::string& file, Json& out, std::string* error) {
    std::string text;
    if (!ReadText(file, text, error)) return false;
    try {
        // Assigned only after the whole text has parsed, so a failure leaves out unchanged.
        out = Json::parse(text);
    } catch (const Json::exception& e) {
        // Not only syntax: a number past a double's range ("1e999") is refused while parsing too,
        // as an out_of_range error.
        if (error) *error = file + ": not valid JSON: " + e.what();
        return false;
    }
    return true;
}

// ---- reading trees ----

std::unique_ptr<Object> TreeReader::ReadTemplate(const Json& json, const std::string& file, std::string* error) {
    ReadContext ctx;
    ctx.file = file;
    std::unique_ptr<Object> root;
    try {
        root = ReadNode(json, ctx, "", 1);
    } catch (const std::exception& e) { // a field reader's own JSON access: still the file's fault
        // The exception came before root was assigned, so root is null here and the nodes read so
        // far are gone.
        ctx.Fail(std::string("unreadable value: ") + e.what());
    }
    Object* r = root.get();
    // A path starts at a child of the root, so "Content/Hand" doesn't name the root itself. An
    // empty path finds nothing.
    ctx.findObject = [r](const std::string& path) -> Object* {
        if (!r || path.empty()) return nullptr;
        return path == "." ? r : r->FindPath(path);
    };
    // Fixups must not run after a fault: an exception may have destroyed the objects whose
    // addresses they hold, and skipped nodes would bring misleading follow-up errors.
    if (root && ctx.errors.empty()) RunFixups(ctx);
    // Tested again because the fixups may have added errors of their own.
    if (!ctx.errors.empty()) {
        if (error) *error = JoinErrors(ctx.errors);
        return nullptr;
    }
    return root;
}

std::vector<std::unique_ptr<Object>> TreeReader::ReadScene(const Json& json, const std::string& file,
                                                           std::string* error) {
    // Stays empty on failure, but an empty "objects" list gives the same result without an error,
    // so only *error tells the two apart.
    std::vector<std::unique_ptr<Object>> roots;
    ReadContext ctx;
    ctx.file = file;
    if (!json.is_object() || !json.contains("objects") || !json["objects"].is_array()) {
        ctx.place = "top";
        ctx.Fail("a scene is {\"objects\": [...]}");
    } else {
        try {
            for (auto& node : json["objects"])
                if (auto o = ReadNode(node, ctx, NodeName(node), 1)) roots.push_back(std::move(o));
        } catch (const std::exception& e) { // a field reader's own JSON access: still the file's fault
            ctx.Fail(std::string("unreadable value: ") + e.what());
        }
    }
    // "Canvas/Panel/Hand" looks for a root named "Canvas" and follows "Panel/Hand" from there. The
    // first root with the name decides; a later one with the same name isn't searched.
    ctx.findObject = [&roots](const std::string& path) -> Object* {
        size_t slash = path.find('/');
        std::string first = path.substr(0, slash);
        for (auto& r : roots)
            if (r->name == first) return slash == std::string::npos ? r.get() : r->FindPath(path.substr(slash + 1));
        return nullptr;
    };
    if (ctx.errors.empty()) RunFixups(ctx);
    if (!ctx.errors.empty()) {
        if (error) *error = JoinErrors(ctx.errors);
        roots.clear();
    }
    return roots;
}

// ---- templates and copies ----

const Object* Assets::LoadTemplate(const std::string& assetPath, std::string* error) {
    // Only successes are cached. A path that failed is read, and its error logged, again on the
    // next call.
    auto& s = S();
    auto it = s.templates.find(assetPath);
    if (it != s.templates.end()) return it->second.get();
    std::string file = FilePath(assetPath), err;
    Json j;
    std::unique_ptr<Object> root;
    if (ReadJson(file, j, &err)) root = TreeReader::ReadTemplate(j, file, &err);
    if (!root) {
        Log::Error("template \"" + assetPath + "\" not loaded: " + err);
        if (error) *error = err;
        return nullptr;
    }
    Object* raw = root.get();
    // The map takes over ownership while the object stays where it is on the heap, so raw holds
    // until the entry is unloaded.
    s.templates[assetPath] = std::move(root);
    return raw;
}

bool Assets::IsTemplateLoaded(const std::string& assetPath) { return S().templates.count(assetPath) > 0; }

// Pointers from earlier LoadTemplate calls are invalid after this, so callers must load again.
void Assets::UnloadUnused() { S().templates.clear(); }

void Assets::Unload(const std::string& assetPath) { S().templates.erase(assetPath); }

namespace {
// First pass of a copy: builds objects and components and records each original with its copy in
// ctx, for the field pass to translate references. The caller has already named dst.
void CopyStructure(const Object* src, Object* dst, CopyContext& ctx) {
    ctx.objects[src] = dst;
    dst->tag = src->tag;
    dst->layer = src->layer;
    dst->SetActive(src->ActiveSelf());
    dst->SetLocalPosition(src->LocalPosition());
    dst->SetLocalRotation(src->LocalRotation());
    dst->SetLocalScale(src->LocalScale());
    for (auto& c : src->Components()) {
        // Things waiting to be destroyed are left out, and so have no entry in ctx.
        if (c->IsDestroyRequested()) continue;
        // The new component holds its constructor's values until CopyTree copies the fields. One
        // that can't be created is logged and left out, and the rest of the tree is still copied.
        std::unique_ptr<Component> copy = c->Type() && c->Type()->create ? c->Type()->create() : nullptr;
        if (!copy) {
            Log::Error("cannot copy component " + c->TypeName() + " of " + src->Describe());
            continue;
        }
        Component* raw = dst->AddComponent(std::move(copy));
        raw->SetEnabled(c->Enabled());
        ctx.components[c.get()] = raw;
    }
    for (int i = 0; i < src->ChildCount(); ++i) {
        const Object* ch = src->Child(i);
        if (ch->IsDestroyRequested()) continue;
        auto copy = std::make_unique<Object>(ch->name);
        Object* raw = copy.get();
        dst->AdoptChild(std::move(copy));
        CopyStructure(ch, raw, ctx);
    }
}
} // namespace

std::unique_ptr<Object> CopyTree(const Object* original) {
    if (!original) return nullptr;
    CopyContext ctx;
    auto root = std::make_unique<Object>(original->name);
    CopyStructure(original, root.get(), ctx);
    // Runs after the whole structure exists, so a field that refers to a later sibling finds its
    // copy in ctx.
    for (auto& [src, dst] : ctx.components)
        if (src->Type()) src->Type()->CopyFields(src, dst, ctx);
    return root;
}

Object* Assets::Instantiate(const Object* original, Object* parent) {
    // The copy is complete before it is attached, so components that come alive on joining the
    // scene already have their fields and references.
    auto copy = CopyTree(original);
    if (!copy) return nullptr;
    if (parent) return parent->AdoptChild(std::move(copy));
    // With no parent and no world there is nowhere to put the copy, and it is destroyed on return.
    if (!World::HasCurrent()) return nullptr;
    return World::Current().ActiveScene().AddRoot(std::move(copy));
}

} // namespace zv
