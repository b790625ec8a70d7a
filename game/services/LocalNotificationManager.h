#pragma once
// Reminders that bring the player back. Each time the app goes to the background (outside an ad)
// the series of eight is cancelled and scheduled again from that moment (2 hours, then 1, 3, 5, 7,
// 14, 21 and 28 days), never between midnight and ten in the morning. They go to our reminder
// service (engine/notify), which keeps them in <data-dir>/notifications.db and posts them through
// the desktop's notification service. Opening the game from one sends "CLICK_NOTIFICATION_" + id.
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/os/DateTime.h"
#include "game/services/MasterAdsController.h"

#include <functional>
#include <string>
#include <vector>

class LocalNotificationManager : public zv::Component {
public:
    static LocalNotificationManager* Instance() { return instance_.Get(); }

    // Minutes by notification id.
    static constexpr int kDelays[8] = {120, 1440, 4320, 7200, 10080, 20160, 30240, 40320};
    static constexpr const char* kMarks[3] = {"\xF0\x9F\x8E\x81", "\xF0\x9F\xA4\xA9", "\xE2\x8F\xB0"};
    static constexpr const char* kProductName = "Zavuz";

    std::vector<std::string> notiTexts; // editor value; at most eight are used
    std::string _channelIdInputField;
    std::string groupID;
    int _notificationId = 0;
    int notificationType = 0;
    std::string _lastChannelId;
    std::string _lastGroupId;
    // An ad is on its way or on screen (the ad scheduler's flag): leaving the app then schedules
    // nothing.
    static inline bool& isAd = MasterAdsController::isAd;
    // The operating system's description; the decoration marks stay off on the old versions it
    // names. Tests put their own in.
    static inline std::function<std::string()> osDescription;

    void OnFirstFrame() override;
    void OnFrame() override;
    // A frame only when a reminder the player opened waits to be handled.
    double NextWake(double now, double fullFrame) const override;
    void OnAppPause(bool paused) override;
    void OnDestroyed() override;

    void Init();
    void SetNotification();
    void Set(int id, int delayMinutes, const std::string& title, const std::string& message, int type);
    void Cancel(int id);
    void CancelAll();
    void LogNotificationParams();

    // When a reminder scheduled now with this delay is due (moved out of the night).
    static zv::DateTime DueTime(const zv::DateTime& now, int delayMinutes);
    static std::string OperatingSystem();

    template <class B>
    static void Reflect(B& t) {
        t.Field("notiTexts", &LocalNotificationManager::notiTexts)
            .Method("SetNotification", &LocalNotificationManager::SetNotification)
            .Method("LogNotificationParams", &LocalNotificationManager::LogNotificationParams)
            .Method("CancelAll", &LocalNotificationManager::CancelAll);
    }

private:
    static inline zv::Ref<LocalNotificationManager> instance_;
    void Opened(int id, const std::string& idExtra, const std::string& typeExtra);
};
