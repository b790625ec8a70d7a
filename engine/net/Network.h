#pragma once
// The network services the game asks of the platform: whether the device has a network at all,
// and the shared HTTP client, polled once a frame by NetSubsystem. Backends: the system's
// interfaces (desktop) or a fixed answer that headless tests set.
#include "engine/core/World.h"
#include "engine/net/Http.h"

#include <memory>

namespace zv {

class IReachability {
public:
    virtual ~IReachability() = default;
    virtual bool IsReachable() const = 0;
};

// Reachable while some interface is up and running with an address. Under loopback-only the
// loopback interface counts (it is the only network this build may use); otherwise it does not.
class SystemReachability final : public IReachability {
public:
    bool IsReachable() const override;
};

class FixedReachability final : public IReachability {
public:
    explicit FixedReachability(bool reachable) : reachable(reachable) {}
    bool IsReachable() const override { return reachable; }
    bool reachable;
};

class Network {
public:
    static const IReachability& Reachability();
    // nullptr goes back to the system's answer.
    static void SetReachability(std::shared_ptr<IReachability> r);
    static bool IsReachable() { return Reachability().IsReachable(); }
    static HttpClient& Http() { return HttpClient::Shared(); }
};

// Polls the shared HTTP client before the frame's physics steps. waitSeconds > 0 (headless) lets a
// frame wait that long for network activity while a transfer is in flight.
class NetSubsystem final : public Subsystem {
public:
    explicit NetSubsystem(double waitSeconds = 0) : wait(waitSeconds) {}
    void BeforePhysicsSteps() override { Network::Http().Poll(wait); }
    // A transfer in flight moves on once a frame; with none, nothing to do.
    double NextWake(double now, double) const override {
        return Network::Http().InFlight() > 0 ? now : Component::kNoWake;
    }
    double wait;
};

} // namespace zv
