#pragma once
// Whether another app is installed, by its package id ("com.example.game"). On the desktop an app
// is installed when a desktop entry named after the id exists in the usual application folders.
// The id is checked before it becomes part of a path: two or more dot-separated parts of letters,
// digits and '_', each starting with a letter, at most 255 characters.
#include <string>
#include <vector>

namespace zv {

class AppLookup {
public:
    static bool IsValidPackageId(const std::string& id);
    // False (with a warning) for an invalid id.
    static bool IsInstalled(const std::string& packageId);
    // Folders searched, in order; tests put their own first.
    static std::vector<std::string>& Folders();
};

} // namespace zv
