/*
 * Simulates an ad network with pictures from the asset folder: loads, openings, rewards and closes
 * become queued events. Each face given to the game holds an Ad record, and its calls go through
 * AdAccess to the network, which changes the record and posts what is to be raised. A worker
 * thread raises the events on the steady clock, or else Tick raises them on a clock it advances
 * itself. Tick also runs the countdown of the one full-screen ad in showing_, so it is needed in
 * both modes. Screen reports what should be visible.
 */
#include "engine/ads/HouseAdNetwork.h"

#include "engine/ads/HouseAdView.h"
#include "engine/core/Assets.h"
#include "engine/core/FileReader.h"
#include "engine/core/Log.h"
#include "engine/core/LoopWake.h"
#include "engine/core/World.h"
#include "engine/net/ServiceSettings.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <limits>

namespace zv {

// A load goes from Loading to Loaded or Failed, and a show from Loaded through Showing to Done.
// Created, Loaded, Failed and Done all accept a new load; Destroyed is final. A visible banner
// stays in Loaded, since its visibility is the separate flag shown.
enum class AdState { Created, Loading, Loaded, Failed, Showing, Done, Destroyed };

// The face holds this record by shared_ptr and the record points back with a raw pointer. Queued
// events capture the record, not the face, so they can outlive the face and find object null.
struct HouseAdNetwork::Ad {
    HouseAdKind kind = HouseAdKind::Banner;
    AdObject* object = nullptr; // the public face, owned by the same shared_ptr control block
    std::weak_ptr<HouseAdNetwork> network;
    // Atomic because a load event may write it on the worker while the game's thread reads it, for
    // example through IsLoaded.
    std::atomic<AdState> state{AdState::Created};
    std::string picture;
    std::vector<std::string> frames;
    bool test = false;
    bool shown = false; // a banner asked to show
    // Held while one of this ad's events runs and while the ad is cut off, so once Detach returns
    // no event of it is under way and none starts: the worker never reaches into a face that the
    // game has destroyed. Recursive, so a handler may destroy its own ad.
    std::recursive_mutex raise;

    // Runs fire(face) unless the ad is destroyed or its face is gone.
    template <class F>
    void Raise(F&& fire) {
        std::lock_guard lock(raise);
        if (object && state != AdState::Destroyed) fire(*object);
    }
    // Waits for a handler running on another thread to finish, so that handler must not itself
    // wait for the thread that is destroying the ad.
    void Detach() {
        std::lock_guard lock(raise);
        // DestroyAd has set this already if the network still exists. It is set again under the
        // lock because a load event under way may have written Loaded or Failed in between.
        state = AdState::Destroyed;
        object = nullptr;
    }
};

namespace {

} // namespace

// The ad objects reach the network's private operations through this.
struct AdAccess {
    // The record refers to its network weakly, so a face may outlive it: a load then does nothing
    // and raises no event, and a show returns false.
    static void Load(const std::shared_ptr<HouseAdNetwork::Ad>& ad) {
        if (auto n = ad->network.lock()) n->StartLoad(ad);
    }
    static bool Show(const std::shared_ptr<HouseAdNetwork::Ad>& ad) {
        auto n = ad->network.lock();
        return n && n->StartShow(ad);
    }
    static void Banner(const std::shared_ptr<HouseAdNetwork::Ad>& ad, bool visible) {
        if (auto n = ad->network.lock()) n->ShowBanner(ad, visible);
    }
    static void Destroy(const std::shared_ptr<HouseAdNetwork::Ad>& ad) {
        if (auto n = ad->network.lock()) n->DestroyAd(ad);
        // Outside the condition, so the face is cut off even when the network is gone. A second
        // call, as when the destructor follows an explicit Destroy, changes nothing more.
        ad->Detach();
    }
};

namespace {

class Banner final : public IBannerView {
public:
    std::shared_ptr<HouseAdNetwork::Ad> ad;
    // A face dropped without Destroy is destroyed all the same: its handlers die with it.
    ~Banner() override { AdAccess::Destroy(ad); }
    void Load(const AdRequest&) override { AdAccess::Load(ad); }
    void Show() override { AdAccess::Banner(ad, true); }
    void Hide() override { AdAccess::Banner(ad, false); }
    void Destroy() override { AdAccess::Destroy(ad); }
};

class Interstitial final : public IInterstitialAd {
public:
    std::shared_ptr<HouseAdNetwork::Ad> ad;
    // A face dropped without Destroy is destroyed all the same: its handlers die with it.
    ~Interstitial() override { AdAccess::Destroy(ad); }
    void Load(const AdRequest&) override { AdAccess::Load(ad); }
    bool IsLoaded() const override { return ad->state == AdState::Loaded; }
    bool Show() override { return AdAccess::Show(ad); }
    void Destroy() override { AdAccess::Destroy(ad); }
};

class Rewarded final : public IRewardedAd {
public:
    std::shared_ptr<HouseAdNetwork::Ad> ad;
    // A face dropped without Destroy is destroyed all the same: its handlers die with it.
    ~Rewarded() override { AdAccess::Destroy(ad); }
    void Load(const AdRequest&) override { AdAccess::Load(ad); }
    bool IsLoaded() const override { return ad->state == AdState::Loaded; }
    bool Show() override { return AdAccess::Show(ad); }
    void Destroy() override { AdAccess::Destroy(ad); }
};

// The catalogue read whole: a wrong type, an empty name or a picture that is not in the asset
// folder is the first error, and then nothing of the file is used.
struct CatalogReader : FileReader {
    // Appends to out as it goes, so a failure can leave a partly filled list; Load drops the whole
    // catalogue in that case. With files false the names are only checked for being non-empty
    // strings, as test units are ad unit ids and not pictures.
    bool Pictures(const Json& v, std::vector<std::string>& out, const std::string& place, bool files) {
        if (!v.is_array()) return Fail(place, "expected a list");
        for (size_t i = 0; i < v.size(); ++i) {
            std::string at = place + "[" + std::to_string(i) + "]";
            if (!v[i].is_string() || v[i].get<std::string>().empty()) return Fail(at, "expected a name");
            std::string name = v[i].get<std::string>();
            // With an error_code, a path that cannot be queried counts as a missing picture
            // instead of throwing.
            std::error_code ec;
            if (files && !std::filesystem::is_regular_file(std::filesystem::path(Assets::Root()) / name, ec))
                return Fail(at, "no picture \"" + name + "\" in the asset folder");
            out.push_back(name);
        }
        return true;
    }

    bool Read(const Json& j, HouseAdCatalog& c) {
        if (!j.is_object()) return Fail("catalogue", "expected an object");
        for (auto& [key, v] : j.items()) {
            if (key == "about") continue;
            // The results of these three calls are not looked at here; the check of error after
            // the chain stops the reading.
            if (key == "banners") Pictures(v, c.banners, key, true);
            else if (key == "interstitials") Pictures(v, c.interstitials, key, true);
            else if (key == "testUnits") Pictures(v, c.testUnits, key, false);
            else if (key == "rewarded") {
                if (!v.is_array()) return Fail(key, "expected a list of videos");
                for (size_t i = 0; i < v.size(); ++i) {
                    std::string at = key + "[" + std::to_string(i) + "]";
                    std::vector<std::string> frames;
                    if (!v[i].is_object() || !v[i].contains("frames")) return Fail(at, "a video needs \"frames\"");
                    for (auto& [k, _] : v[i].items())
                        if (k != "frames") return Fail(at + "." + k, "unknown key");
                    if (!Pictures(v[i]["frames"], frames, at + ".frames", true)) return false;
                    // StartLoad takes the first frame and Tick indexes up to the last, so both
                    // rely on a video having at least one. The other lists may be empty: that kind
                    // of ad then does not fill.
                    if (frames.empty()) return Fail(at + ".frames", "a video needs at least one frame");
                    c.rewarded.push_back(std::move(frames));
                }
            } else {
                return Fail(key, "unknown key");
            }
            if (!error.empty()) return false;
        }
        return true;
    }
};

} // namespace

// ---- settings and catalogue ----

HouseAdSettings HouseAdSettings::From(const ServiceSettings& s) {
    // The struct's own defaults are passed as the fallbacks. The view template and the choice of
    // worker or Tick are not read from the service settings and keep their defaults here.
    HouseAdSettings h;
    h.fillRate = s.Number("ads.fillRate", h.fillRate, 0, 1);
    h.loadLatency = s.Number("ads.loadLatency", h.loadLatency, 0, 60);
    h.showFailure = s.Number("ads.showFailure", h.showFailure, 0, 1);
    h.interstitialCountdown = s.Number("ads.interstitialCountdown", h.interstitialCountdown, 0, 120);
    h.rewardedCountdown = s.Number("ads.rewardedCountdown", h.rewardedCountdown, 0, 120);
    // The upper limit is the largest 32-bit unsigned value, so the cast loses nothing.
    h.seed = uint32_t(s.Integer("ads.seed", h.seed, 0, 4294967295LL));
    h.autoClose = s.Bool("ads.autoClose", h.autoClose);
    h.catalog = s.String("ads.catalog", h.catalog);
    return h;
}

HouseAdCatalog HouseAdCatalog::Load(const std::string& assetPath) {
    HouseAdCatalog c;
    Json j;
    std::string err;
    if (!Assets::ReadJson(Assets::FilePath(assetPath), j, &err)) {
        Log::Error("house ads: the catalogue " + assetPath + " cannot be read (" + err + "); no ad will fill");
        return c;
    }
    CatalogReader reader;
    reader.source = Assets::FilePath(assetPath);
    if (!reader.Read(j, c)) {
        Log::Error("house ads: " + reader.error + "; no ad will fill");
        // A fresh catalogue, not c, which may already hold the lists read before the error.
        return {};
    }
    return c;
}

bool HouseAdCatalog::IsTestUnit(const std::string& unitId) const {
    return std::find(testUnits.begin(), testUnits.end(), unitId) != testUnits.end();
}

// ---- the network ----

HouseAdNetwork::HouseAdNetwork(HouseAdSettings settings, HouseAdCatalog catalog)
    : settings_(std::move(settings)), catalog_(std::move(catalog)), rng_(settings_.seed) {
    // Started in the body, when all the members are built, because the thread uses the mutex and
    // the queue at once.
    if (settings_.eventsOnWorker) worker_ = std::thread([this] { RunWorker(); });
}

HouseAdNetwork::~HouseAdNetwork() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so the worker cannot miss it between testing stop_ and starting to
        // wait. Events still queued are dropped, not raised; one already running is waited for by
        // the join.
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

// Due times and the waits computed from them must come from the same clock: the steady clock with
// a worker, otherwise clock_, which moves only in Tick.
double HouseAdNetwork::Now() const {
    if (!settings_.eventsOnWorker) return clock_;
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void HouseAdNetwork::Post(double delay, std::function<void()> fire) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({Now() + std::max(0.0, delay), std::move(fire)});
    }
    wake_.notify_all();
}

size_t HouseAdNetwork::PendingEvents() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

// Sleeps until the earliest event is due, then looks again from the start, since a wake may also
// mean a new, earlier event or the stop. Among events due at the same time min_element picks the
// first posted, which keeps an opening before its close.
void HouseAdNetwork::RunWorker() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        if (queue_.empty()) {
            wake_.wait(lock);
            continue;
        }
        auto next = std::min_element(queue_.begin(), queue_.end(), [](auto& a, auto& b) { return a.due < b.due; });
        double wait = next->due - Now();
        if (wait > 0) {
            wake_.wait_for(lock, std::chrono::duration<double>(wait));
            continue;
        }
        auto fire = std::move(next->fire);
        queue_.erase(next);
        // The handler runs without the queue's lock, so it and other threads can post meanwhile.
        // The event has been moved out and erased beforehand, because next may be invalid once the
        // queue changes.
        lock.unlock();
        fire();
        // What the event changed is taken in on the main thread's next frame: have it now.
        LoopWake::Wake();
        lock.lock();
    }
}

void HouseAdNetwork::Initialize(std::function<void(const std::vector<AdapterStatus>&)> done) {
    Log::Info("house ads: " + std::to_string(catalog_.banners.size()) + " banners, " +
              std::to_string(catalog_.interstitials.size()) + " interstitials, " +
              std::to_string(catalog_.rewarded.size()) + " rewarded videos");
    MakeView();
    Post(0, [done = std::move(done)] { done({{"HouseAds", AdapterState::Initialized}}); });
}

// Needs the network to be owned by a shared_ptr, for shared_from_this. Without a current world or
// a template name no view is made, and the ads still run through their events.
void HouseAdNetwork::MakeView() {
    if (!World::HasCurrent() || settings_.viewTemplate.empty()) return;
    std::string err;
    const Object* original = Assets::LoadTemplate(settings_.viewTemplate, &err);
    if (!original) {
        Log::Error("house ads: no view (" + err + "); ads run unseen");
        return;
    }
    Object* view = Assets::Instantiate(original);
    World::Current().DontDestroyOnLoad(view);
    if (auto* v = view->GetComponent<HouseAdView>()) v->SetNetwork(shared_from_this());
    else Log::Error("house ads: the view template has no HouseAdView");
}

// Makes the record and its face and links them both ways. The face's ad must be set before the
// face can be dropped, as its destructor goes through it. If the network is not owned by a
// shared_ptr, self is empty and the face's calls do nothing.
template <class Face>
static std::shared_ptr<Face> MakeAd(HouseAdNetwork* net, std::weak_ptr<HouseAdNetwork> self, HouseAdKind kind,
                                    const std::string& unit, int serial, bool test) {
    auto ad = std::make_shared<HouseAdNetwork::Ad>();
    ad->kind = kind;
    ad->network = std::move(self);
    ad->test = test;
    auto face = std::make_shared<Face>();
    face->ad = ad;
    ad->object = face.get();
    face->SetIdentity(unit, serial);
    (void)net;
    return face;
}

std::shared_ptr<IBannerView> HouseAdNetwork::CreateBanner(const std::string& unitId, AdPosition) {
    return MakeAd<Banner>(this, weak_from_this(), HouseAdKind::Banner, unitId, ++serial_, catalog_.IsTestUnit(unitId));
}

std::shared_ptr<IInterstitialAd> HouseAdNetwork::CreateInterstitial(const std::string& unitId) {
    return MakeAd<Interstitial>(this, weak_from_this(), HouseAdKind::Interstitial, unitId, ++serial_,
                                catalog_.IsTestUnit(unitId));
}

std::shared_ptr<IRewardedAd> HouseAdNetwork::CreateRewarded(const std::string& unitId) {
    return MakeAd<Rewarded>(this, weak_from_this(), HouseAdKind::Rewarded, unitId, ++serial_, catalog_.IsTestUnit(unitId));
}

// Certain outcomes use up no random number, so a fill rate of 1 leaves the sequence to the picture
// picks alone.
bool HouseAdNetwork::Draw(double probability) {
    if (probability >= 1) return true;
    if (probability <= 0) return false;
    return std::uniform_real_distribution<double>(0, 1)(rng_) < probability;
}

void HouseAdNetwork::StartLoad(const std::shared_ptr<Ad>& ad) {
    AdState s = ad->state;
    // A loaded ad may load again: it goes back to Loading and draws anew, and a banner is missing
    // from Screen until that load succeeds.
    if (s == AdState::Destroyed || s == AdState::Showing || s == AdState::Loading) return;
    ad->state = AdState::Loading;
    // Decided now, on the main thread, so the draws come in the order the game asked.
    const std::vector<std::string>* pool = ad->kind == HouseAdKind::Banner ? &catalog_.banners
                                         : ad->kind == HouseAdKind::Interstitial ? &catalog_.interstitials
                                                                                 : nullptr;
    size_t count = pool ? pool->size() : catalog_.rewarded.size();
    // An empty pool is tested first, so it costs no draw and the pick below cannot run with a
    // count of zero.
    bool fill = count > 0 && Draw(settings_.fillRate);
    if (fill) {
        size_t pick = std::uniform_int_distribution<size_t>(0, count - 1)(rng_);
        if (pool) ad->picture = (*pool)[pick];
        else {
            ad->frames = catalog_.rewarded[pick];
            ad->picture = ad->frames.front();
        }
    }
    Post(settings_.loadLatency, [ad, fill] {
        ad->Raise([&](AdObject& o) {
            // Raise has already turned away destroyed ads, but DestroyAd writes the state without
            // the raise lock, so a destroy can still land between that check and this one.
            if (ad->state != AdState::Loading) return;
            // Changed before the handler runs, so a handler that asks IsLoaded or shows the ad at
            // once sees the new state.
            ad->state = fill ? AdState::Loaded : AdState::Failed;
            if (fill) {
                if (o.onLoaded) o.onLoaded(&o);
            } else if (o.onFailedToLoad) {
                o.onFailedToLoad(&o, "No fill.");
            }
        });
    });
}

bool HouseAdNetwork::StartShow(const std::shared_ptr<Ad>& ad) {
    // One full-screen ad at a time. A show that fails by the draw below leaves the ad Loaded, so
    // it can be tried again without a new load.
    if (ad->state != AdState::Loaded || showing_) return false;
    if (Draw(settings_.showFailure)) {
        Log::Info("house ads: the show of ad " + std::to_string(ad->object->Serial()) + " failed");
        return false;
    }
    ad->state = AdState::Showing;
    showing_ = ad;
    shownFor_ = 0;
    rewardGiven_ = false;
    Post(0, [ad] {
        ad->Raise([](AdObject& o) {
            if (o.onOpening) o.onOpening(&o);
        });
    });
    return true;
}

void HouseAdNetwork::ShowBanner(const std::shared_ptr<Ad>& ad, bool visible) {
    if (ad->state == AdState::Destroyed) return;
    // Kept whatever the load state, so a banner shown before its load ends appears once it is
    // Loaded. There is one banner place: the latest Show takes it, and hiding another banner
    // leaves it alone.
    ad->shown = visible;
    if (visible) bannerShown_ = ad;
    else if (bannerShown_.lock() == ad) bannerShown_.reset();
}

void HouseAdNetwork::DestroyAd(const std::shared_ptr<Ad>& ad) {
    // A full-screen ad destroyed while showing disappears without onClosed, and a reward posted
    // but not yet raised is dropped too, because Raise refuses destroyed ads.
    if (showing_ == ad) showing_.reset();
    if (bannerShown_.lock() == ad) bannerShown_.reset();
    ad->state = AdState::Destroyed;
}

void HouseAdNetwork::CloseFullScreen() {
    if (!showing_) return;
    auto ad = showing_;
    double countdown = ad->kind == HouseAdKind::Rewarded ? settings_.rewardedCountdown : settings_.interstitialCountdown;
    // An interstitial's close is not there before its countdown ends.
    if (ad->kind == HouseAdKind::Interstitial && shownFor_ < countdown) return;
    // A rewarded video may be closed at any time, but only Tick grants the reward. Adding 0.999
    // rounds the seconds up: 30 s with 12.4 s shown leaves 17.6, logged as 18.
    if (ad->kind == HouseAdKind::Rewarded && !rewardGiven_)
        Log::Info("house ads: video closed " + std::to_string(int(countdown - shownFor_ + 0.999)) +
                  " s early; no reward");
    FinishShow();
}

// Needs an ad in showing_. The place is freed before onClosed is raised, so a handler of that
// event can show another loaded ad.
void HouseAdNetwork::FinishShow() {
    auto ad = showing_;
    showing_.reset();
    ad->state = AdState::Done;
    Post(0, [ad] {
        ad->Raise([](AdObject& o) {
            if (o.onClosed) o.onClosed(&o);
        });
    });
}

void HouseAdNetwork::Tick(double dt) {
    if (showing_) {
        auto ad = showing_;
        shownFor_ += dt;
        double countdown = ad->kind == HouseAdKind::Rewarded ? settings_.rewardedCountdown : settings_.interstitialCountdown;
        if (!ad->frames.empty()) {
            size_t n = ad->frames.size();
            // Spreads the frames evenly over the countdown: with 30 s and 3 frames, 12 s gives 1.2
            // and so frame 1. At 30 s the result is 3, which min holds to the last index, 2. A
            // countdown of zero goes straight to the last frame.
            size_t i = countdown > 0 ? std::min(n - 1, size_t(shownFor_ / countdown * double(n))) : n - 1;
            ad->picture = ad->frames[i];
        }
        if (shownFor_ >= countdown) {
            if (ad->kind == HouseAdKind::Rewarded && !rewardGiven_) {
                // Set when the event is posted, not when it is raised, so later ticks of the same
                // show cannot post a second reward. StartShow clears it.
                rewardGiven_ = true;
                Post(0, [ad] {
                    ad->Raise([](AdObject& o) {
                        auto& r = static_cast<IRewardedAd&>(o);
                        if (r.onUserEarnedReward) r.onUserEarnedReward(&o);
                    });
                });
            }
            // A moment to see the countdown reach its end before the ad closes itself.
            if (settings_.autoClose && shownFor_ >= countdown + 0.5) FinishShow();
        }
    }
    if (settings_.eventsOnWorker) return;
    // Advanced after the show above, so a reward or close posted there with the old time is
    // already due and is raised in this same tick.
    clock_ += dt;
    // Raise what is due, oldest first; an event may post more (they wait for the next tick).
    std::vector<Pending> due;
    {
        std::lock_guard lock(mutex_);
        // Stable, so events with equal due times keep the order they were posted in. With the
        // clock at 1.0 and events due at 0.2, 1.0 and 1.5, the first two are taken and the third
        // stays.
        std::stable_sort(queue_.begin(), queue_.end(), [](auto& a, auto& b) { return a.due < b.due; });
        auto split = std::find_if(queue_.begin(), queue_.end(), [&](auto& p) { return p.due > clock_; });
        due.assign(std::make_move_iterator(queue_.begin()), std::make_move_iterator(split));
        queue_.erase(queue_.begin(), split);
    }
    for (auto& p : due) p.fire();
}

// How long the caller may leave Tick uncalled. A full-screen ad needs every tick for its
// countdown; with a worker and no such ad, Tick has nothing to do. Otherwise it is the time to the
// earliest event: with the clock at 2.0 and events due at 2.3 and 5, 0.3 s. An overdue event gives
// 0 and an empty queue infinity.
double HouseAdNetwork::SecondsToNextTick() const {
    if (showing_) return 0;
    if (settings_.eventsOnWorker) return std::numeric_limits<double>::infinity();
    std::lock_guard lock(mutex_);
    double next = std::numeric_limits<double>::infinity();
    for (const Pending& p : queue_) next = std::min(next, std::max(0.0, p.due - clock_));
    return next;
}

HouseAdScreen HouseAdNetwork::Screen() const {
    HouseAdScreen s;
    if (auto b = bannerShown_.lock(); b && b->shown && b->state == AdState::Loaded) {
        s.banner = true;
        s.bannerPicture = b->picture;
        s.bannerTest = b->test;
    }
    if (showing_) {
        double countdown = showing_->kind == HouseAdKind::Rewarded ? settings_.rewardedCountdown
                                                                   : settings_.interstitialCountdown;
        s.fullScreen = true;
        s.kind = showing_->kind;
        s.picture = showing_->picture;
        s.remaining = std::max(0.0, countdown - shownFor_);
        // The same rule as in CloseFullScreen; the two must agree, or a visible close would do
        // nothing.
        s.closeVisible = showing_->kind == HouseAdKind::Rewarded || shownFor_ >= countdown;
        s.test = showing_->test;
        s.rewardEarned = rewardGiven_;
    }
    return s;
}

// ---- the installed client ----

namespace {
std::mutex clientMutex;
// Built on first use, and null until Set installs a client.
std::shared_ptr<IAdNetworkClient>& Installed() {
    static std::shared_ptr<IAdNetworkClient> c;
    return c;
}
} // namespace

std::shared_ptr<IAdNetworkClient> AdNetwork::Client() {
    std::lock_guard lock(clientMutex);
    // Returns a copy, so the caller's client stays alive even if Set replaces it meanwhile.
    return Installed();
}

void AdNetwork::Set(std::shared_ptr<IAdNetworkClient> client) {
    std::lock_guard lock(clientMutex);
    // Null removes the client. The old one may be destroyed right here with the lock held, so
    // nothing its destructor runs or waits for may call Client or Set.
    Installed() = std::move(client);
}

} // namespace zv
