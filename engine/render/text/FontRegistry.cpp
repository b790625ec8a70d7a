#include "engine/render/text/FontRegistry.h"

#include "engine/core/Log.h"

#include <SDL_ttf.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace zv {
namespace fs = std::filesystem;

FontRegistry::FontRegistry() {
    // Labels must show something even before fonts.json is read.
    const char* dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (fs::exists(dejavu)) faces["DejaVuSans"] = {dejavu, 0, ""};
}

FontRegistry::~FontRegistry() { CloseAll(); }

bool FontRegistry::LoadFile(const std::string& jsonPath) {
    std::ifstream in(jsonPath);
    if (!in) {
        Log::Error("fonts: cannot read " + jsonPath + "; keeping the built-in default font");
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return LoadJson(ss.str(), fs::path(jsonPath).parent_path().string());
}

bool FontRegistry::LoadJson(const std::string& text, const std::string& baseDir) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("fonts: the font list is not a JSON object; keeping the fonts already known");
        return false;
    }
    if (j.contains("fonts") && j["fonts"].is_object()) {
        for (auto& [name, entry] : j["fonts"].items()) {
            if (!entry.is_object() || !entry.contains("files") || !entry["files"].is_array()) {
                Log::Warning("fonts: '" + name + "' needs a \"files\" list; skipped");
                continue;
            }
            FontFace face;
            for (auto& f : entry["files"]) {
                if (!f.is_string()) continue;
                fs::path p = f.get<std::string>();
                if (p.is_relative()) p = fs::path(baseDir) / p;
                if (fs::exists(p)) {
                    face.file = p.string();
                    break;
                }
            }
            if (face.file.empty()) {
                Log::Info("fonts: none of the files of '" + name + "' is on this machine");
                continue;
            }
            if (entry.contains("index") && entry["index"].is_number_integer()) face.index = entry["index"].get<long>();
            if (entry.contains("bold") && entry["bold"].is_string()) face.bold = entry["bold"].get<std::string>();
            faces[name] = face;
        }
    }
    if (j.contains("aliases") && j["aliases"].is_object())
        for (auto& [alias, target] : j["aliases"].items())
            if (target.is_string()) aliases[alias] = target.get<std::string>();
    if (j.contains("default") && j["default"].is_string()) defaultName = j["default"].get<std::string>();
    if (j.contains("fallbacks") && j["fallbacks"].is_array()) {
        fallbacks.clear();
        for (auto& f : j["fallbacks"])
            if (f.is_string()) fallbacks.push_back(f.get<std::string>());
    }
    if (!faces.count(defaultName)) Log::Warning("fonts: the default font '" + defaultName + "' has no file");
    return true;
}

void FontRegistry::Register(const std::string& name, FontFace face) { faces[name] = std::move(face); }

void FontRegistry::SetAlias(const std::string& alias, const std::string& name) { aliases[alias] = name; }

bool FontRegistry::Has(const std::string& name) const {
    auto a = aliases.find(name);
    return faces.count(a != aliases.end() ? a->second : name) > 0;
}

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

TTF_Font* FontRegistry::Open(const FontFace& face, int pixelSize, bool syntheticBold) {
    std::string key = face.file + "|" + std::to_string(face.index) + "|" + std::to_string(pixelSize) + "|" +
                      (syntheticBold ? "b" : "");
    auto it = open.find(key);
    if (it != open.end()) return it->second;
    TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), pixelSize, face.index);
    if (!font) {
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
        auto b = face->bold.empty() ? faces.end() : faces.find(face->bold);
        if (b != faces.end()) face = &b->second;
        else synthetic = true;
    }
    TTF_Font* font = Open(*face, pixelSize, synthetic);
    if (!font && real != defaultName && faces.count(defaultName)) return Open(faces[defaultName], pixelSize, bold);
    return font;
}

TTF_Font* FontRegistry::ForGlyph(const std::string& name, char32_t cp, int pixelSize, bool bold) {
    TTF_Font* wanted = Get(name, pixelSize, bold);
    if (wanted && TTF_GlyphIsProvided32(wanted, Uint32(cp))) return wanted;
    for (const std::string& f : fallbacks) {
        if (!faces.count(f)) continue;
        TTF_Font* font = Get(f, pixelSize, bold);
        if (font && TTF_GlyphIsProvided32(font, Uint32(cp))) return font;
    }
    return wanted;
}

void FontRegistry::CloseAll() {
    if (TTF_WasInit()) {
        for (auto& [key, font] : open)
            if (font) TTF_CloseFont(font);
    }
    open.clear();
}

} // namespace zv
