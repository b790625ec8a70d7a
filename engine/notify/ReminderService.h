#pragma once
// Our stand-in for the phone's scheduled local notifications: reminders are kept in a
// ReminderStore and posted through a NotificationPoster once due, while the game runs in the
// background (the frame loop calls PostDue then). A reminder the player opens is reported only
// when its id is one we scheduled: at a cold start (--notification ID) or while running.
#include "engine/notify/NotificationPoster.h"
#include "engine/notify/ReminderStore.h"

#include <memory>
#include <optional>

namespace zv {

class ReminderService {
public:
    ReminderService(std::unique_ptr<ReminderStore> store, std::shared_ptr<NotificationPoster> poster);

    static ReminderService* Current();
    static void SetCurrent(std::unique_ptr<ReminderService> service);

    ReminderStore& Store() { return *store_; }
    NotificationPoster& Poster() { return *poster_; }

    // Posts every reminder due by `now` (local "yyyy-MM-dd HH:mm:ss"); the number posted. Without
    // a notification service nothing is posted, the rows stay, and that is logged once.
    int PostDue(const std::string& now);
    // Once a frame from the app's loop: posts what is due while the game is in the background,
    // and collects the reminders the player opened from the notification service.
    void Poll(const std::string& now, bool inBackground);
    // Our reminder ids the player opened since the last call (only ids we scheduled).
    std::vector<int> TakeOpened();
    bool HasOpened() const { return !opened_.empty(); }

    // The reminder the app was opened from at start, when it is one we scheduled.
    void SetLaunchId(std::optional<int> id) { launchId_ = id; }
    std::optional<Reminder> LaunchReminder() const;

private:
    std::unique_ptr<ReminderStore> store_;
    std::shared_ptr<NotificationPoster> poster_;
    std::optional<int> launchId_;
    std::vector<int> opened_;
    bool reportedMissing_ = false;
};

} // namespace zv
