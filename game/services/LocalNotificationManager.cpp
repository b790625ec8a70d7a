/*
 * Schedules a series of come-back reminders when the app is paused outside an ad, and reports to
 * analytics when the player opens one. A pause leads to SetNotification, which refreshes the
 * texts, cancels the previous series and calls Set for each id; Set hands the finished record to
 * the reminder service's store. Opened reminders return by two routes, a launch check shortly
 * after the first frame and the queue drained in OnFrame, and both end in Opened.
 */
#include "game/services/LocalNotificationManager.h"

#include "engine/core/Random.h"
#include "engine/notify/ReminderService.h"
#include "engine/os/DeviceClock.h"
#include "game/flow/MyDebug.h"
#include "game/localization/Localization.h"
#include "game/services/FireBaseManager.h"

#include <sys/utsname.h>

#include <algorithm>

namespace {
constexpr const char* kChannelId = "zavuz_reminders";
constexpr const char* kGroupId = "zavuz_reminder_group";
constexpr float kParamsDelay = 0.5f;

// At most nine digits, so the value also fits an int. The empty string is refused separately
// because all_of is true for an empty range.
bool Digits(const std::string& s) {
    return !s.empty() && s.size() <= 9 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}
} // namespace

std::string LocalNotificationManager::OperatingSystem() {
    if (osDescription) return osDescription();
    utsname u{};
    if (uname(&u) != 0) return "";
    return std::string(u.sysname) + " " + u.release;
}

void LocalNotificationManager::OnFirstFrame() {
    if (instance_) return;
    instance_ = zv::Ref<LocalNotificationManager>(this);
    _channelIdInputField = kChannelId;
    groupID = kGroupId;
    StartSequence([](LocalNotificationManager* self) -> zv::Seq {
        co_await zv::Wait(kParamsDelay);
        self->LogNotificationParams();
    }(this));
}

void LocalNotificationManager::OnDestroyed() {
    if (instance_.Get() == this) instance_ = {};
}

double LocalNotificationManager::NextWake(double now, double) const {
    zv::ReminderService* service = zv::ReminderService::Current();
    return service && service->HasOpened() ? now : kNoWake;
}

void LocalNotificationManager::OnFrame() {
    // Reminders the player opened while the game runs.
    zv::ReminderService* service = zv::ReminderService::Current();
    if (!service) return;
    for (int id : service->TakeOpened()) {
        auto r = service->Store().Find(id);
        if (!r) continue;
        // Exceptions are off: broken text gives a value that is no object, and the type then falls
        // back to the id.
        zv::Json extras = zv::Json::parse(r->extras, nullptr, false);
        std::string type = extras.is_object() && extras.value("ParamKeyDate", zv::Json()).is_string()
                               ? extras["ParamKeyDate"].get<std::string>()
                               : std::to_string(id);
        Opened(id, std::to_string(id), type);
    }
}

void LocalNotificationManager::OnAppPause(bool paused) {
    MyDebug::Log(std::string("PAUSE: ") + (paused ? "True" : "False"));
    if (paused && !isAd) SetNotification();
}

// Each text is both handed to the lookup and overwritten by its result, so a later call starts
// from the last text found. The keys follow the index: /Common/Noti0, /Common/Noti1 and so on.
void LocalNotificationManager::Init() {
    for (size_t i = 0; i < notiTexts.size(); ++i) {
        std::string text = Localization::GetEntry(static_cast<ILocalizedTextTarget*>(nullptr),
                                                  "/Common/Noti" + std::to_string(i), notiTexts[i])
                               .Content;
        // Without the localization service the entry comes back empty: the text stays as it is.
        if (!text.empty()) notiTexts[i] = text;
    }
}

void LocalNotificationManager::SetNotification() {
    MyDebug::Log("SET NOTIFICATION ");
    // The texts in the player's language of the moment.
    Init();
    // Eight delays, so eight reminders at most, whatever the editor holds.
    const int n = int(std::min<size_t>(notiTexts.size(), std::size(kDelays)));
    if (n == 0) {
        MyDebug::LogWarning("LocalNotificationManager: no reminder texts; nothing scheduled");
        return;
    }
    zv::ReminderService* service = zv::ReminderService::Current();
    // Clears the series of the last pause. A refusal, or no service, ends only this loop; the
    // scheduling below still runs, and Set reports its own failures.
    for (int i = 0; i < n; ++i) {
        if (!service || !service->Store().Cancel(i)) {
            MyDebug::Log("CANCEL ERROR 4104124");
            break;
        }
    }
    std::vector<std::string> titles = {kProductName};
    std::vector<std::string> messages(notiTexts.begin(), notiTexts.begin() + n);
    std::string os = OperatingSystem();
    bool old = false;
    for (const char* v : {"4.0", "4.1", "4.2", "4.3", "4.4", "5.0", "5.1", "5.2"}) old |= os.find(v) != std::string::npos;
    // The upper bound of Range has to be exclusive here, as kMarks ends at index 2. Front and back
    // marks are drawn separately and may differ.
    if (!old)
        for (int i = 0; i < n; ++i)
            messages[size_t(i)] = std::string(kMarks[zv::Random::Range(0, 3)]) + notiTexts[size_t(i)] + kMarks[zv::Random::Range(0, 3)];
    // Only the id and the delay follow i. The message is drawn afresh for each slot, so one may
    // appear twice in a series and another not at all.
    for (int i = 0; i < n; ++i)
        Set(i, kDelays[i], titles[size_t(zv::Random::Range(0, int(titles.size())))], messages[size_t(zv::Random::Range(0, n))], i);
}

// Only whole hours are added, so the minutes survive: 120 minutes from 23:30 is 01:30, moved nine
// hours on to 10:30 the same day.
zv::DateTime LocalNotificationManager::DueTime(const zv::DateTime& now, int delayMinutes) {
    zv::DateTime due = now.AddMinutes(delayMinutes);
    // Nobody wants a reminder at night: from midnight to ten it waits for the same minute past ten.
    if (due.Hour() < 10) due = due.AddHours(10 - due.Hour());
    return due;
}

void LocalNotificationManager::Set(int id, int delayMinutes, const std::string& title, const std::string& message, int type) {
    zv::DateTime now = zv::DeviceClock::Now();
    zv::DateTime due = DueTime(now, delayMinutes);
    MyDebug::Log("SET NOTIFIACTION :" + std::to_string(id) + " " + title + " \n" + message + "\n" + due.Format());
    _notificationId = id;
    notificationType = type;
    // Our desktop layer has no notification channels.
    MyDebug::Log("Notification channels are not supported on this API version");
    _lastChannelId.clear();
    _lastGroupId.clear();
    zv::ReminderService* service = zv::ReminderService::Current();
    if (!service) {
        MyDebug::LogError("LocalNotificationManager: no reminder service; reminder " + std::to_string(id) + " skipped");
        return;
    }
    // Both values are written as strings because the code that reads them back accepts nothing
    // else. ParamKeyDate carries the type, not a date.
    zv::Json extras = {{"ParamKeyId", std::to_string(_notificationId)}, {"ParamKeyDate", std::to_string(notificationType)}};
    MyDebug::Log("NOTITITIT:" + due.Format());
    zv::Reminder r;
    r.id = _notificationId;
    r.due = due.Format();
    r.title = title;
    r.body = message;
    r.extras = extras.dump();
    if (!service->Store().Schedule(r)) {
        MyDebug::LogError("LocalNotificationManager: reminder " + std::to_string(id) + " could not be scheduled");
        return;
    }
    MyDebug::Log("NotificationTest: methods were performed!");
}

void LocalNotificationManager::Cancel(int id) {
    if (zv::ReminderService* service = zv::ReminderService::Current()) service->Store().Cancel(id);
}

// Covers ids 0 to 19 and 100 to 119, a wider range than the eight ids SetNotification uses.
void LocalNotificationManager::CancelAll() {
    for (int i = 0; i < 20; ++i) {
        Cancel(i);
        Cancel(i + 100);
    }
}

void LocalNotificationManager::LogNotificationParams() {
    MyDebug::Log("CHECK CLICK NOTI");
    zv::ReminderService* service = zv::ReminderService::Current();
    auto r = service ? service->LaunchReminder() : std::nullopt;
    if (!r) {
        MyDebug::Log("App was not open via notification");
        return;
    }
    zv::Json extras = zv::Json::parse(r->extras, nullptr, false);
    // A missing or non-string entry reads as empty. Opened refuses an empty id, but an empty type
    // passes, since it only goes into the log line.
    auto text = [&](const char* key) {
        return extras.is_object() && extras.contains(key) && extras[key].is_string() ? extras[key].get<std::string>() : "";
    };
    Opened(r->id, text("ParamKeyId"), text("ParamKeyDate"));
}

// Comparing with the id's own decimal text also refuses padded forms: for id 3, "3" passes and
// "03" does not, though both are digits. A negative id cannot pass, as the minus sign is no digit.
void LocalNotificationManager::Opened(int id, const std::string& idExtra, const std::string& typeExtra) {
    // The extras came back from outside the game: only our own decimal ids make an event name.
    if (!Digits(idExtra) || idExtra != std::to_string(id)) {
        MyDebug::LogWarning("LocalNotificationManager: reminder " + std::to_string(id) + " has odd extras; ignored");
        return;
    }
    MyDebug::Log("OPEN_NOTI_" + idExtra + "_" + typeExtra + " :: " + typeExtra);
    FireBaseManager::LogEvent("CLICK_NOTIFICATION_" + idExtra);
}
