#pragma once
// One run of the game: sets up the data folder, the record, the engine's backends and the first
// scene, then drives frames until asked to stop.
#include "app/CommandLine.h"

#include <memory>
#include <string>

class App {
public:
    explicit App(const CommandLine& options);
    ~App();
    // Returns the process exit status: 0 fine, 1 failure at run time (with a message on stderr).
    int Run();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
