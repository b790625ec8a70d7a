#pragma once
// Scheduled reminders on disk: <data-dir>/notifications.db, SQLite in WAL mode, one row per
// reminder id. A row stays until the game cancels it or schedules that id again, also after it was
// posted, so a reminder the player taps can be checked against what we scheduled.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace zv {

struct Reminder {
    int id = 0;
    std::string due; // local "yyyy-MM-dd HH:mm:ss"
    std::string title;
    std::string body;
    std::string extras; // a JSON object of text values ("ParamKeyId", "ParamKeyDate")
    bool posted = false;
    int64_t serverId = 0; // the notification service's id once posted
};

class ReminderStore {
public:
    static std::unique_ptr<ReminderStore> Open(const std::string& path, std::string* error = nullptr);
    ~ReminderStore();
    ReminderStore(const ReminderStore&) = delete;
    ReminderStore& operator=(const ReminderStore&) = delete;

    // Replaces any reminder with the same id (not posted yet).
    bool Schedule(const Reminder& reminder);
    bool Cancel(int id);
    std::optional<Reminder> Find(int id) const;
    std::optional<Reminder> FindByServerId(int64_t serverId) const;
    std::vector<Reminder> All() const;
    // Not posted yet and due at or before `now` (local text, which sorts as time does).
    std::vector<Reminder> DueBy(const std::string& now) const;
    bool MarkPosted(int id, int64_t serverId);

private:
    explicit ReminderStore(sqlite3* db) : db_(db) {}
    std::vector<Reminder> Query(const char* sql, const std::string* text, const int64_t* number) const;
    sqlite3* db_ = nullptr;
};

} // namespace zv
