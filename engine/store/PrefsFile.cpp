#include "engine/store/PrefsFile.h"

#include "engine/core/Log.h"
#include "engine/store/SqliteStatement.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace zv {
namespace {

constexpr const char* kCreateTable = "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)";

// A second instance of the game, or a tool mid-write, holds the lock briefly; wait for it
// rather than mistaking a busy file for a damaged one.
constexpr int kBusyTimeoutMs = 2000;

bool IsBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }
// The disk or the system, not the file: a full disk must never get a sound record moved aside.
bool IsUnavailable(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN ||
           primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_NOMEM;
}

PrefsFile::Opened Fail(sqlite3* db, int rc, std::string reason) {
    sqlite3_close_v2(db);
    auto status = IsBusy(rc) ? PrefsFile::Status::Busy
                  : IsUnavailable(rc) ? PrefsFile::Status::Unavailable
                                      : PrefsFile::Status::Damaged;
    return {nullptr, status, std::move(reason)};
}

std::string Message(sqlite3* db, int rc) {
    const char* m = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return std::string(m ? m : "unknown error") + " (code " + std::to_string(rc) + ")";
}

bool Equal(const std::string& a, const char* b) { return sqlite3_stricmp(a.c_str(), b) == 0; }

// Only our own table, column for column; a file with anything else in it is not ours to edit.
// Returns an empty text when the schema is right, sets `fresh` when there are no tables at all.
std::string CheckSchema(sqlite3* db, bool& fresh, int& rc) {
    SqliteStatement tables;
    std::string error;
    if (!tables.Prepare(db, "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'",
                        &error))
        return rc = sqlite3_errcode(db), "cannot read the schema: " + error;
    std::set<std::string> names;
    while ((rc = tables.Step()) == SQLITE_ROW) names.insert(tables.ColumnText(0));
    if (rc != SQLITE_DONE) return "cannot read the schema: " + Message(db, rc);
    rc = SQLITE_OK;
    fresh = names.empty();
    if (fresh) return {};
    if (names != std::set<std::string>{"prefs"}) {
        std::string list;
        for (auto& n : names) list += (list.empty() ? "" : ", ") + n;
        return "unexpected tables: " + list;
    }
    SqliteStatement info;
    if (!info.Prepare(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')", &error))
        return rc = sqlite3_errcode(db), "cannot read the prefs columns: " + error;
    struct Column {
        const char* name;
        const char* type;
        int notNull, pk;
    };
    static constexpr Column kExpected[] = {{"key", "TEXT", 0, 1}, {"type", "TEXT", 1, 0}, {"value", "", 0, 0}};
    size_t n = 0;
    while ((rc = info.Step()) == SQLITE_ROW) {
        if (n >= std::size(kExpected)) return "the prefs table has extra columns";
        const Column& want = kExpected[n++];
        if (!Equal(info.ColumnText(0), want.name) || !Equal(info.ColumnText(1), want.type) ||
            info.ColumnInt(2) != want.notNull || info.ColumnInt(3) != want.pk)
            return "the prefs table has an unexpected column '" + info.ColumnText(0) + "'";
    }
    if (rc != SQLITE_DONE) return "cannot read the prefs columns: " + Message(db, rc);
    rc = SQLITE_OK;
    if (n != std::size(kExpected)) return "the prefs table lacks columns";
    return {};
}

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    char buf[32] = "00000000-000000";
    if (localtime_r(&now, &local)) std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// SQLite looks for a -wal beside any file it opens and, on closing, may delete it or fold it
// into the main file; a file that does not even start like a database is judged before SQLite
// is let near it. An empty file is a valid empty database.
bool LooksLikeSqlite(const std::string& path, std::string& reason) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return true; // missing: SQLite creates it
    char header[16] = {};
    in.read(header, sizeof header);
    std::streamsize got = in.gcount();
    if (got == 0) return true;
    if (got == 16 && std::memcmp(header, "SQLite format 3", 16) == 0) return true;
    reason = "not an SQLite database";
    return false;
}

} // namespace

// Built by appends: GCC 12 at -O2 reports a false -Wrestrict for "'" + std::string.
std::string Quoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '\'';
    out.append(text);
    out += '\'';
    return out;
}

bool Exists(const std::string& p) {
    std::error_code ec;
    return std::filesystem::symlink_status(p, ec).type() != std::filesystem::file_type::not_found && !ec;
}


bool PrefsFile::PrepareFolder(const std::string& path, std::string* error) {
    auto fail = [&](std::string text) {
        if (error) *error = std::move(text);
        return false;
    };
    if (path.empty()) return fail("the preferences path is empty");
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return fail("cannot create the folder '" + folder.string() + "' for the preferences: " + ec.message());
    if (!fs::is_directory(folder, ec)) return fail(Quoted(folder.string()) + " is not a folder");
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return fail("the preferences folder '" + folder.string() + "' cannot be written: " + std::strerror(errno));
    return true;
}

PrefsFile::Opened PrefsFile::OpenChecked(const std::string& path) {
    const bool hadWal = Exists(path + "-wal"), hadShm = Exists(path + "-shm");
    Opened opened = OpenAndCheck(path);
    if (opened.status == Status::Damaged) {
        // Checking a WAL-mode file makes an empty -wal and an -shm index; they hold nothing of
        // the damaged file, so they go rather than being kept beside it.
        std::error_code ec;
        if (!hadWal && fs::exists(path + "-wal", ec) && fs::file_size(path + "-wal", ec) == 0)
            fs::remove(path + "-wal", ec);
        if (!hadShm) fs::remove(path + "-shm", ec);
    }
    return opened;
}

PrefsFile::Opened PrefsFile::OpenAndCheck(const std::string& path) {
    std::string notDatabase;
    if (!LooksLikeSqlite(path, notDatabase)) return {nullptr, Status::Damaged, notDatabase};
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) return Fail(db, rc, "cannot open: " + Message(db, rc));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Until the file has passed, closing must not fold its WAL into it or delete the WAL.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Read-only checks first, so a file that is not ours is left byte for byte as it was.
    SqliteStatement check;
    std::string error;
    if (!check.Prepare(db, "PRAGMA integrity_check", &error)) {
        rc = sqlite3_extended_errcode(db);
        return Fail(db, rc, "not a readable database: " + error);
    }
    rc = check.Step();
    if (rc != SQLITE_ROW) return Fail(db, rc, "integrity check failed to run: " + Message(db, rc));
    std::string verdict = check.ColumnText(0);
    if (verdict != "ok") {
        // The full report can run to pages; the first finding (past its "*** in database"
        // heading) is enough for the log.
        size_t start = 0;
        if (verdict.rfind("***", 0) == 0) {
            size_t newline = verdict.find('\n');
            start = newline == std::string::npos ? verdict.size() : newline + 1;
        }
        std::string first = verdict.substr(start, verdict.find('\n', start) - start);
        return Fail(db, SQLITE_CORRUPT, "integrity check: " + first.substr(0, 200));
    }
    check = {};

    bool fresh = false;
    std::string schemaError = CheckSchema(db, fresh, rc);
    if (!schemaError.empty()) return Fail(db, rc == SQLITE_OK ? SQLITE_CORRUPT : rc, schemaError);

    SqliteStatement mode;
    if (!mode.Prepare(db, "PRAGMA journal_mode=WAL", &error))
        return Fail(db, sqlite3_extended_errcode(db), "cannot switch to WAL: " + error);
    rc = mode.Step();
    if (rc != SQLITE_ROW) return Fail(db, rc, "cannot switch to WAL: " + Message(db, rc));
    if (!Equal(mode.ColumnText(0), "wal"))
        Log::Warning("prefs: '" + path + "' stays in journal mode " + mode.ColumnText(0) +
                     " (no WAL on this file system); writes are still durable");
    mode = {};

    // A SIGKILL only needs the commit to have reached the kernel: once the WAL frames are written
    // they outlive the process whatever `synchronous` says. FULL adds an fsync of the WAL on every
    // commit, so a write that returned also survives the OS dying or the battery running out (the
    // likelier crash on a phone), where NORMAL in WAL mode may roll back the last commits. Writes
    // are a handful per level, so one fsync each costs nothing the player notices.
    rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && fresh) rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(db, rc, "cannot set up the store: " + Message(db, rc));
    // Ours now: a clean close may checkpoint and remove the WAL again.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {db, Status::Ok, {}};
}

std::optional<std::string> PrefsFile::MoveAside(const std::string& path, std::string* error) {
    std::string base = path + ".broken-" + TimeStamp();
    std::string target = base;
    for (int n = 2; Exists(target) || Exists(target + "-wal"); ++n) target = base + "-" + std::to_string(n);

    std::error_code ec;
    if (Exists(path)) {
        fs::rename(path, target, ec);
        if (ec) {
            if (error) *error = "cannot move '" + path + "' aside to '" + target + "': " + ec.message();
            return std::nullopt;
        }
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        if (!Exists(path + suffix)) continue;
        fs::rename(path + suffix, target + suffix, ec);
        // Left behind, a stale WAL would be replayed into the fresh store; remove it instead.
        if (ec) {
            Log::Error("prefs: cannot move '" + path + suffix + "' aside: " + ec.message() + "; removing it");
            fs::remove(path + suffix, ec);
        }
    }
    return target;
}

} // namespace zv
