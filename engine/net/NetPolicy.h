#pragma once
// Where the game may send packets. Builds and test machines run with loopback-only: every target
// that is not a loopback address is refused before a socket is opened, and each refused host is
// logged once. A phone build's own settings file says "any".
#include <string>
#include <string_view>

namespace zv {

enum class Outbound { LoopbackOnly, Any };

class NetPolicy {
public:
    static void Set(Outbound outbound);
    static Outbound Get();
    // "loopback-only" or "any"; anything else is false.
    static bool Parse(std::string_view text, Outbound& out);

    // A numeric loopback address (127.0.0.0/8, ::1, ::ffff:127.x.y.z) or "localhost".
    static bool IsLoopbackHost(std::string_view host);
    // True when the policy lets traffic go to host; a refusal is logged once per host, naming what
    // wanted to go there.
    static bool Allows(std::string_view host, std::string_view what);
    // The host of an http(s) URL (brackets of an IPv6 literal removed); empty when it has none.
    static std::string HostOf(std::string_view url);
    // Forgets which refusals were logged (tests).
    static void ResetLog();
};

} // namespace zv
