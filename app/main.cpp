#include "engine/core/Log.h"

int main() {
    zv::Log::Info("zavuz: nothing to run yet");
    return 0;
}
