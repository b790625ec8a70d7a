#pragma once
// The services' settings: a shipped file (assets/services/services.json) overridden field by field
// by <data-dir>/services.json. A file that is not a JSON object is ignored whole and logged; a
// field of the wrong kind reads as its default and is logged (once per field). Fields are named by
// paths with dots: "ads.fillRate".
#include "engine/core/Registry.h"
#include "engine/core/Text.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

class ServiceSettings {
public:
    // Reads the shipped file, then the override (either may be missing). Returns the merged settings.
    static ServiceSettings Load(const std::string& shippedFile, const std::string& overrideFile);
    static ServiceSettings FromJson(Json json) {
        ServiceSettings s;
        s.json_ = std::move(json);
        return s;
    }

    // The one set the game runs with (empty until set).
    static ServiceSettings& Current();
    static void SetCurrent(ServiceSettings settings);

    std::string String(const std::string& path, const std::string& fallback) const;
    // A number that is not finite is a bad field.
    double Number(const std::string& path, double fallback) const;
    // Numbers outside [min, max] are bad fields too.
    double Number(const std::string& path, double fallback, double min, double max) const;
    // A whole number within [min, max] (ports, counts, seeds): 80.5 is a bad field, not 80.
    int64_t Integer(const std::string& path, int64_t fallback, int64_t min, int64_t max) const;
    bool Bool(const std::string& path, bool fallback) const;
    std::vector<std::string> Strings(const std::string& path, const std::vector<std::string>& fallback) const;
    bool Has(const std::string& path) const { return Find(path) != nullptr; }
    const Json& Raw() const { return json_; }

    // Overlays b on a: objects merge key by key, everything else is replaced.
    static void Merge(Json& a, const Json& b);

    // The files the settings came from, for messages ("a.json", "a.json + b.json").
    std::string sources = "services settings";

private:
    Json json_ = Json::object();
    const Json* Find(const std::string& path) const;
    void Bad(const std::string& path, const char* expected) const;
};

} // namespace zv
