/*
 * Answers whether the device has a usable network, through one replaceable shared object that
 * starts out as the system's own interface check. Reading and replacing that object take the same
 * mutex.
 */
#include "engine/net/Network.h"

#include "engine/net/NetPolicy.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <mutex>

namespace zv {

namespace {
std::mutex mutex;
std::shared_ptr<IReachability>& Current() {
    static std::shared_ptr<IReachability> r = std::make_shared<SystemReachability>();
    return r;
}
} // namespace

bool SystemReachability::IsReachable() const {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool loopbackOnly = NetPolicy::Get() == Outbound::LoopbackOnly, found = false;
    for (ifaddrs* i = list; i && !found; i = i->ifa_next) {
        if (!i->ifa_addr || !(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING)) continue;
        bool loop = (i->ifa_flags & IFF_LOOPBACK) != 0;
        // The interface's kind must match the policy: under loopback-only just a loopback
        // interface counts, otherwise just one that is not loopback.
        if (loop == loopbackOnly || (!loop && !loopbackOnly)) found = true;
    }
    freeifaddrs(list);
    return found;
}

const IReachability& Network::Reachability() {
    std::lock_guard lock(mutex);
    return *Current();
}

void Network::SetReachability(std::shared_ptr<IReachability> r) {
    std::lock_guard lock(mutex);
    Current() = r ? std::move(r) : std::make_shared<SystemReachability>();
}

} // namespace zv
