/*
 * Moves reminders from the store to the poster once due, and turns opened notifications back into
 * reminder ids. PostDue records the service's id with each posted reminder; Poll later uses it to
 * recognise openings and queues them for TakeOpened.
 */
#include "engine/notify/ReminderService.h"

#include "engine/core/Log.h"

namespace zv {
namespace {
std::unique_ptr<ReminderService>& Slot() {
    static std::unique_ptr<ReminderService> service;
    return service;
}
} // namespace

ReminderService::ReminderService(std::unique_ptr<ReminderStore> store, std::shared_ptr<NotificationPoster> poster)
    : store_(std::move(store)), poster_(std::move(poster)) {}

ReminderService* ReminderService::Current() { return Slot().get(); }
void ReminderService::SetCurrent(std::unique_ptr<ReminderService> service) { Slot() = std::move(service); }

int ReminderService::PostDue(const std::string& now) {
    int posted = 0;
    for (const Reminder& r : store_->DueBy(now)) {
        std::string why;
        uint32_t id = poster_->Post(r.title, r.body, why);
        if (id == 0) {
            if (!reportedMissing_) Log::Warning("reminders: " + why + "; the reminders stay scheduled");
            reportedMissing_ = true;
            // Without a service the next reminder would fail too, perhaps after another wait.
            break;
        }
        reportedMissing_ = false;
        // Marked only after a successful post, so a failed one is tried again.
        store_->MarkPosted(r.id, id);
        Log::Info("reminders: posted reminder " + std::to_string(r.id) + " due " + r.due);
        ++posted;
    }
    return posted;
}

void ReminderService::Poll(const std::string& now, bool inBackground) {
    if (inBackground) PostDue(now);
    // Openings are collected in the foreground as well.
    for (uint32_t serverId : poster_->TakeOpened()) {
        if (auto r = store_->FindByServerId(serverId)) opened_.push_back(r->id);
        else Log::Warning("reminders: an opened notification " + std::to_string(serverId) + " is not one of ours; ignored");
    }
}

std::vector<int> ReminderService::TakeOpened() {
    std::vector<int> ids;
    // The swap empties the queue, so each opening is handed over once.
    ids.swap(opened_);
    return ids;
}

std::optional<Reminder> ReminderService::LaunchReminder() const {
    if (!launchId_) return std::nullopt;
    auto r = store_->Find(*launchId_);
    if (!r) Log::Warning("reminders: opened from reminder " + std::to_string(*launchId_) + ", which we never scheduled; ignored");
    return r;
}

} // namespace zv
