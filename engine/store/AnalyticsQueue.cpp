/*
 * Stores analytics events in a SQLite table until they are written out as lines of JSON. Open
 * checks the database and, if it is damaged, sets it aside and starts an empty one. Append and
 * AppendAll add rows; ExportTo writes the pending ones to a file and marks them through
 * MarkExportedUpTo. Adding and marking both end in Trim, which deletes exported rows beyond
 * rowLimit_. rows_ caches the table's size for it, and a negative value means it must be counted
 * again.
 */
#include "engine/store/AnalyticsQueue.h"

#include "engine/core/Log.h"
#include "engine/store/PrefsFile.h"
#include "engine/store/SqliteStatement.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace zv {
namespace {

// AUTOINCREMENT never reuses an id, even after Trim has deleted rows, so id order is the order of
// insertion. Exporting and trimming both rely on that.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, "
    "time TEXT NOT NULL, exported INTEGER NOT NULL DEFAULT 0)";

// sqlite3_open_v2 leaves the handle null when it cannot allocate it, and then there is no
// connection to ask for a message.
std::string Message(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// Opens and checks path; nullptr with the reason when it is not a sound queue.
sqlite3* OpenSound(const std::string& path, std::string& why) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        why = Message(db);
        // A failed open usually still hands back a connection, which has to be closed. The message
        // is read first because it belongs to that connection.
        sqlite3_close_v2(db);
        return nullptr;
    }
    // A lock held by another connection is waited for, up to two seconds, before a call reports
    // busy.
    sqlite3_busy_timeout(db, 2000);
    SqliteStatement check;
    // A sound database answers with the single row "ok"; anything else is the first problem found.
    if (!check.Prepare(db, "PRAGMA quick_check", &why) || check.Step() != SQLITE_ROW || check.ColumnText(0) != "ok") {
        if (why.empty()) why = "quick check: " + check.ColumnText(0).substr(0, 200);
        // sqlite3_close_v2 keeps a connection alive while a statement on it is unfinished, so the
        // statement is emptied before the close. Open may move the file right afterwards.
        check = {};
        sqlite3_close_v2(db);
        return nullptr;
    }
    check = {};
    SqliteStatement mode;
    if (!mode.Prepare(db, "PRAGMA journal_mode=WAL", &why) || mode.Step() != SQLITE_ROW) {
        mode = {};
        sqlite3_close_v2(db);
        return nullptr;
    }
    mode = {};
    // A row that Append returned for must outlive a power cut too, as the player record does.
    char* err = nullptr;
    if (sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, &err) != SQLITE_OK ||
        sqlite3_exec(db, kSchema, nullptr, nullptr, &err) != SQLITE_OK) {
        why = err ? err : Message(db);
        sqlite3_free(err);
        sqlite3_close_v2(db);
        return nullptr;
    }
    // A table of the same name but another shape is not ours.
    SqliteStatement shape;
    // CREATE TABLE IF NOT EXISTS accepts any table called events, so the columns are tested here.
    // Preparing the query is enough, as it fails on a missing column; it is never stepped.
    if (!shape.Prepare(db, "SELECT id, name, time, exported FROM events LIMIT 0", &why)) {
        shape = {};
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

} // namespace

std::unique_ptr<AnalyticsQueue> AnalyticsQueue::Open(const std::string& path, std::string* error) {
    std::string why;
    if (!PrefsFile::PrepareFolder(path, &why)) {
        Log::Error("analytics: " + why);
        if (error) *error = why;
        return nullptr;
    }
    sqlite3* db = OpenSound(path, why);
    if (!db) {
        std::string moveError;
        // Whatever the reason OpenSound gave, the old file is kept under another name and not
        // deleted. If it cannot be moved, Open gives up instead of writing over it.
        auto moved = PrefsFile::MoveAside(path, &moveError);
        if (!moved) {
            if (error) *error = "'" + path + "' is damaged (" + why + ") and " + moveError;
            Log::Error("analytics: " + (error ? *error : why));
            return nullptr;
        }
        Log::Error("analytics: '" + path + "' is damaged (" + why + "); kept as '" + *moved + "', starting an empty queue");
        // There is only one second try, on a fresh file; if that fails too, the caller gets null.
        db = OpenSound(path, why);
        if (!db) {
            if (error) *error = "cannot create '" + path + "': " + why;
            Log::Error("analytics: cannot create '" + path + "': " + why);
            return nullptr;
        }
    }
    // The queue owns the connection from here on, and its destructor closes it.
    return std::unique_ptr<AnalyticsQueue>(new AnalyticsQueue(path, db));
}

AnalyticsQueue::~AnalyticsQueue() {
    // The kept statement belongs to the connection, so it goes first.
    insert_ = {};
    if (db_) sqlite3_close_v2(db_);
}

bool AnalyticsQueue::Append(const std::string& name, const std::string& localTime) {
    return AppendAll({{name, localTime}});
}

bool AnalyticsQueue::AppendAll(const std::vector<NewRow>& rows) {
    if (rows.empty()) return true;
    auto names = [&] {
        std::string all;
        for (const NewRow& r : rows) all += (all.empty() ? "" : ", ") + r.name;
        return all;
    };
    std::string error;
    // The insert is prepared on first use and kept for later calls.
    if (!insert_.IsPrepared() && !insert_.Prepare(db_, "INSERT INTO events(name, time) VALUES(?1, ?2)", &error)) {
        Log::Error("analytics: cannot queue " + names() + ": " + error);
        return false;
    }
    SqliteStatement& insert = insert_;
    // One row alone is its own transaction, as before; several share one commit (and one sync).
    bool together = rows.size() > 1;
    // IMMEDIATE takes the write lock at once, so a busy database fails here, before any row has
    // been inserted.
    if (together && sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::Error("analytics: cannot queue " + names() + ": " + Message(db_));
        return false;
    }
    for (const NewRow& r : rows) {
        insert.BindText(1, r.name);
        insert.BindText(2, r.localTime);
        int rc = insert.Run();
        // Reset after success and failure alike, so the statement can be bound again for the next
        // row or the next call.
        insert.Reset();
        if (rc != SQLITE_DONE) {
            // The message is read before the rollback, which would replace the connection's last
            // error. The rollback also removes the earlier rows of the batch: all are stored or
            // none.
            Log::Error("analytics: cannot queue " + names() + ": " + Message(db_));
            if (together) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    if (together && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::Error("analytics: cannot queue " + names() + ": " + Message(db_));
        // A commit that fails because the database is busy leaves the transaction open, and the
        // next BEGIN would then fail.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    ++commits_;
    // An unknown count stays unknown; Trim counts the table when it needs the number.
    if (rows_ >= 0) rows_ += int64_t(rows.size());
    Trim();
    return true;
}

void AnalyticsQueue::Trim() {
    if (rowLimit_ <= 0) return;
    if (rows_ < 0) rows_ = Count();
    int64_t over = rows_ - rowLimit_;
    if (over <= 0) return;
    SqliteStatement drop;
    // Only exported rows go, oldest first, so the table may stay above the limit. With a limit of
    // 1000, 1010 rows and 4 of them exported, over is 10, 4 are deleted and rows_ becomes 1006.
    if (!drop.Prepare(db_, "DELETE FROM events WHERE id IN (SELECT id FROM events WHERE exported = 1 ORDER BY id LIMIT ?1)"))
        return;
    drop.BindInt(1, over);
    if (drop.Run() == SQLITE_DONE) rows_ -= sqlite3_changes(db_);
    else rows_ = -1; // count again next time
}

std::vector<AnalyticsQueue::Row> AnalyticsQueue::Pending(int limit) const {
    std::vector<Row> rows;
    SqliteStatement q;
    // A query that cannot be prepared looks the same to the caller as an empty queue. SQLite reads
    // a negative limit as no limit.
    if (!q.Prepare(db_, "SELECT id, name, time FROM events WHERE exported = 0 ORDER BY id LIMIT ?1")) return rows;
    q.BindInt(1, limit);
    while (q.Step() == SQLITE_ROW) rows.push_back({q.ColumnInt(0), q.ColumnText(1), q.ColumnText(2)});
    return rows;
}

bool AnalyticsQueue::MarkExportedUpTo(int64_t lastId) {
    SqliteStatement mark;
    if (!mark.Prepare(db_, "UPDATE events SET exported = 1 WHERE exported = 0 AND id <= ?1")) return false;
    mark.BindInt(1, lastId);
    bool ok = mark.Run() == SQLITE_DONE;
    // Rows just marked have become deletable, so a table over its limit can shrink now.
    if (ok) Trim();
    return ok;
}

std::string AnalyticsQueue::JsonLine(const Row& row) {
    // Line breaks inside a name are escaped by the JSON writer, so one row is always exactly one
    // line.
    nlohmann::json j = {{"id", row.id}, {"name", row.name}, {"time", row.time}};
    // Bytes that are not UTF-8 become U+FFFD rather than an exception or a broken line.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

int AnalyticsQueue::ExportTo(const std::string& file, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return -1;
    };
    // IMMEDIATE: no game writing at the same time can slip a row in between the read and the mark.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("the queue is busy: " + Message(db_));
    auto rollback = [&](const std::string& why) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        rows_ = -1; // a trim inside may have been undone
        return fail(why);
    };
    std::string text;
    int64_t lastId = 0;
    int count = 0;
    {
        // The statement lives only in this block, so the read is over before the rows are marked
        // and the transaction ends.
        SqliteStatement q;
        if (!q.Prepare(db_, "SELECT id, name, time FROM events WHERE exported = 0 ORDER BY id")) return rollback(Message(db_));
        while (q.Step() == SQLITE_ROW) {
            Row r{q.ColumnInt(0), q.ColumnText(1), q.ColumnText(2)};
            text += JsonLine(r);
            text += '\n';
            // Rows come in id order, so this ends as the highest id read. With the write lock
            // held, marking up to it covers exactly the rows in the text.
            lastId = r.id;
            ++count;
        }
    }
    // An existing file is emptied first, so it holds this export alone. With nothing pending, the
    // file is still created, empty, and the result is 0.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return rollback("cannot write " + file);
    size_t done = 0;
    while (done < text.size()) {
        // write may take only part of the data; the loop carries on from there. If 4096 of 10000
        // bytes went out, the next call starts at byte 4096.
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            ::close(fd);
            return rollback("cannot write " + file);
        }
        done += size_t(n);
    }
    // The rows are marked only once the file holds them for good.
    bool synced = ::fsync(fd) == 0;
    // close is tested first so that the descriptor is released even when the sync failed.
    if (::close(fd) != 0 || !synced) return rollback("cannot write " + file);
    if (count > 0 && !MarkExportedUpTo(lastId)) return rollback("cannot mark the rows: " + Message(db_));
    // If this fails, or the process dies before it, the file is written but the rows stay pending.
    // The next export writes them again with the same ids, so events may repeat but are not lost.
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return rollback("cannot commit: " + Message(db_));
    return count;
}

int64_t AnalyticsQueue::Count() const {
    SqliteStatement q;
    if (!q.Prepare(db_, "SELECT COUNT(*) FROM events") || q.Step() != SQLITE_ROW) return 0;
    return q.ColumnInt(0);
}

int64_t AnalyticsQueue::PendingCount() const {
    SqliteStatement q;
    // Uses the same flag that Pending and ExportTo select by. A failed query gives 0.
    if (!q.Prepare(db_, "SELECT COUNT(*) FROM events WHERE exported = 0") || q.Step() != SQLITE_ROW) return 0;
    return q.ColumnInt(0);
}

} // namespace zv
