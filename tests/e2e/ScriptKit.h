#pragma once
// Writing run-time scripts in e2e tests the way a tester does: stored level drags moved to where
// the log says the level started, a script file played by the real binary, and the answers the
// log gives (level start times, which press was taken).
#include "Run.h"

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

// A stored winning drag of Mode0 (tests/e2e/data/Mode0/Level N.win.txt).
inline std::string Solution(int level) {
    return std::string(ZAVUZ_SOURCE_DIR) + "/tests/e2e/data/Mode0/Level " + std::to_string(level) + ".win.txt";
}

// A script time, precise enough that a shifted line lands on the frame it did in its own level.
inline std::string At(double t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6f", t);
    return buf;
}

// The lines of a level-time script, moved to start at `start` seconds of the run; `last` gets the
// time of its last line.
inline std::string Shifted(const std::string& path, double start, double* last = nullptr) {
    std::ifstream in(path);
    std::string line, out;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        double t;
        if (line.empty() || line[0] == '#' || !(ls >> t)) continue;
        std::string rest;
        std::getline(ls, rest);
        out += At(start + t) + rest + "\n";
        if (last) *last = start + t;
    }
    return out;
}

// Plays `script` with the run time base for `seconds`, in a fresh data folder named after `name`.
inline Result PlayScript(const std::string& name, const std::string& script, double seconds,
                         const std::string& extraArgs = "") {
    std::string dir = TempDir("scripted-" + name);
    std::string file = dir + "/script.txt";
    std::ofstream(file) << script;
    return Run("--headless --script-time run --seconds " + At(seconds) + " --script " + Quote(file) + " --data-dir " +
               Quote(dir) + " " + extraArgs);
}

// "script: a level started at 6.533333 s of the run", in order.
inline std::vector<double> LevelStarts(const Result& r) {
    std::vector<double> out;
    std::regex re("script: a level started at ([0-9.]+) s of the run");
    for (auto it = std::sregex_iterator(r.output.begin(), r.output.end(), re); it != std::sregex_iterator(); ++it)
        out.push_back(std::stod((*it)[1]));
    return out;
}

inline bool Has(const Result& r, const std::string& text) { return r.output.find(text) != std::string::npos; }

} // namespace e2e
