/*
 * Checks a folder of vocabulary files against its configuration, the English vocabulary and the
 * font list, and gathers what is wrong as lines of text. The files are loaded into one entry map
 * per language, then identifiers are compared, then each character of each text entry is looked up
 * in the font it would be drawn with. Most findings do not stop the run, so one pass reports many.
 * It ends early without a readable configuration, an English vocabulary or SDL_ttf.
 */
#include "VocabularyCheck.h"

#include "engine/core/Assets.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Text.h"
#include "engine/render/text/FontRegistry.h"
#include "engine/render/text/RichText.h"
#include "engine/render/text/Unicode.h"
#include "game/localization/LocalizationConfig.h"
#include "game/localization/LocalizationTypes.h"
#include "game/localization/VocabulariesAsset.h"
#include "game/localization/VocabularyEntryMap.h"

#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <set>

namespace loctest {
namespace fs = std::filesystem;

namespace {

// Characters the shaper consumes without drawing a glyph.
bool DrawsNothing(char32_t cp) {
    // Code points accepted here are skipped before they are counted or looked up, so no font has
    // to contain them.
    return cp == '\n' || cp == '\r' || cp == '\t' || (cp >= 0x200B && cp <= 0x200F) ||
           (cp >= 0x2060 && cp <= 0x2064) || (cp >= 0xFE00 && cp <= 0xFE0F) || cp == 0xFEFF;
}

std::string Hex(char32_t cp) {
    char buf[16];
    // Pads to at least four digits and lets longer values grow: 0x41 gives "U+0041" and 0x13000
    // gives "U+13000".
    std::snprintf(buf, sizeof buf, "U+%04X", unsigned(cp));
    return buf;
}

template <class R>
bool Load(const fs::path& file, R& out, std::vector<std::string>& problems) {
    zv::Json j;
    std::string error;
    // Both steps write to the same error, and the second runs only if the first succeeded, so one
    // failure adds one problem.
    if (!zv::Assets::ReadJson(file.string(), j, &error) || !zv::ReadDataAsset(j, file.string(), out, &error)) {
        problems.push_back(error);
        return false;
    }
    return true;
}

} // namespace

VocabularyCheckResult CheckVocabularies(const std::string& folder, const std::string& fontsJson) {
    RegisterLocalizationTypes();
    VocabularyCheckResult result;
    auto& problems = result.problems;

    LocalizationConfig config;
    if (!Load(fs::path(folder) / "LocalizationConfig.json", config, problems)) return result;

    // Every vocabulary in the folder, by the code in its file name.
    std::map<std::string, VocabularyEntryMap> vocabularies;
    // Directory order is unspecified, and result.languages follows it. The vocabularies are kept
    // in a map sorted by code, so the later checks report in a steady order.
    for (auto& f : fs::directory_iterator(folder)) {
        std::string name = f.path().filename().string();
        const std::string prefix = "Vocabularies_";
        if (name.rfind(prefix, 0) != 0 || f.path().extension() != ".json") continue;
        // "Vocabularies_fr.json" has the stem "Vocabularies_fr", and cutting the prefix leaves
        // "fr".
        std::string code = f.path().stem().string().substr(prefix.size());
        VocabulariesAsset asset;
        // A file that does not load is left out of the map, so a configured language is then also
        // reported as having no vocabulary.
        if (!Load(f.path(), asset, problems)) continue;
        if (asset.Language() != code) problems.push_back(name + ": _language is \"" + asset.Language() + "\"");
        VocabularyEntryMap map(code);
        for (const VocabularyEntry& e : asset.VocabularyEntries()) {
            if (e.Language != code)
                problems.push_back(name + ": " + e.ID + " is filed under language \"" + e.Language + "\"");
            // The empty test comes first because front and back must not be called on an empty
            // string.
            if (!e.ID.empty() && (e.ID.front() == '/' || e.ID.back() == '/'))
                problems.push_back(name + ": " + e.ID + " has an outer \"/\"");
            // A repeated identifier is reported but not stored, so only its first entry goes
            // through the glyph check.
            if (!map.Add(e)) problems.push_back(name + ": " + e.ID + " appears twice");
        }
        vocabularies.emplace(code, std::move(map));
        result.languages.push_back(code);
    }
    for (const LanguageInfo& info : config._languageSettings)
        if (!vocabularies.count(info.Language))
            problems.push_back("no vocabulary for configured language " + info.Language);

    auto english = vocabularies.find("en");
    if (english == vocabularies.end()) {
        problems.push_back("no English vocabulary to compare with");
        return result;
    }
    // Compares both ways, so missing and surplus identifiers are both found. English is compared
    // with itself, which finds nothing.
    for (auto& [code, map] : vocabularies) {
        for (const std::string& id : english->second.IDs())
            if (!map.Contains(id)) problems.push_back(code + ": lacks " + id);
        for (const std::string& id : map.IDs())
            if (!english->second.Contains(id)) problems.push_back(code + ": has " + id + ", which English lacks");
    }

    // Fonts as the renderer resolves them. A default font name the registry does not know would be
    // drawn in the registry's default, so it counts as a problem even when the glyphs happen to be there.
    bool ttf = TTF_WasInit() || TTF_Init() == 0;
    if (!ttf) {
        problems.push_back(std::string("SDL_ttf does not start: ") + TTF_GetError());
        return result;
    }
    {
        zv::FontRegistry fonts;
        if (!fonts.LoadFile(fontsJson)) problems.push_back("cannot read " + fontsJson);
        std::map<std::string, std::string> defaultFont;
        for (const LanguageInfo& info : config._languageSettings) {
            // DefaultFont takes precedence, and DefaultFontName is used only when it is empty.
            std::string name = info.DefaultFont.empty() ? info.DefaultFontName : info.DefaultFont;
            if (!fonts.Has(name))
                problems.push_back(info.Language + ": default font \"" + name + "\" is not in the font list");
            defaultFont[info.Language] = name;
        }
        for (auto& [code, map] : vocabularies) {
            // Kept per language, so a missing character is reported once for each language, at the
            // first entry that uses it.
            std::set<char32_t> reported;
            for (const VocabularyEntry& e : map) {
                if (e.Type != VocabularyEntryType::Text) continue;
                // The entry's own font comes first, then the language's default. A vocabulary
                // whose language is not configured uses the registry's default.
                std::string font = !e.FontName.empty() ? e.FontName
                                   : defaultFont.count(code) ? defaultFont[code]
                                                             : fonts.DefaultName();
                // Only a font named by the entry is checked here; an unknown default font was
                // already reported once above.
                if (!e.FontName.empty() && !fonts.Has(e.FontName))
                    problems.push_back(code + ": " + e.ID + " names font \"" + e.FontName +
                                       "\", which is not in the font list");
                // "|" becomes a line break; tags are not drawn.
                std::string shown = zv::Replace(e.Content, "|", "\n");
                for (const zv::RichSpan& span : zv::RichText::Parse(shown, zv::Color::White(), 32)) {
                    for (const auto& cp : zv::Unicode::Decode(span.text)) {
                        if (DrawsNothing(cp.value)) continue;
                        // Counts every drawn character, repeats and those without a glyph
                        // included.
                        ++result.characters;
                        // The lookup takes bold into account and may settle on a fallback font.
                        // The result is still tested, since it can be null or lack the glyph.
                        TTF_Font* f = fonts.ForGlyph(font, cp.value, 32, span.bold);
                        if (f && TTF_GlyphIsProvided32(f, Uint32(cp.value))) continue;
                        if (reported.insert(cp.value).second) {
                            std::string ch;
                            zv::Unicode::Append(ch, cp.value);
                            problems.push_back(code + ": no glyph for " + Hex(cp.value) + " \"" + ch + "\" (first in " +
                                               e.ID + ", font " + font + ")");
                        }
                    }
                }
            }
        }
        // Closes the opened fonts while SDL_ttf is still running.
        fonts.CloseAll();
    }
    return result;
}

} // namespace loctest
