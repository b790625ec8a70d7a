/*
 * Keeps reminders in one SQLite table and hands them back as Reminder values. Open is the only way
 * in: it prepares the folder, opens and checks the database, and if that fails moves the file
 * aside and tries once more with a new one. The store then owns the connection until it is
 * destroyed. Schedule writes a row as unposted, DueBy lists unposted rows whose time has come, and
 * MarkPosted stores the service's id, by which FindByServerId finds the row again. All reads go
 * through Query.
 */
#include "engine/notify/ReminderStore.h"

#include "engine/core/Log.h"
#include "engine/store/PrefsFile.h"
#include "engine/store/SqliteStatement.h"

#include <sqlite3.h>

namespace zv {
namespace {

// IF NOT EXISTS leaves an existing table as it is, whatever its columns, so OpenSound tests the
// columns separately. The primary key on id is what lets Schedule replace a row.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS reminders(id INTEGER PRIMARY KEY, due TEXT NOT NULL, title TEXT NOT NULL, "
    "body TEXT NOT NULL, extras TEXT NOT NULL, posted INTEGER NOT NULL DEFAULT 0, serverId INTEGER NOT NULL DEFAULT 0)";

// Returns a checked connection that the caller must close, or nullptr with the reason in `why`.
sqlite3* OpenSound(const std::string& path, std::string& why) {
    sqlite3* db = nullptr;
    auto fail = [&](std::string text) -> sqlite3* {
        // An empty text asks for SQLite's own message, which has to be read before the handle is
        // closed. The handle is null when SQLite could not allocate it.
        why = text.empty() ? std::string(db ? sqlite3_errmsg(db) : "out of memory") : text;
        sqlite3_close_v2(db);
        return nullptr;
    };
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
        SQLITE_OK)
        return fail("");
    sqlite3_busy_timeout(db, 2000);
    {
        SqliteStatement check;
        std::string error;
        if (!check.Prepare(db, "PRAGMA quick_check", &error)) return fail(error);
        // A sound database answers with the single row "ok"; otherwise the rows describe the
        // problems found.
        if (check.Step() != SQLITE_ROW || check.ColumnText(0) != "ok") return fail("quick check failed");
    }
    if (sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("");
    SqliteStatement shape;
    std::string error;
    // LIMIT 0 reads no rows, but preparing the statement fails if a column is missing, so a table
    // of another shape is refused here and not at the first query.
    if (!shape.Prepare(db, "SELECT id, due, title, body, extras, posted, serverId FROM reminders LIMIT 0", &error)) {
        shape = {};
        return fail(error);
    }
    return db;
}

} // namespace

std::unique_ptr<ReminderStore> ReminderStore::Open(const std::string& path, std::string* error) {
    std::string why;
    auto fail = [&](const std::string& text) -> std::unique_ptr<ReminderStore> {
        Log::Error("reminders: " + text);
        if (error) *error = text;
        return nullptr;
    };
    if (!PrefsFile::PrepareFolder(path, &why)) return fail(why);
    sqlite3* db = OpenSound(path, why);
    if (!db) {
        std::string moveError;
        auto moved = PrefsFile::MoveAside(path, &moveError);
        if (!moved) return fail("'" + path + "' is damaged (" + why + ") and " + moveError);
        Log::Error("reminders: '" + path + "' is damaged (" + why + "); kept as '" + *moved + "', starting afresh");
        // The old file has been moved, so this call creates an empty database. It also overwrites
        // `why`, hence the first reason is logged before it.
        db = OpenSound(path, why);
        if (!db) return fail("cannot create '" + path + "': " + why);
    }
    return std::unique_ptr<ReminderStore>(new ReminderStore(db));
}

ReminderStore::~ReminderStore() {
    if (db_) sqlite3_close_v2(db_);
}

// Ignores r.posted and r.serverId and writes zeros. If id 7 was posted with server id 42,
// scheduling 7 again makes it due anew and FindByServerId(42) no longer finds it.
bool ReminderStore::Schedule(const Reminder& r) {
    SqliteStatement s;
    if (!s.Prepare(db_, "INSERT OR REPLACE INTO reminders(id, due, title, body, extras, posted, serverId) "
                        "VALUES(?1, ?2, ?3, ?4, ?5, 0, 0)"))
        return false;
    s.BindInt(1, r.id);
    s.BindText(2, r.due);
    s.BindText(3, r.title);
    s.BindText(4, r.body);
    s.BindText(5, r.extras);
    if (s.Run() == SQLITE_DONE) return true;
    Log::Error(std::string("reminders: cannot schedule: ") + sqlite3_errmsg(db_));
    return false;
}

// Deleting an id that has no row still ends in SQLITE_DONE, so true does not prove that a reminder
// existed.
bool ReminderStore::Cancel(int id) {
    SqliteStatement s;
    if (!s.Prepare(db_, "DELETE FROM reminders WHERE id = ?1")) return false;
    s.BindInt(1, id);
    return s.Run() == SQLITE_DONE;
}

// Both `text` and `number` bind to ?1, so a caller passes at most one of them. A statement that
// cannot be prepared gives an empty list, the same as no match.
std::vector<Reminder> ReminderStore::Query(const char* sql, const std::string* text, const int64_t* number) const {
    std::vector<Reminder> rows;
    SqliteStatement q;
    if (!q.Prepare(db_, sql)) return rows;
    if (text) q.BindText(1, *text);
    if (number) q.BindInt(1, *number);
    while (q.Step() == SQLITE_ROW)
        rows.push_back({int(q.ColumnInt(0)), q.ColumnText(1), q.ColumnText(2), q.ColumnText(3), q.ColumnText(4),
                        q.ColumnInt(5) != 0, q.ColumnInt(6)});
    return rows;
}

// Query reads these columns by position; a change in their order or number must be made there too.
#define ZV_REMINDER_COLUMNS "SELECT id, due, title, body, extras, posted, serverId FROM reminders "

std::optional<Reminder> ReminderStore::Find(int id) const {
    int64_t n = id;
    auto rows = Query(ZV_REMINDER_COLUMNS "WHERE id = ?1", nullptr, &n);
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

std::optional<Reminder> ReminderStore::FindByServerId(int64_t serverId) const {
    // Zero is the column's value before a service id is stored, so it identifies no reminder.
    if (serverId == 0) return std::nullopt;
    auto rows = Query(ZV_REMINDER_COLUMNS "WHERE posted = 1 AND serverId = ?1", nullptr, &serverId);
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

std::vector<Reminder> ReminderStore::All() const { return Query(ZV_REMINDER_COLUMNS "ORDER BY id", nullptr, nullptr); }

std::vector<Reminder> ReminderStore::DueBy(const std::string& now) const {
    return Query(ZV_REMINDER_COLUMNS "WHERE posted = 0 AND due <= ?1 ORDER BY due, id", &now, nullptr);
}

bool ReminderStore::MarkPosted(int id, int64_t serverId) {
    SqliteStatement s;
    if (!s.Prepare(db_, "UPDATE reminders SET posted = 1, serverId = ?2 WHERE id = ?1")) return false;
    s.BindInt(1, id);
    s.BindInt(2, serverId);
    return s.Run() == SQLITE_DONE;
}

} // namespace zv
