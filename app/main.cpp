/*
 * Parses the arguments, then prints the usage or runs App, whose result becomes the exit status.
 * Bad arguments exit with 2, apart from the 1 that App::Run uses for its failures.
 */
#include "app/App.h"
#include "app/CommandLine.h"
#include "engine/core/ProcessMemory.h"
#include "game/flow/LaunchOptions.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // Before SDL, the GL driver or any worker starts a thread.
    zv::ProcessMemory::Configure();
    LaunchOptions::Current().started = std::chrono::steady_clock::now();
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine options;
    std::string error;
    if (!options.Parse(args, error)) {
        std::fprintf(stderr, "zavuz: %s\n%s", error.c_str(), CommandLine::Usage());
        return 2;
    }
    // Reached only when Parse succeeds, so --help beside an unknown option still exits with 2.
    if (options.help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    App app(options);
    return app.Run();
}
