/*
 * Decides whether an app is installed by looking for a desktop entry named after its package id.
 * IsInstalled first passes the id through IsValidPackageId, then tries the list from Folders in
 * order and stops at the first hit.
 */
#include "engine/os/AppLookup.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <filesystem>

namespace zv {

bool AppLookup::IsValidPackageId(const std::string& id) {
    if (id.empty() || id.size() > 255) return false;
    int parts = 0;
    // True while a part still needs its first letter. "com..a" fails at the second dot, and "com."
    // fails at the end because `start` is still set.
    bool start = true;
    for (char c : id) {
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        bool digit = c >= '0' && c <= '9';
        if (c == '.') {
            if (start) return false;
            start = true;
            continue;
        }
        if (start) {
            if (!letter) return false;
            start = false;
            ++parts;
        } else if (!letter && !digit && c != '_') {
            return false;
        }
    }
    return !start && parts >= 2;
}

std::vector<std::string>& AppLookup::Folders() {
    // Built once, at the first call; later changes to the environment are not seen.
    static std::vector<std::string> folders = [] {
        std::vector<std::string> f;
        if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) f.push_back(std::string(x) + "/applications");
        else if (const char* h = std::getenv("HOME"); h && *h) f.push_back(std::string(h) + "/.local/share/applications");
        f.push_back("/usr/local/share/applications");
        f.push_back("/usr/share/applications");
        return f;
    }();
    return folders;
}

bool AppLookup::IsInstalled(const std::string& packageId) {
    if (!IsValidPackageId(packageId)) {
        Log::Warning("app lookup: not a package id, not looked up");
        return false;
    }
    std::error_code ec;
    for (const std::string& folder : Folders())
        if (std::filesystem::is_regular_file(folder + "/" + packageId + ".desktop", ec)) return true;
    return false;
}

} // namespace zv
