#pragma once
// What the game asks of a mobile ad network client: start-up, a banner view, interstitials and
// rewarded videos, each with load, show, hide or destroy and their events. A client may raise its
// events on any thread; whoever subscribes hands them to the main thread itself. An ad object
// raises no event once destroyed, but an event already under way may still arrive, so
// subscribers tell the object it came from (the object is passed to every handler).
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zv {

// A plain request: no targeting, no extras.
struct AdRequest {};

enum class AdapterState { NotReady, Initialized };
struct AdapterStatus {
    std::string name;
    AdapterState state = AdapterState::NotReady;
};

enum class AdPosition { Bottom, Top };

class AdObject {
public:
    virtual ~AdObject() = default;
    const std::string& UnitId() const { return unitId_; }
    // Numbered in creation order by the client, so logs can tell one object from the next.
    int Serial() const { return serial_; }
    // Set once by the client that made the object.
    void SetIdentity(std::string unitId, int serial) {
        unitId_ = std::move(unitId);
        serial_ = serial;
    }

    std::function<void(AdObject*)> onLoaded;
    std::function<void(AdObject*, const std::string& message)> onFailedToLoad;
    std::function<void(AdObject*)> onOpening;
    std::function<void(AdObject*)> onClosed;

protected:
    std::string unitId_;
    int serial_ = 0;
};

class IBannerView : public AdObject {
public:
    virtual void Load(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
};

class IInterstitialAd : public AdObject {
public:
    virtual void Load(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    // False when the show could not start (nothing is raised then).
    virtual bool Show() = 0;
    virtual void Destroy() = 0;
};

class IRewardedAd : public AdObject {
public:
    std::function<void(AdObject*)> onUserEarnedReward;

    virtual void Load(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual bool Show() = 0;
    virtual void Destroy() = 0;
};

class IAdNetworkClient {
public:
    virtual ~IAdNetworkClient() = default;
    // Calls back once, possibly on another thread, with each mediation adapter's state.
    virtual void Initialize(std::function<void(const std::vector<AdapterStatus>&)> done) = 0;
    // A full-width banner anchored at the position.
    virtual std::shared_ptr<IBannerView> CreateBanner(const std::string& unitId, AdPosition position) = 0;
    virtual std::shared_ptr<IInterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
    virtual std::shared_ptr<IRewardedAd> CreateRewarded(const std::string& unitId) = 0;
};

// The client the game runs with.
class AdNetwork {
public:
    static std::shared_ptr<IAdNetworkClient> Client();
    static void Set(std::shared_ptr<IAdNetworkClient> client);
};

} // namespace zv
