#pragma once
// The per-user data folder: where the player record, logs and captures live.
#include <string>

namespace zv {

class DataFolder {
public:
    // $XDG_DATA_HOME/zavuz, else ~/.local/share/zavuz (Linux); the platform's folder elsewhere.
    static std::string Default();
    // Creates the folder if needed and proves it can be written. On failure: false and a message.
    static bool Prepare(const std::string& folder, std::string& error);
    static void Set(const std::string& folder);
    static const std::string& Get();
    // A path inside the data folder.
    static std::string Path(const std::string& name);
};

} // namespace zv
