#pragma once
// Font names used by content ("DejaVuSans", "Display", "NotoSansArabic") mapped to font files,
// read from assets/fonts/fonts.json. Each name lists candidate files, first existing wins, so
// a build can ship its own copies next to the JSON and fall back to the system's. A name that
// is not known falls back to the default font with one warning.
#include <map>
#include <set>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace zv {

struct FontFace {
    std::string file;  // resolved, existing file
    long index = 0;    // face inside a .ttc collection
    std::string bold;  // name of the bold face; empty means a synthetic bold
};

class FontRegistry {
public:
    FontRegistry();
    ~FontRegistry();
    FontRegistry(const FontRegistry&) = delete;
    FontRegistry& operator=(const FontRegistry&) = delete;

    // Adds what the file names. A file with a wrong type, a missing "files" list, an index out
    // of range or a name that no face of the file (or one known before) carries is refused whole:
    // one error naming the file, the place and the reason, and the fonts known before stay.
    bool LoadFile(const std::string& jsonPath);
    bool LoadJson(const std::string& jsonText, const std::string& baseDir, const std::string& source = "fonts.json");
    void Register(const std::string& name, FontFace face);
    void SetAlias(const std::string& alias, const std::string& name);
    void SetDefault(const std::string& name) { defaultName = name; }
    void SetFallbacks(std::vector<std::string> names) { fallbacks = std::move(names); }

    bool Has(const std::string& name) const;
    const std::string& DefaultName() const { return defaultName; }
    // The name a request ends up using (alias followed, unknown names to the default).
    std::string Resolve(const std::string& name);

    // An open font at this pixel size, or nullptr when not even the default can be opened.
    TTF_Font* Get(const std::string& name, int pixelSize, bool bold);
    // The first font (the wanted one, then the fallback list) that has a glyph for cp.
    TTF_Font* ForGlyph(const std::string& name, char32_t cp, int pixelSize, bool bold);

    // Closes every open font (they belong to SDL_ttf, which the device shuts down).
    void CloseAll();

private:
    std::map<std::string, FontFace> faces;
    std::map<std::string, std::string> aliases;
    std::vector<std::string> fallbacks;
    std::string defaultName = "DejaVuSans";
    std::map<std::string, TTF_Font*> open; // key: file|index|size|synthetic bold
    std::set<std::string> warned;

    void WarnOnce(const std::string& key, const std::string& message);
    TTF_Font* Open(const FontFace& face, int pixelSize, bool syntheticBold);
};

} // namespace zv
