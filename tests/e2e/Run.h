#pragma once
// Runs the real zavuz binary and collects its exit status and output.
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace e2e {

struct Result {
    int status = -1;
    std::string output; // stdout and stderr together
};

inline std::string Binary() { return std::string(ZAVUZ_BINARY_DIR) + "/zavuz"; }

inline std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// `assets` replaces the shipped asset folder; `shell` runs first in the same shell (a ulimit, a trap).
inline Result Run(const std::string& args, const std::string& assets = "", const std::string& shell = "") {
    Result r;
    std::string folder = assets.empty() ? std::string(ZAVUZ_SOURCE_DIR) + "/assets" : assets;
    std::string cmd = shell + (shell.empty() ? "" : " ") + "ZAVUZ_ASSETS=" + Quote(folder) + " exec " + Quote(Binary()) +
                      " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// A fresh folder under the build tree for one test's data.
inline std::string TempDir(const std::string& name) {
    auto dir = std::filesystem::path(ZAVUZ_BINARY_DIR) / "e2e-data" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

} // namespace e2e
