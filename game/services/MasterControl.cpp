/*
 * Serves as the game's single hub for ads, analytics start-up and connectivity checks, and stays
 * alive across scene loads. A rewarded request stores one callback here and goes to the ad
 * scheduler, which answers through OnRewardedAd or OnFail. A connectivity check runs as a
 * sequence: a fixed wait, a ping to the best host, then up to four web probes, with EndCheck
 * closing it. Settings are read before the host search starts, because the search and the checks
 * both use them.
 */
#include "game/services/MasterControl.h"

#include "game/services/FireBaseManager.h"

#include "engine/net/Network.h"
#include "engine/net/ServiceSettings.h"
#include "engine/os/AppLookup.h"
#include "engine/os/UrlOpener.h"
#include "game/flow/Controller.h"
#include "game/flow/LaunchOptions.h"
#include "game/flow/MyDebug.h"
#include "game/services/AdmobManager.h"
#include "game/services/MasterAdsController.h"
#include "game/services/UINoInternetPanel.h"

#include <climits>

void MasterControl::OnCreated() {
    if (!instance_) {
        instance_ = zv::Ref<MasterControl>(this);
        GetWorld().DontDestroyOnLoad(GetObject());
        // Developers switch the ad mode from the command line without editing the scene.
        if (auto forced = LaunchOptions::Current().adsState) adsState = static_cast<AdsState>(*forced);
        MyDebug::Log(std::string("MasterControl: ads state ") + zv::EnumName(adsState));
        ReadSettings();
        adsController = Obj().GetComponentInChildren<MasterAdsController>();
        // Set before OnFirstFrame runs Init, as the scheduler reports the results of rewarded
        // videos through this pointer.
        if (adsController) adsController->masterControl = this;
        else MyDebug::LogWarning("MasterControl: no MasterAdsController among its children; no ads this run");
        firebaseManager = Obj().GetComponentInChildren<FireBaseManager>();
        if (!firebaseManager) MyDebug::LogWarning("MasterControl: no FireBaseManager among its children; no analytics this run");
        StartSequence(DoFindBestHost());
    } else {
        GetWorld().Destroy(GetObject());
    }
}

void MasterControl::ReadSettings() {
    const zv::ServiceSettings& s = zv::ServiceSettings::Current();
    hosts = s.Strings("hosts", hosts);
    // The first host serves until DoFindBestHost measures a faster one, so the list has to hold at
    // least one entry.
    bestHost = hosts.front();
    // checkInternetConnection reads exactly four probes, so a shorter list is filled up with its
    // last entry: two addresses A and B become A, B, B, B.
    probes = s.Strings("probes", {"http://127.0.0.1:18080/", "https://127.0.0.1:18443/", "https://127.0.0.1:18443/",
                                  "http://127.0.0.1:18080/time"});
    while (probes.size() < 4) probes.push_back(probes.back());
    probeTimeout = float(s.Number("probeTimeout", probeTimeout, 0.001, 60));
    pingTimeout = float(s.Number("pingTimeout", pingTimeout, 0.001, 60));
    pingPort = int(s.Integer("pingPort", pingPort, 1, 65535));
}

void MasterControl::OnFirstFrame() { Init(); }

void MasterControl::OnLowMemory() {
    // The engine has already dropped what nothing holds (templates, textures, clips).
    MyDebug::Log("MasterControl: low memory");
}

void MasterControl::Init() {
    // The flag goes up before the calls below, so a repeated or nested Init does nothing.
    if (isInit) return;
    isInit = true;
    if (adsController) adsController->Init();
    if (firebaseManager) firebaseManager->Init();
}

// ---- rewarded videos ----

void MasterControl::ShowRewardedAd(std::function<void(bool)> callback) {
    rewardCallBack = std::move(callback);
    if (!AdmobManager::HasInternet()) {
        if (auto* p = UINoInternetPanel::Instance()) p->SetUp();
        return;
    }
    if (!adsController) {
        MyDebug::LogWarning("rewarded video requested, but the scene has no ad scheduler");
        OnFail();
        return;
    }
    adsController->ShowRewardedVideo();
}

void MasterControl::OnRewardedAd() {
    if (!rewardCallBack) return;
    MyDebug::Log("ON REWARD CALLBACK");
    // Moved out and cleared before the call, so one video pays once and the callback can store a
    // new request without having it wiped afterwards.
    auto cb = std::move(rewardCallBack);
    rewardCallBack = nullptr;
    cb(true);
}

void MasterControl::OnFail() {
    if (rewardCallBack) {
        auto cb = rewardCallBack; // the callback may ask for another video
        cb(false);
    }
}

// ---- forwarding ----

bool MasterControl::ShowInterstitialAd(zv::Component* panel) {
    return adsController && adsController->ShowInterstitial(panel);
}

void MasterControl::ShowBanner() {
    if (adsController) adsController->ShowBanner();
}

void MasterControl::HideBanner() {
    if (adsController) adsController->HideBanner();
}

bool MasterControl::CheckAppInstallation(const std::string& bundleId) { return zv::AppLookup::IsInstalled(bundleId); }

bool MasterControl::OpenURL(const std::string& link) { return zv::UrlOpener::Open(link); }

// ---- connectivity ----

zv::Seq MasterControl::DoFindBestHost() {
    int best = INT_MAX;
    for (const std::string& host : hosts) {
        zv::Ping ping(host, pingPort);
        co_await AwaitPing(ping, false);
        // Strictly less, so the earlier host wins a tie: times of 40, 25 and 25 pick the second.
        // If no host answers, bestHost keeps the value from ReadSettings.
        if (ping.IsDone() && ping.Time() < best) {
            best = ping.Time();
            bestHost = host;
        }
    }
    MyDebug::Log("Ping Host: " + bestHost);
}

void MasterControl::CheckInternet() {
    CheckInternet([](bool) {}, false);
}

void MasterControl::CheckInternet(std::function<void(bool)> action, bool useWaitingUI) {
    StartSequence(DoCheckInternet(std::move(action), useWaitingUI));
}

void MasterControl::ShowWaitPanel() {
    if (shownWaitPanel_) return;
    Controller* c = Controller::Instance();
    if (c && c->pleaseWaitPanel) {
        c->pleaseWaitPanel->SetActive(true);
        shownWaitPanel_ = true;
    }
}

void MasterControl::EndCheck(const std::function<void(bool)>& action, bool result) {
    // The check's answer is the hub's: a later no-video handler reads it.
    isConnected = result;
    // Checks may overlap and share the panel: with two running, the first to end leaves it up and
    // the second takes it down. shownWaitPanel_ limits this to a panel that was opened by a check.
    if (--checksRunning_ <= 0) {
        checksRunning_ = 0;
        if (shownWaitPanel_) {
            Controller* c = Controller::Instance();
            if (c && c->pleaseWaitPanel) c->pleaseWaitPanel->SetActive(false);
            shownWaitPanel_ = false;
        }
    }
    if (action) action(result);
}

zv::Seq MasterControl::DoCheckInternet(std::function<void(bool)> action, bool useWaitingUI) {
    // Counted before the first wait. Each way out has to reach EndCheck exactly once, or the count
    // stays up and the wait panel with it.
    ++checksRunning_;
    co_await zv::WaitUnscaled(2);
    if (!zv::Network::IsReachable()) {
        EndCheck(action, false);
        co_return;
    }
    zv::Ping ping(bestHost, pingPort);
    co_await AwaitPing(ping, useWaitingUI);
    MyDebug::Log("IS DONE: " + zv::ToText(ping.IsDone()) + " " + std::to_string(ping.Time()) + " " + bestHost);
    if (ping.IsDone()) {
        // The check goes on as its own sequence; it still counts as this check.
        StartSequence(checkInternetConnection(std::move(action), useWaitingUI));
        co_return;
    }
    EndCheck(action, false);
}

zv::Seq MasterControl::AwaitPing(zv::Ping& ping, bool useWaitingUI) {
    float timeout = 0;
    while (true) {
        // Polling comes before the time test, so an answer that arrives in the last frame still
        // counts. A timeout is not reported as such; callers ask IsDone().
        ping.Poll();
        if (ping.IsDone() || timeout >= pingTimeout) break;
        timeout += zv::Time::UnscaledDeltaTime();
        if (useWaitingUI && timeout > 0.3f) ShowWaitPanel();
        co_await zv::NextFrame();
    }
}

zv::Seq MasterControl::Probe(const std::string& url, bool limited, bool useWaitingUI, long long& bytes) {
    // Every request carries a total time limit, so a stalled server cannot hang the check; the
    // first two stop waiting on the game's clock as well.
    auto request = zv::Network::Http().Get(url, probeTimeout);
    float timeout = probeTimeout;
    // A limited probe stops at two bytes or when the game's clock runs out, an unlimited one only
    // when the request is done. At time scale zero that clock stands still, and the request's own
    // limit ends the wait.
    while (!request->IsDone() && (!limited || (timeout > 0 && request->BytesReceived() < 2))) {
        if (useWaitingUI && timeout < probeTimeout - 0.3f) ShowWaitPanel();
        timeout -= zv::Time::DeltaTime();
        co_await zv::NextFrame();
    }
    // Read before the request is cancelled. A timed-out request counts as no data, even if some
    // bytes came in.
    bytes = request->TimedOut() ? 0 : request->BytesReceived();
    if (!request->IsDone()) zv::Network::Http().Cancel(request);
}

zv::Seq MasterControl::checkInternetConnection(std::function<void(bool)> action, bool useWaitingUI) {
    // Run on its own (not from DoCheckInternet) it is a check of its own.
    bool own = checksRunning_ == 0;
    // EndCheck takes one off the count, so a run of its own has to add one first; coming from
    // DoCheckInternet, the check is already counted.
    if (own) ++checksRunning_;
    // The four probes in turn until one sends data: the first two give up early on the game's
    // clock, and only the first shows the waiting sign.
    long long bytes = 0;
    for (size_t i = 0; i < 4; ++i) {
        co_await Probe(probes[i], i < 2, i == 0 && useWaitingUI, bytes);
        MyDebug::Log(std::to_string(i + 1) + (i == 0 ? ": " : " : ") + std::to_string(bytes));
        if (bytes > 0) break;
    }
    // Any data counts as online; the status of the response is not looked at.
    EndCheck(action, bytes > 0);
}
