/*
 * Takes named events from anywhere in the game, holds each for a delay, and appends them to a
 * queue on disk; it also fetches the remote configuration and uploads queued rows to a collector.
 * An event goes from StartOrBuffer through DoLogEvent and Send to the outbox, which FlushSent
 * empties after the frame. The lists and the queue are statics, shared by the static calls and the
 * component. Init has to run for isReady to be set; that flag releases the fetch and lets waiting
 * events go before their timeout.
 */
#include "game/services/FireBaseManager.h"

#include "engine/core/Time.h"
#include "engine/os/DataFolder.h"
#include "engine/os/DeviceClock.h"
#include "engine/store/AnalyticsQueue.h"
#include "game/flow/MyDebug.h"
#include "game/services/MasterAdsController.h"
#include "game/services/MasterControl.h"
#include "game/services/RemoteConfig.h"
#include "game/services/RemoteConfigFetch.h"
#include "game/services/RemoteSettings.h"

#include <algorithm>

namespace {

// The accessors here and below hold function-local statics, built on first use, so logging works
// before the component exists.
std::vector<std::string>& Requested() {
    static std::vector<std::string> events;
    return events;
}

std::unique_ptr<zv::AnalyticsQueue>& QueueSlot() {
    static std::unique_ptr<zv::AnalyticsQueue> queue;
    return queue;
}

std::atomic<bool>& CollectionOn() {
    static std::atomic<bool> on{false};
    return on;
}

std::vector<zv::AnalyticsQueue::NewRow>& Outbox() {
    static std::vector<zv::AnalyticsQueue::NewRow> rows;
    return rows;
}

// Tokens tell apart two waiting events of the same name, so each sequence removes its own entry.
uint64_t NextToken() {
    static uint64_t next = 0;
    return ++next;
}

// Events waiting for the component; bounded so a game without the hub cannot grow it forever.
constexpr size_t kBufferLimit = 1000;

} // namespace

std::vector<FireBaseManager::Waiting>& FireBaseManager::WaitingEvents() {
    static std::vector<Waiting> waiting;
    return waiting;
}

std::vector<std::string>& FireBaseManager::Buffered() {
    static std::vector<std::string> buffered;
    return buffered;
}

zv::AnalyticsQueue* FireBaseManager::Queue() { return QueueSlot().get(); }

void FireBaseManager::ResetService() {
    QueueSlot().reset();
    CollectionOn() = false;
    Buffered().clear();
    WaitingEvents().clear();
    Outbox().clear();
}

bool FireBaseManager::IsValidEventName(const std::string& name) {
    if (name.empty() || name.size() > 100) return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

std::string FireBaseManager::GetLevel(int level) {
    if (level < 10) return "00" + std::to_string(level);
    if (level < 100) return "0" + std::to_string(level);
    return std::to_string(level);
}

const std::vector<std::string>& FireBaseManager::SentEvents() { return Requested(); }
void FireBaseManager::ClearSentEvents() { Requested().clear(); }

void FireBaseManager::LogEvent(const std::string& eventName) {
    MyDebug::Log("LOG " + eventName);
    StartOrBuffer(eventName);
}

void FireBaseManager::LogLevel(int level, GameMode mode) {
    // A mode with value 1 and level 7 give LEVEL_1_007. A negative level brings in a minus sign,
    // which the name rule rejects.
    StartOrBuffer("LEVEL_" + std::to_string(int(mode)) + "_" + GetLevel(level));
}

void FireBaseManager::StartOrBuffer(const std::string& name) {
    if (!IsValidEventName(name)) {
        // The name is outside input to the log as much as to the service: quote a safe cut of it.
        std::string shown;
        for (char c : name.substr(0, 100)) shown += (c >= 0x20 && c < 0x7f) ? c : '?';
        MyDebug::LogWarning("analytics: event name \"" + shown + "\" (" + std::to_string(name.size()) +
                            " bytes) is not [A-Za-z0-9_] of at most 100 characters; dropped");
        return;
    }
    // Recorded before the paths split, so a name that a full buffer drops below still counts as
    // asked for.
    Requested().push_back(name);
    FireBaseManager* self = Instance();
    if (self && self->GetObject()->ActiveInHierarchy()) {
        uint64_t token = NextToken();
        // Listed before its sequence starts, so OnDestroyed can still send the event if the game
        // quits during the delay.
        WaitingEvents().push_back({token, name});
        self->StartSequence(self->DoLogEvent(token, name));
        return;
    }
    if (Buffered().size() >= kBufferLimit) {
        MyDebug::LogWarning("analytics: " + std::to_string(kBufferLimit) + " events wait for the analytics component; " +
                            name + " dropped");
        return;
    }
    Buffered().push_back(name);
}

void FireBaseManager::Send(const std::string& name) {
    // The client takes every event; with collection off (no queue, analytics switched off) it
    // keeps none, as a hosted client would.
    zv::AnalyticsQueue* q = Queue();
    if (!q || !CollectionOn()) {
        MyDebug::Log("analytics: collection is off; " + name + " not kept");
        return;
    }
    // Stamped when sent, not when asked for, so the time normally includes the delay.
    Outbox().push_back({name, zv::DeviceClock::Now().Format()});
}

void FireBaseManager::FlushSent() {
    std::vector<zv::AnalyticsQueue::NewRow> rows;
    // The swap empties the outbox in any case; with no queue open, the rows taken out are
    // discarded.
    rows.swap(Outbox());
    zv::AnalyticsQueue* q = Queue();
    if (!rows.empty() && q) q->AppendAll(rows);
}

void FireBaseManager::OnAfterFrame() { FlushSent(); }
void FireBaseManager::OnDisabled() { FlushSent(); }

// e is passed by value because the coroutine outlives the caller's string.
zv::Seq FireBaseManager::DoLogEvent(uint64_t token, std::string e) {
    co_await zv::Wait(1);
    float timer = 4;
    while (!isReady) {
        // With frames of 0.5 s the timer reads 3.5 on the first pass and 0 on the eighth; the
        // ninth takes it below zero and ends the wait. The event then goes to Send anyway, which
        // decides whether it is kept.
        timer -= zv::Time::DeltaTime();
        if (timer < 0) break;
        co_await zv::NextFrame();
    }
    MyDebug::Log("LOG EVENT:" + e);
    auto& w = WaitingEvents();
    // Once the entry is gone, OnDestroyed cannot send the same event a second time.
    for (auto it = w.begin(); it != w.end(); ++it)
        if (it->token == token) {
            w.erase(it);
            break;
        }
    Send(e);
}

void FireBaseManager::OnFirstFrame() {
    if (!instance_) instance_ = zv::Ref<FireBaseManager>(this);
    // A second instance stops here, so the buffer is emptied and the configuration fetched by the
    // registered one alone.
    if (instance_.Get() != this) return;
    // The values of the last fetch are this run's local values, the lives table among them.
    RemoteConfig::RestoreLivesTable();
    // What the game asked to send before we were there goes out now, in order.
    std::vector<std::string> early;
    early.swap(Buffered());
    for (const std::string& e : early) {
        // Early events get the full delay, counted from now.
        uint64_t token = NextToken();
        WaitingEvents().push_back({token, e});
        StartSequence(DoLogEvent(token, e));
    }
    FetchData();
}

void FireBaseManager::OnDestroyed() {
    if (instance_.Get() != this) return;
    // Quitting: events still in their delay are queued now rather than lost.
    std::vector<Waiting> waiting;
    waiting.swap(WaitingEvents());
    std::vector<std::string> early;
    early.swap(Buffered());
    if (!waiting.empty() || !early.empty())
        MyDebug::Log("analytics: " + std::to_string(waiting.size() + early.size()) + " waiting events queued on quit");
    for (const Waiting& w : waiting) Send(w.name);
    for (const std::string& e : early) Send(e);
    // Send only fills the outbox, so it is written out here instead of waiting for another
    // OnAfterFrame.
    FlushSent();
    instance_ = {};
}

void FireBaseManager::Init() { DelayInit(); }

void FireBaseManager::DelayInit() {
    // Cleared first, so sequences wait while the check runs again. A queue already open is kept
    // and only gets the current row limit; one that fails to open leaves the status at
    // kUnavailableOther.
    isReady = false;
    MyDebug::Log("FireBaseManager: starting the analytics client");
    // Our client's check: analytics switched on in the settings and the queue open.
    const RemoteSettings& s = RemoteSettings::Current();
    int status = kUnavailableOther;
    if (!s.analyticsEnabled) {
        MyDebug::Log("FireBaseManager: analytics are switched off in the services settings");
    } else {
        if (!Queue()) {
            std::string error;
            QueueSlot() = zv::AnalyticsQueue::Open(zv::DataFolder::Path("analytics.db"), &error);
        }
        if (Queue()) {
            Queue()->SetRowLimit(s.queueRowLimit);
            status = kAvailable;
        }
    }
    MyDebug::Log("FireBaseManager: dependency check done: " + std::to_string(status));
    dependencyStatus = status;
    if (status == kAvailable) InitializeFirebase();
    else MyDebug::LogError("Could not resolve all analytics dependencies: " + std::to_string(status));
}

void FireBaseManager::InitializeFirebase() {
    MyDebug::Log("Enabling data collection.");
    // Switched on before isReady, so a sequence that sees isReady finds Send already keeping
    // events.
    CollectionOn() = true;
    isReady = true;
}

void FireBaseManager::FetchData() {
    // Both are reset before the sequences start; a result left from an earlier fetch would end the
    // second sequence's wait at once.
    check = false;
    result = Pending;
    StartSequence(WaitForFetch());
    StartSequence(DoWaitForFetchDone());
}

zv::Seq FireBaseManager::WaitForFetch() {
    while (!isReady) co_await zv::NextFrame();
    Fetch();
}

void FireBaseManager::Fetch() {
    MyDebug::Log("Fetching data...");
    const RemoteSettings& s = RemoteSettings::Current();
    if (s.remoteConfigUrl.empty()) {
        MyDebug::Log("remote config: no URL in the services settings; nothing fetched");
        // Leaving Pending is what lets DoWaitForFetchDone finish when there is nothing to fetch.
        result = Failure;
        return;
    }
    // This only starts the transfer; OnFrame picks up the answer.
    fetch_ = RemoteConfigFetch::Get(s.remoteConfigUrl, s.connectTimeout, s.totalTimeout, RemoteSettings::kBodyLimit);
}

void FireBaseManager::OnFrame() {
    if (fetch_ && fetch_->Done()) {
        // Moving it out leaves fetch_ null, so the answer is handled once and NextWake stops
        // asking for frames on its account.
        std::unique_ptr<RemoteConfigFetch> f = std::move(fetch_);
        std::string error;
        if (!f->Ok()) {
            result = Failure;
            MyDebug::Log("FAIL TO LOAD");
            MyDebug::LogWarning("remote config: " + (f->Error().empty() ? "answer " + std::to_string(f->Status()) : f->Error()));
        } else if (!RemoteConfig::ParseDocument(f->Body(), fetched_, error)) {
            result = Failure;
            MyDebug::Log("FAIL TO LOAD");
            MyDebug::LogWarning("remote config: " + error);
        } else {
            // ParseDocument has filled fetched_ by now, so the sequence that sees Success can
            // apply it.
            result = Success;
            check = true;
        }
    }
    UploadToCollector();
}

zv::Seq FireBaseManager::DoWaitForFetchDone() {
    // A failed fetch (or none at all, without a URL) ends the wait too: nothing polls for ever.
    while (!check && result == Pending) co_await zv::NextFrame();
    if (result != Success) co_return;
    // The hub is looked up when the callback runs, and either it or its ads controller may be
    // absent.
    RemoteConfig::Apply(fetched_, [] {
        if (MasterControl* hub = MasterControl::Instance())
            if (hub->adsController) hub->adsController->LoadRule();
    });
}

double FireBaseManager::NextWake(double now, double) const {
    // A running transfer or a filled outbox needs the very next frame. Otherwise the wake is the
    // collector's next look: with nextUpload_ at 12, a now of 10 gives 12 and a now of 15 gives
    // 15.
    if (fetch_ || upload_ || !Outbox().empty()) return now;
    const RemoteSettings& s = RemoteSettings::Current();
    if (s.collectorUrl.empty() || !Queue() || !CollectionOn()) return kNoWake;
    return std::max(now, nextUpload_);
}

void FireBaseManager::UploadToCollector() {
    const RemoteSettings& s = RemoteSettings::Current();
    zv::AnalyticsQueue* q = Queue();
    if (s.collectorUrl.empty() || !q || !CollectionOn()) return;
    // One batch is out at a time: while it runs, nothing else is read from the queue.
    if (upload_) {
        if (!upload_->Done()) return;
        std::unique_ptr<RemoteConfigFetch> u = std::move(upload_);
        // Marks up to the id noted at sending, not the queue's present end, since rows may have
        // been added meanwhile. A refused batch is not marked.
        if (u->Ok()) q->MarkExportedUpTo(uploadLastId_);
        else
            MyDebug::LogWarning("analytics: the collector did not take the batch (" +
                                (u->Error().empty() ? "answer " + std::to_string(u->Status()) : u->Error()) +
                                "); the rows stay queued");
        // The interval counts from the answer, after a failure as well, so a collector that
        // refuses is not asked again every frame.
        nextUpload_ = zv::Time::UnscaledSinceStart() + s.collectorInterval;
        return;
    }
    // nextUpload_ starts at 0, so the first look is not held back.
    if (zv::Time::UnscaledSinceStart() < nextUpload_) return;
    std::vector<zv::AnalyticsQueue::Row> rows = q->Pending(s.collectorBatch);
    if (rows.empty()) {
        // Nothing to hand on: look again in a second.
        nextUpload_ = zv::Time::UnscaledSinceStart() + 1.0;
        return;
    }
    std::string body;
    // One JSON object per line, each ended by a newline, as the ndjson content type requires.
    for (const auto& r : rows) body += zv::AnalyticsQueue::JsonLine(r) + "\n";
    uploadLastId_ = rows.back().id;
    upload_ = RemoteConfigFetch::Post(s.collectorUrl, body, "application/x-ndjson", s.connectTimeout, s.totalTimeout,
                                      RemoteSettings::kBodyLimit);
}
