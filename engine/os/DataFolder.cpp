/*
 * Chooses, tests and remembers the folder for the player's data. Default only proposes a path and
 * Prepare only tests one; neither stores it. Set must therefore run before Get or Path, which
 * until then work from an empty folder name.
 */
#include "engine/os/DataFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace zv {

namespace {
std::string& Current() {
    static std::string s;
    return s;
}
} // namespace

std::string DataFolder::Default() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "zavuz").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "zavuz").string();
    return (fs::current_path() / "zavuz-data").string();
}

bool DataFolder::Prepare(const std::string& folder, std::string& error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The result of create_directories is not used, because it is also false when the folder
    // already exists.
    if (!fs::is_directory(folder, ec)) {
        error = "the data folder \"" + folder + "\" cannot be created" + (ec ? ": " + ec.message() : "");
        return false;
    }
    fs::path probe = fs::path(folder) / ".write-test";
    {
        std::ofstream out(probe);
        out << "ok";
        if (!out.good()) {
            error = "the data folder \"" + folder + "\" cannot be written";
            return false;
        }
    }
    // The block above has closed the stream by now. A probe file that cannot be removed does not
    // count as failure.
    fs::remove(probe, ec);
    return true;
}

void DataFolder::Set(const std::string& folder) { Current() = folder; }
const std::string& DataFolder::Get() { return Current(); }
std::string DataFolder::Path(const std::string& name) { return (fs::path(Current()) / name).string(); }

} // namespace zv
