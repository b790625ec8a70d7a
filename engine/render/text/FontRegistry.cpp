/*
 * Maps font names to files and opens them through SDL_ttf on request. A font list is read whole
 * into a FontList and merged into the registry only if the reader recorded no error. A request
 * goes through Resolve to a face, then through Open, which keeps what it opened until CloseAll;
 * ForGlyph repeats this over the fallbacks. Warnings met while resolving and opening share one set
 * of keys, so text drawn every frame does not flood the log.
 */
#include "engine/render/text/FontRegistry.h"

#include "engine/core/FileReader.h"
#include "engine/core/Log.h"

#include <SDL_ttf.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace zv {
namespace fs = std::filesystem;

FontRegistry::FontRegistry() {
    // Labels must show something even before fonts.json is read.
    const char* dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Without this file the default name has no face, and Get returns nullptr until a font list or
    // Register supplies one.
    if (fs::exists(dejavu)) faces["DejaVuSans"] = {dejavu, 0, ""};
}

FontRegistry::~FontRegistry() { CloseAll(); }

// Relative font files are looked up from the folder of the JSON itself, not the working directory.
bool FontRegistry::LoadFile(const std::string& jsonPath) {
    std::ifstream in(jsonPath);
    if (!in) {
        Log::Error("fonts: cannot read " + jsonPath + "; keeping the built-in default font");
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return LoadJson(ss.str(), fs::path(jsonPath).parent_path().string(), jsonPath);
}

namespace {

// The font list read whole before any of it is used.
struct FontList {
    std::map<std::string, FontFace> faces;          // the names whose files are on this machine
    // Kept apart from faces so that an alias or fallback may name a font whose files are absent
    // here; the same list is then accepted on every machine.
    std::set<std::string> declared;                 // every name the file gives a face
    std::map<std::string, std::string> aliases;
    std::optional<std::string> defaultName;
    // Unset means the key was absent and the registry keeps its fallbacks; an empty list in the
    // file is set, and clears them.
    std::optional<std::vector<std::string>> fallbacks;
};

// Failures collect in the inherited error, which decides the outcome at the end. That is why
// several calls below ignore the returned bool.
struct FontListReader : FileReader {
    std::string baseDir;
    // Refers to the registry's own map, so the merge must wait until reading is done.
    const std::map<std::string, FontFace>& known;

    FontListReader(std::string source_, std::string baseDir_, const std::map<std::string, FontFace>& known_)
        : baseDir(std::move(baseDir_)), known(known_) {
        source = std::move(source_);
    }

    bool Text(const nlohmann::json& j, std::string& out, const std::string& place) {
        if (!j.is_string() || j.get<std::string>().empty()) return Fail(place, "expected a name");
        out = j.get<std::string>();
        return true;
    }

    void Face(const std::string& name, const nlohmann::json& entry, FontList& list) {
        const std::string place = "fonts." + name;
        if (!entry.is_object()) return void(Fail(place, "expected an object"));
        // Declared before any file is looked for, so the name counts as known even when none is
        // found.
        list.declared.insert(name);
        FontFace face;
        for (auto& [key, v] : entry.items()) {
            if (key == "files") {
                if (!v.is_array() || v.empty()) return void(Fail(place + ".files", "expected a list of files"));
                for (size_t i = 0; i < v.size(); ++i) {
                    std::string file;
                    if (!Text(v[i], file, place + ".files[" + std::to_string(i) + "]")) return;
                    fs::path p = file;
                    if (p.is_relative()) p = fs::path(baseDir) / p;
                    // With the error code, a path that cannot be examined counts as no file
                    // instead of throwing. The first hit is kept: of a.ttf and b.ttf with only
                    // b.ttf present, b.ttf is taken. Later entries are still checked to be names.
                    std::error_code ec;
                    if (face.file.empty() && fs::is_regular_file(p, ec)) face.file = p.string();
                }
            } else if (key == "index") {
                int index = 0;
                if (!Number(v, index, place + ".index", 0, 65535)) return;
                face.index = index;
            } else if (key == "bold") {
                if (!Text(v, face.bold, place + ".bold")) return;
            } else {
                return void(Fail(place + "." + key, "unknown key"));
            }
        }
        // Tested after the loop because the keys can come in any order.
        if (!entry.contains("files")) return void(Fail(place, "missing \"files\""));
        // Not an error: the name stays declared but gets no face from this list, so unless it was
        // registered earlier, Resolve answers it with the default.
        if (face.file.empty()) Log::Info("fonts: none of the files of '" + name + "' is on this machine");
        else list.faces[name] = face;
    }

    // A name the file uses must be a face of the file (or one registered before it).
    bool Known(const FontList& list, const std::string& name, const std::string& place) {
        // Aliases do not count here: a target must be a face, which matches Resolve following one
        // alias only.
        return list.declared.count(name) || known.count(name) || Fail(place, "no font named \"" + name + "\"");
    }

    bool Read(const nlohmann::json& j, FontList& list) {
        if (!j.is_object()) return Fail("font list", "expected an object");
        for (auto& [key, v] : j.items()) {
            if (key == "fonts") {
                if (!v.is_object()) return Fail(key, "expected an object of fonts");
                for (auto& [name, entry] : v.items()) Face(name, entry, list);
            } else if (key == "aliases") {
                if (!v.is_object()) return Fail(key, "expected an object of names");
                for (auto& [alias, target] : v.items()) {
                    std::string t;
                    if (Text(target, t, key + "." + alias)) list.aliases[alias] = t;
                }
            } else if (key == "default") {
                std::string d;
                if (Text(v, d, key)) list.defaultName = d;
            } else if (key == "fallbacks") {
                if (!v.is_array()) return Fail(key, "expected a list of names");
                list.fallbacks.emplace();
                for (size_t i = 0; i < v.size(); ++i) {
                    std::string f;
                    if (Text(v[i], f, key + "[" + std::to_string(i) + "]")) list.fallbacks->push_back(f);
                }
            } else {
                return Fail(key, "unknown key");
            }
        }
        // Names are checked only after every key is read, because nlohmann's default objects
        // iterate in key order and "aliases" and "default" come before "fonts". Stopping here on
        // an earlier error avoids complaints that merely follow from it.
        if (!error.empty()) return false;
        for (auto& [name, face] : list.faces)
            if (!face.bold.empty()) Known(list, face.bold, "fonts." + name + ".bold");
        for (auto& [alias, target] : list.aliases) Known(list, target, "aliases." + alias);
        if (list.defaultName) Known(list, *list.defaultName, "default");
        if (list.fallbacks)
            for (size_t i = 0; i < list.fallbacks->size(); ++i)
                Known(list, (*list.fallbacks)[i], "fallbacks[" + std::to_string(i) + "]");
        return error.empty();
    }
};

} // namespace

bool FontRegistry::LoadJson(const std::string& text, const std::string& baseDir, const std::string& source) {
    // With exceptions off, bad JSON comes back as a discarded value, reported below like any other
    // error.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    FontListReader reader(source, baseDir, faces);
    FontList list;
    if (j.is_discarded()) reader.Fail("font list", "not valid JSON");
    else reader.Read(j, list);
    if (!reader.error.empty()) {
        Log::Error("fonts: " + reader.error + "; keeping the fonts already known");
        return false;
    }
    // Nothing can be refused from here on. Faces and aliases with the same name are replaced and
    // the others stay, so several lists can be loaded one over another.
    for (auto& [name, face] : list.faces) faces[name] = face;
    for (auto& [alias, target] : list.aliases) aliases[alias] = target;
    if (list.defaultName) defaultName = *list.defaultName;
    if (list.fallbacks) fallbacks = *list.fallbacks;
    // Only a warning, since the default may be declared with no file on this machine; the load
    // still succeeds.
    if (!faces.count(defaultName)) Log::Warning("fonts: the default font '" + defaultName + "' has no file");
    return true;
}

void FontRegistry::Register(const std::string& name, FontFace face) { faces[name] = std::move(face); }

// The target is not checked here; if it has no face when asked for, Resolve warns and gives the
// default.
void FontRegistry::SetAlias(const std::string& alias, const std::string& name) { aliases[alias] = name; }

// Follows one alias, and an alias hides a face of the same name. A name declared in a list but
// without a file answers false.
bool FontRegistry::Has(const std::string& name) const {
    auto a = aliases.find(name);
    return faces.count(a != aliases.end() ? a->second : name) > 0;
}

// One alias step only: with a to b and b to c, asking for a looks for a face called b. The default
// is returned without checking that it has a face; Get makes that check.
std::string FontRegistry::Resolve(const std::string& name) {
    auto a = aliases.find(name);
    const std::string& real = a != aliases.end() ? a->second : name;
    if (faces.count(real)) return real;
    WarnOnce("name:" + name, "fonts: no font named '" + name + "'; using " + defaultName);
    return defaultName;
}

void FontRegistry::WarnOnce(const std::string& key, const std::string& message) {
    if (warned.insert(key).second) Log::Warning(message);
}

// Each file, index, size and style combination is its own font, as in "f.ttf|0|32|b". The style is
// in the key because it is set on the font itself, so bold and plain text cannot share one.
TTF_Font* FontRegistry::Open(const FontFace& face, int pixelSize, bool syntheticBold) {
    std::string key = face.file + "|" + std::to_string(face.index) + "|" + std::to_string(pixelSize) + "|" +
                      (syntheticBold ? "b" : "");
    auto it = open.find(key);
    if (it != open.end()) return it->second;
    // SDL_ttf takes points at 72 DPI by default, which makes a point one pixel.
    TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), pixelSize, face.index);
    if (!font) {
        // Keyed by file alone, so a broken file warns once and not again for each size.
        WarnOnce("open:" + face.file, "fonts: cannot open " + face.file + ": " + TTF_GetError());
    } else {
        if (syntheticBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        // Light hinting keeps the shapes the designer drew at large UI sizes.
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    }
    open[key] = font; // a failure is remembered too, so it is not retried every frame
    return font;
}

TTF_Font* FontRegistry::Get(const std::string& name, int pixelSize, bool bold) {
    // A size of 0 or below opens at 1 and 5000 opens at 1024.
    pixelSize = std::clamp(pixelSize, 1, 1024);
    std::string real = Resolve(name);
    auto it = faces.find(real);
    if (it == faces.end()) {
        WarnOnce("nodefault", "fonts: the default font '" + defaultName + "' is missing; text is not drawn");
        return nullptr;
    }
    const FontFace* face = &it->second;
    bool synthetic = false;
    if (bold) {
        // A bold face that is named but not registered ends up the same as none named: the regular
        // face with synthetic bold.
        auto b = face->bold.empty() ? faces.end() : faces.find(face->bold);
        if (b != faces.end()) face = &b->second;
        else synthetic = true;
    }
    TTF_Font* font = Open(*face, pixelSize, synthetic);
    // The file exists but would not open, so the default is tried, unless it is the one that just
    // failed.
    if (!font && real != defaultName && faces.count(defaultName)) return Open(faces[defaultName], pixelSize, bold);
    return font;
}

// Fallbacks are tried in list order. When none has the glyph the wanted font is returned anyway,
// which can be nullptr, so callers must check.
TTF_Font* FontRegistry::ForGlyph(const std::string& name, char32_t cp, int pixelSize, bool bold) {
    TTF_Font* wanted = Get(name, pixelSize, bold);
    if (wanted && TTF_GlyphIsProvided32(wanted, Uint32(cp))) return wanted;
    for (const std::string& f : fallbacks) {
        // Without this test Get would turn a fallback that has no face into the default font and
        // log a warning for it.
        if (!faces.count(f)) continue;
        TTF_Font* font = Get(f, pixelSize, bold);
        if (font && TTF_GlyphIsProvided32(font, Uint32(cp))) return font;
    }
    return wanted;
}

void FontRegistry::CloseAll() {
    // Fonts may be closed only while SDL_ttf is running; after its shutdown the pointers are just
    // dropped. Clearing the map also forgets failed opens, so they are tried again. Pointers
    // handed out earlier by Get must not be used after this.
    if (TTF_WasInit()) {
        for (auto& [key, font] : open)
            if (font) TTF_CloseFont(font);
    }
    open.clear();
}

} // namespace zv
