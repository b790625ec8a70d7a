#include "app/App.h"

#include "engine/core/Log.h"
#include "engine/os/DataFolder.h"

#include <cstdio>

// The full run loop lands together with the scene renderer (see App.cpp.wip); until then the
// binary parses its command line and says plainly that it cannot play yet.
struct App::Impl {
    CommandLine options;
};

App::App(const CommandLine& options) : impl_(std::make_unique<Impl>()) { impl_->options = options; }
App::~App() = default;

int App::Run() {
    std::string dataDir = impl_->options.dataDir.empty() ? zv::DataFolder::Default() : impl_->options.dataDir, err;
    if (!zv::DataFolder::Prepare(dataDir, err)) {
        std::fprintf(stderr, "zavuz: %s\n", err.c_str());
        return 1;
    }
    std::fprintf(stderr, "zavuz: this build has no renderer yet\n");
    return 1;
}
