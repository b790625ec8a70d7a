// TEMPORARY until the HTTP layer lands
#include "game/services/RemoteConfigFetch.h"
namespace {
// Behaves as an exchange that has already failed: Done is true at once, so a polling caller does
// not wait, and Ok stays false.
struct NoHttp : RemoteConfigFetch {
    // Members, because Body and Error return references that must outlive the call.
    std::string body, error = "no HTTP layer yet";
    bool Done() const override { return true; }
    bool Ok() const override { return false; }
    long Status() const override { return 0; }
    const std::string& Body() const override { return body; }
    const std::string& Error() const override { return error; }
};
}
std::unique_ptr<RemoteConfigFetch> RemoteConfigFetch::Get(const std::string&, double, double, size_t) { return std::make_unique<NoHttp>(); }
std::unique_ptr<RemoteConfigFetch> RemoteConfigFetch::Post(const std::string&, const std::string&, const std::string&, double, double, size_t) { return std::make_unique<NoHttp>(); }
