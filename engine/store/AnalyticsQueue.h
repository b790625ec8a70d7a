#pragma once
// The analytics event queue on disk: <data-dir>/analytics.db, SQLite in WAL mode. Every event is
// one row (its name and the local time it was sent), committed and synced before Append returns,
// so a crash between two events keeps the first. Exporting (to a file or a collector) marks rows
// in the same transaction that reads them, so a row is handed on once. The file stays small: past
// the row limit the oldest rows already handed on are dropped; rows not yet exported never are.
#include "engine/store/SqliteStatement.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace zv {

class AnalyticsQueue {
public:
    struct Row {
        int64_t id = 0;
        std::string name;
        std::string time; // local "yyyy-MM-dd HH:mm:ss"
    };

    // Opens (creating when missing) the queue at path. A file that is not a sound queue is moved
    // aside as "<path>.broken-YYYYMMDD-HHMMSS" and a fresh one starts. nullptr with `error` when
    // the folder cannot be written.
    static std::unique_ptr<AnalyticsQueue> Open(const std::string& path, std::string* error = nullptr);
    ~AnalyticsQueue();
    AnalyticsQueue(const AnalyticsQueue&) = delete;
    AnalyticsQueue& operator=(const AnalyticsQueue&) = delete;

    // One committed row; false (logged) when the write failed.
    bool Append(const std::string& name, const std::string& localTime);
    // Several rows in one transaction, committed and synced before it returns: all of them or,
    // when the write failed (logged), none.
    struct NewRow {
        std::string name;
        std::string localTime;
    };
    bool AppendAll(const std::vector<NewRow>& rows);
    // Transactions that added rows since the queue opened.
    int Commits() const { return commits_; }

    // Rows not exported yet, oldest first, at most `limit`.
    std::vector<Row> Pending(int limit) const;
    // Marks the rows up to and including lastId exported (a collector's 2xx answer).
    bool MarkExportedUpTo(int64_t lastId);
    // Writes every unexported row to `file` as JSON lines ({"id","name","time"}) and marks them,
    // all in one transaction: when the file cannot be written completely nothing is marked.
    // Returns the number of rows written, or -1 with `error`.
    int ExportTo(const std::string& file, std::string* error);

    int64_t Count() const;
    int64_t PendingCount() const;
    // Exported rows kept beyond this many rows in all are dropped, oldest first.
    void SetRowLimit(int64_t limit) { rowLimit_ = limit; }
    const std::string& Path() const { return path_; }

    // One JSON line for a row; always valid JSON, whatever bytes the name holds.
    static std::string JsonLine(const Row& row);

private:
    AnalyticsQueue(std::string path, sqlite3* db) : path_(std::move(path)), db_(db) {}
    void Trim();
    std::string path_;
    sqlite3* db_ = nullptr;
    int64_t rowLimit_ = 10000;
    int commits_ = 0;
    // Kept for the queue's life: an event a frame should not compile its SQL or count the table.
    SqliteStatement insert_;
    int64_t rows_ = -1; // rows in the table, once counted; the file is ours alone while we run
};

} // namespace zv
