#pragma once
// The game's one doorway to analytics and remote configuration, a component on a child of the
// service hub. Our analytics service is a queue on disk (<data-dir>/analytics.db) that
// --export-analytics writes out and an optional collector receives; the remote configuration is a
// document fetched once a run from the URL in the services settings.
//
// The static LogEvent keeps its callers everywhere in the game: before the component exists the
// events wait in a buffer, and each one is sent 1 s after it was asked for (more while the client
// is not ready, up to 4 s). Events still waiting when the game quits are queued at once.
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "game/progress/GameTypesEnums.h"
#include "game/services/RemoteConfigFetch.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zv {
class AnalyticsQueue;
}


class FireBaseManager : public zv::Component {
public:
    // The client's readiness answer: 0 available; the constructor default is "unavailable for
    // another reason".
    enum : int { kAvailable = 0, kUnavailableOther = 5 };
    enum FetchStatus : int { Success = 0, Failure = 1, Pending = 2 };

    static FireBaseManager* Instance() { return instance_.Get(); }

    // Written by the readiness check and the fetch, read by the sequences every frame.
    std::atomic<int> dependencyStatus{kUnavailableOther};
    std::atomic<bool> isReady{false};
    std::atomic<bool> check{false};
    std::atomic<int> result{Pending};

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnAfterFrame() override;
    // Frames only while a transfer is out, an event waits to be queued, or the collector's next
    // look is due.
    double NextWake(double now, double fullFrame) const override;
    void OnDisabled() override;
    void OnDestroyed() override;

    void Init();
    void DelayInit();
    void InitializeFirebase();
    void FetchData();
    void Fetch();

    // Events are plain names of [A-Za-z0-9_], at most 100 characters; others are dropped and
    // logged. Main thread only. Never throws.
    static void LogEvent(const std::string& eventName);
    static void LogLevel(int level, GameMode mode);
    // Three digits below 100 ("007", "042"), the plain number from 100 up.
    static std::string GetLevel(int level);
    static bool IsValidEventName(const std::string& name);

    // Every event the game asked to send (after the name rule), oldest first, at the moment it was
    // asked for; the queue holds what was sent. For tests.
    static const std::vector<std::string>& SentEvents();
    static void ClearSentEvents();

    // The queue events go to, when analytics are on and it opened (the readiness check).
    static zv::AnalyticsQueue* Queue();
    // Closes the queue and forgets events still waiting (tests; the next readiness check opens
    // the queue again).
    static void ResetService();

private:
    static inline zv::Ref<FireBaseManager> instance_;
    struct Waiting {
        uint64_t token;
        std::string name;
    };
    static std::vector<Waiting>& WaitingEvents();
    static std::vector<std::string>& Buffered();
    static void Send(const std::string& name);
    // The events sent during a frame reach the queue together, in one transaction, after the
    // frame's sequences and delayed calls (a win's two events are one commit, not two).
    static void FlushSent();
    static void StartOrBuffer(const std::string& name);

    zv::Seq DoLogEvent(uint64_t token, std::string e);
    zv::Seq WaitForFetch();
    zv::Seq DoWaitForFetchDone();
    // Hands queued rows to the collector, one batch at a time.
    void UploadToCollector();

    std::unique_ptr<RemoteConfigFetch> fetch_;
    std::map<std::string, std::string> fetched_;
    std::unique_ptr<RemoteConfigFetch> upload_;
    int64_t uploadLastId_ = 0;
    double nextUpload_ = 0;
};
