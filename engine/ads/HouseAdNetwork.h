#pragma once
// Our own local ad network: it serves the house ads listed in assets/services/houseads.json (a
// banner strip, interstitial pictures, rewarded "videos" made of frames) without any network.
// Loads take loadLatency seconds and fill with probability fillRate (a seeded draw, so runs
// repeat); a show fails with probability showFailure. Full-screen ads show a countdown and a close
// button: an interstitial's close appears when its countdown ends; a rewarded video's close is
// there from the start, and closing before the countdown ends forfeits the reward. Test units
// (listed in the catalogue) carry a "TEST AD" ribbon. With autoClose (headless runs) a full-screen
// ad closes itself when its countdown ends.
//
// Timing: Tick, once a frame on the main thread with unscaled time, runs the countdowns. Events
// go through a queue: with eventsOnWorker (the window) a worker thread raises them on real time,
// off the main thread, as a phone's network does; otherwise Tick raises them on its own clock,
// so headless runs repeat exactly.
#include "engine/ads/AdNetworkClient.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <random>
#include <thread>

namespace zv {

class ServiceSettings;
class Object;

struct HouseAdSettings {
    double fillRate = 1;
    double loadLatency = 0.5;
    double showFailure = 0;
    double interstitialCountdown = 5;
    double rewardedCountdown = 15;
    uint32_t seed = 1;
    bool autoClose = false;
    bool eventsOnWorker = false;
    std::string catalog = "services/houseads";
    std::string viewTemplate = "services/HouseAdView";

    // Reads "ads.fillRate" and its neighbours; bad fields keep these defaults (logged).
    static HouseAdSettings From(const ServiceSettings& settings);
};

struct HouseAdCatalog {
    std::vector<std::string> banners;
    std::vector<std::string> interstitials;
    std::vector<std::vector<std::string>> rewarded; // frames of each video
    std::vector<std::string> testUnits;
    // A missing or broken catalogue is logged and gives an empty one (every load then fails).
    static HouseAdCatalog Load(const std::string& assetPath);
    bool IsTestUnit(const std::string& unitId) const;
};

enum class HouseAdKind { Banner, Interstitial, Rewarded };

// What the network has on screen, for its view and for tests.
struct HouseAdScreen {
    bool banner = false;
    std::string bannerPicture;
    bool bannerTest = false;
    bool fullScreen = false;
    HouseAdKind kind = HouseAdKind::Interstitial;
    std::string picture;
    double remaining = 0;  // countdown seconds left (0 once over)
    bool closeVisible = false;
    bool test = false;
    bool rewardEarned = false;
};

class HouseAdNetwork final : public IAdNetworkClient, public std::enable_shared_from_this<HouseAdNetwork> {
public:
    HouseAdNetwork(HouseAdSettings settings, HouseAdCatalog catalog);
    ~HouseAdNetwork() override;

    void Initialize(std::function<void(const std::vector<AdapterStatus>&)> done) override;
    std::shared_ptr<IBannerView> CreateBanner(const std::string& unitId, AdPosition position) override;
    std::shared_ptr<IInterstitialAd> CreateInterstitial(const std::string& unitId) override;
    std::shared_ptr<IRewardedAd> CreateRewarded(const std::string& unitId) override;

    void Tick(double unscaledSeconds);
    // Seconds until Tick next has something to do: at once while a full-screen ad shows, then the
    // next queued event on Tick's own clock; never when the worker raises them (it wakes the loop).
    double SecondsToNextTick() const;
    HouseAdScreen Screen() const;
    // The close button of the full-screen ad.
    void CloseFullScreen();
    const HouseAdSettings& Settings() const { return settings_; }
    // Events queued and not yet raised (tests wait for none).
    size_t PendingEvents() const;

    struct Ad; // one banner, interstitial or rewarded video

private:
    HouseAdSettings settings_;
    HouseAdCatalog catalog_;
    std::mt19937 rng_;
    int serial_ = 0;

    // The full-screen ad on show and the banner in view.
    std::shared_ptr<Ad> showing_;
    double shownFor_ = 0;
    bool rewardGiven_ = false;
    std::weak_ptr<Ad> bannerShown_;
    bool bannerVisible_ = false;

    // Event queue.
    struct Pending {
        double due;
        std::function<void()> fire;
    };
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Pending> queue_;
    double clock_ = 0; // Tick's clock (headless)
    bool stop_ = false;
    std::thread worker_;

    friend struct AdAccess;
    double Now() const;
    void Post(double delay, std::function<void()> fire);
    void RunWorker();
    void StartLoad(const std::shared_ptr<Ad>& ad);
    bool StartShow(const std::shared_ptr<Ad>& ad);
    void ShowBanner(const std::shared_ptr<Ad>& ad, bool visible);
    void DestroyAd(const std::shared_ptr<Ad>& ad);
    void FinishShow();
    bool Draw(double probability);
    void MakeView();
};

} // namespace zv
