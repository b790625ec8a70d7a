/*
 * Holds preferences as typed values in memory and carries changes over to an SQLite table. Reads
 * are answered from the map alone. A change updates the map, notes its key in `pending` (or sets
 * `pendingClear`) and, unless a batch is open, goes to FlushLocked, which writes the noted changes
 * in one transaction. Finish then reports the outcome; it takes the lock itself, so callers
 * release theirs first. A failed flush keeps its notes, so the next one tries them again.
 */
#include "engine/store/PrefsStore.h"

#include "engine/core/Log.h"
#include "engine/store/PrefsFile.h"

#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <limits>

namespace zv {
namespace {

// These words are also what BindRow stores in the type column and LoadRows compares against;
// changing one would make saved rows of that kind read as absent.
const char* KindName(PrefKind kind) {
    switch (kind) {
    case PrefKind::Int: return "int";
    case PrefKind::Float: return "float";
    case PrefKind::String: return "string";
    }
    return "?";
}

} // namespace

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::string& path, std::string* error) {
    auto fail = [&](std::string text) -> std::unique_ptr<PrefsStore> {
        Log::Error("prefs: " + text);
        if (error) *error = std::move(text);
        return nullptr;
    };
    std::string folderError;
    if (!PrefsFile::PrepareFolder(path, &folderError)) return fail(folderError);

    // A WAL without its database belongs to some other file; replayed into a fresh store it
    // would bring in pages that are not ours.
    if (!Exists(path) && (Exists(path + "-wal") || Exists(path + "-shm"))) {
        std::string moveError;
        auto moved = PrefsFile::MoveAside(path, &moveError);
        if (!moved) return fail(moveError);
        Log::Warning("prefs: '" + path + "' was missing but its WAL was not; moved that aside to '" + *moved +
                     "-wal'");
    }

    // Only a Damaged result moves the file aside. Busy and Unavailable end the open instead, since
    // the data may be sound and usable later.
    PrefsFile::Opened opened = PrefsFile::OpenChecked(path);
    if (opened.status == PrefsFile::Status::Busy)
        return fail("'" + path + "' is in use by another process: " + opened.reason);
    if (opened.status == PrefsFile::Status::Unavailable)
        return fail("'" + path + "' cannot be used (the disk, not the file; it is left as it is): " + opened.reason);
    if (opened.status == PrefsFile::Status::Damaged) {
        std::string moveError;
        auto moved = PrefsFile::MoveAside(path, &moveError);
        if (!moved) return fail("'" + path + "' is damaged (" + opened.reason + ") and " + moveError);
        Log::Error("prefs: '" + path + "' is damaged (" + opened.reason + "); kept as '" + *moved +
                   "', starting an empty store");
        // The old file has left this path, so the second check meets no file and creates an empty
        // store.
        opened = PrefsFile::OpenChecked(path);
        if (opened.status != PrefsFile::Status::Ok)
            return fail("cannot create a fresh store at '" + path + "': " + opened.reason);
    }

    // The store owns the connection from here on; if a statement fails to prepare, its destructor
    // closes it.
    std::unique_ptr<PrefsStore> store(new PrefsStore(path, opened.db));
    std::string prepareError;
    if (!store->PrepareStatements(&prepareError))
        return fail("cannot prepare the statements of '" + path + "': " + prepareError);
    store->LoadRows();
    return store;
}

// A null db marks a store without a file, and ":memory:" is just its label: no SQLite database is
// opened. Its statements stay unprepared, which holds because FlushLocked returns before reaching
// them.
std::unique_ptr<PrefsStore> PrefsStore::OpenInMemory() {
    return std::unique_ptr<PrefsStore>(new PrefsStore(":memory:", nullptr));
}

PrefsStore::PrefsStore(std::string path_, sqlite3* db_) : path(std::move(path_)), db(db_) {}

PrefsStore::~PrefsStore() {
    // Statements must go before the connection, or the close would leave it half open.
    upsert = {};
    erase = {};
    eraseAll = {};
    if (db) sqlite3_close_v2(db);
}

bool PrefsStore::PrepareStatements(std::string* error) {
    // INSERT OR REPLACE rather than an upsert clause: older SQLite builds (some Android ones) lack it.
    return upsert.Prepare(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", error) &&
           erase.Prepare(db, "DELETE FROM prefs WHERE key = ?1", error) &&
           eraseAll.Prepare(db, "DELETE FROM prefs", error);
}

// Fills the map once, at open; later reads don't return to the table. A row is accepted only when
// its type word and its SQLite storage class agree.
void PrefsStore::LoadRows() {
    SqliteStatement all;
    std::string error;
    if (!all.Prepare(db, "SELECT key, type, value FROM prefs", &error)) {
        Log::Error("prefs: cannot read '" + path + "': " + error + "; every key reads as its default");
        return;
    }
    int rc;
    while ((rc = all.Step()) == SQLITE_ROW) {
        std::string key = all.ColumnText(0);
        std::string type = all.ColumnText(1);
        int storage = all.ColumnType(2);
        // The range is checked before narrowing to int: a stored 3000000000 is skipped with a
        // warning rather than wrapped to a negative number.
        if (type == "int" && storage == SQLITE_INTEGER && all.ColumnInt(2) >= std::numeric_limits<int>::min() &&
            all.ColumnInt(2) <= std::numeric_limits<int>::max()) {
            values[key] = int(all.ColumnInt(2));
        } else if (type == "float" && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
            values[key] = float(all.ColumnDouble(2));
        } else if (type == "float" && storage == SQLITE_NULL) {
            // BindRow saves NaN as NULL, so NULL in a float row is turned back into NaN here.
            values[key] = std::numeric_limits<float>::quiet_NaN();
        } else if (type == "string" && storage == SQLITE_TEXT) {
            values[key] = all.ColumnText(2);
        } else {
            // Only a tool could have written this; the key reads as absent until the game sets it.
            Log::Warning("prefs: key " + Quoted(key) + " has type '" + type +
                         "' with a value that does not fit it; ignored");
        }
    }
    if (rc != SQLITE_DONE)
        Log::Error("prefs: reading '" + path + "' stopped early: " + std::string(sqlite3_errmsg(db)));
}

// Call with the mutex held, and use the pointer only while it is: it points into the map, where a
// write could change or erase the entry.
const PrefsStore::Value* PrefsStore::Find(std::string_view key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

// Warns once for each pairing of wanted kind and key, so a mismatched read in every frame doesn't
// flood the log. Reading "score" as an int leaves the tag "int:score". The cast from index() needs
// the variant's alternatives to stand in PrefKind's order.
void PrefsStore::WarnKind(std::string_view key, PrefKind wanted, const Value& found) const {
    std::string tag = std::string(KindName(wanted)) + ":" + std::string(key);
    if (!warned.insert(tag).second) return;
    Log::Warning("prefs: key " + Quoted(key) + " holds a " + KindName(PrefKind(found.index())) +
                 ", read as " + KindName(wanted) + "; using the default");
}

// Kinds are not converted into each other: a key holding the float 3.0 gives the default here, and
// the stored value stays as it is.
int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
    std::lock_guard lock(mutex);
    const Value* v = Find(key);
    if (!v) return defaultValue;
    if (auto* i = std::get_if<int>(v)) return *i;
    WarnKind(key, PrefKind::Int, *v);
    return defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    std::lock_guard lock(mutex);
    const Value* v = Find(key);
    if (!v) return defaultValue;
    if (auto* f = std::get_if<float>(v)) return *f;
    WarnKind(key, PrefKind::Float, *v);
    return defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(mutex);
    const Value* v = Find(key);
    if (!v) return std::string(defaultValue);
    if (auto* s = std::get_if<std::string>(v)) return *s;
    WarnKind(key, PrefKind::String, *v);
    return std::string(defaultValue);
}

bool PrefsStore::BindRow(std::string_view key, const Value& value) {
    upsert.BindText(1, key);
    upsert.BindText(2, KindName(PrefKind(value.index())));
    if (auto* i = std::get_if<int>(&value)) {
        upsert.BindInt(3, *i);
    } else if (auto* f = std::get_if<float>(&value)) {
        // SQLite has no NaN and would store NULL for it anyway; LoadRows relies on that form.
        if (std::isnan(*f)) upsert.BindNull(3);
        else upsert.BindDouble(3, double(*f)); // every float is exact as a double
    } else {
        upsert.BindText(3, std::get<std::string>(value));
    }
    int rc = upsert.Run();
    upsert.Reset();
    return rc == SQLITE_DONE;
}

// Needs the mutex held. Returns an empty text on success or when there is nothing to write,
// otherwise the reason.
std::string PrefsStore::FlushLocked() {
    if (pending.empty() && !pendingClear) return {};
    // Without a file the map is the whole store, so the notes are dropped and counted as a commit.
    if (!db) {
        pending.clear();
        pendingClear = false;
        ++commits;
        return {};
    }
    auto reason = [this] { return std::string(sqlite3_errmsg(db)); };
    // IMMEDIATE takes the write lock now, so another process holding it makes the flush fail here,
    // before a row has changed.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return "cannot begin: " + reason();
    std::string failure;
    // The clear must run before the noted keys. After DeleteAll and SetInt("a", 1) in one batch,
    // the table is emptied and then "a" is written; the other way round "a" would be lost.
    if (pendingClear && eraseAll.Run() != SQLITE_DONE) failure = "cannot clear: " + reason();
    eraseAll.Reset();
    for (auto it = pending.begin(); failure.empty() && it != pending.end(); ++it) {
        // `pending` holds keys, not operations; the map decides what happens. Setting "a" to 1 and
        // then 2 in a batch writes one row with 2, and deleting it afterwards leaves just a
        // DELETE.
        auto v = values.find(*it);
        if (v != values.end()) {
            if (!BindRow(*it, v->second)) failure = "cannot save key " + Quoted(*it) + ": " + reason();
        } else {
            erase.BindText(1, *it);
            int rc = erase.Run();
            erase.Reset();
            if (rc != SQLITE_DONE) failure = "cannot delete key " + Quoted(*it) + ": " + reason();
        }
    }
    if (failure.empty() && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        failure = "cannot commit: " + reason();
    // Some errors, such as a full disk, can make SQLite roll back by itself, hence the autocommit
    // test before ROLLBACK.
    if (!failure.empty()) {
        // Nothing of this transaction is on disk; everything stays pending for the next try.
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return failure;
    }
    pending.clear();
    pendingClear = false;
    ++commits;
    return {};
}

// Turns the reason from FlushLocked into the caller's result. False means not on disk; the change
// still stands in memory.
bool PrefsStore::Finish(std::string failure) {
    std::function<void(const std::string&)> hook;
    {
        std::lock_guard lock(mutex);
        if (failure.empty()) {
            if (failing) Log::Info("prefs: '" + path + "' can be written again; every change is saved");
            failing = false;
            return true;
        }
        ++failedCommits;
        failing = true;
        Log::Error("prefs: could not save to '" + path + "' (" + failure + "); " + std::to_string(pending.size()) +
                   " change(s) kept in memory for this run and tried again with the next write");
        hook = writeFailedHook;
    }
    // Called on a copy and without the lock, so the hook can use the store without deadlocking.
    if (hook) hook(failure);
    return false;
}

// The map changes before the disk does, so reads see the new value even when saving fails. Within
// a batch, true means only that the change was noted.
bool PrefsStore::Write(std::string_view key, Value value) {
    std::string failure;
    {
        std::lock_guard lock(mutex);
        auto it = values.find(key);
        if (it != values.end()) it->second = std::move(value);
        else values.emplace(std::string(key), std::move(value));
        pending.emplace(key);
        if (batchDepth > 0) return true;
        failure = FlushLocked();
    }
    return Finish(std::move(failure));
}

void PrefsStore::BeginBatch() {
    std::lock_guard lock(mutex);
    ++batchDepth;
}

// Batches nest and only the outermost end writes: with two begun, the first call takes the depth
// from 2 to 1, the second to 0 and flushes. An end without a begin does nothing and returns true.
bool PrefsStore::EndBatch() {
    std::string failure;
    {
        std::lock_guard lock(mutex);
        if (batchDepth == 0) return true;
        if (--batchDepth > 0) return true;
        failure = FlushLocked();
    }
    return Finish(std::move(failure));
}

bool PrefsStore::Flush() {
    std::string failure;
    {
        std::lock_guard lock(mutex);
        // An open batch is not cut in two: nothing is written and the answer is false.
        if (batchDepth > 0) return false;
        failure = FlushLocked();
    }
    return Finish(std::move(failure));
}

bool PrefsStore::InBatch() const {
    std::lock_guard lock(mutex);
    return batchDepth > 0;
}

int PrefsStore::FailedCommits() const {
    std::lock_guard lock(mutex);
    return failedCommits;
}

int PrefsStore::Commits() const {
    std::lock_guard lock(mutex);
    return commits;
}

bool PrefsStore::HasUnsavedChanges() const {
    std::lock_guard lock(mutex);
    return db && (!pending.empty() || pendingClear);
}

void PrefsStore::SetWriteFailedHook(std::function<void(const std::string&)> hook) {
    std::lock_guard lock(mutex);
    writeFailedHook = std::move(hook);
}

// The argument's own type picks the variant alternative, so setting a key with another kind
// replaces its kind too.
bool PrefsStore::SetInt(std::string_view key, int value) { return Write(key, value); }
bool PrefsStore::SetFloat(std::string_view key, float value) { return Write(key, value); }
bool PrefsStore::SetString(std::string_view key, std::string_view value) {
    return Write(key, std::string(value));
}

bool PrefsStore::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex);
    return Find(key) != nullptr;
}

std::optional<PrefKind> PrefsStore::KindOf(std::string_view key) const {
    std::lock_guard lock(mutex);
    const Value* v = Find(key);
    if (!v) return std::nullopt;
    return PrefKind(v->index());
}

bool PrefsStore::DeleteKey(std::string_view key) {
    std::string failure;
    {
        std::lock_guard lock(mutex);
        auto it = values.find(key);
        if (it != values.end()) values.erase(it);
        // Noted even when the map lacks the key, since the table may hold a row that LoadRows
        // skipped.
        pending.emplace(key);
        if (batchDepth > 0) return true;
        failure = FlushLocked();
    }
    return Finish(std::move(failure));
}

bool PrefsStore::DeleteAll() {
    std::string failure;
    {
        std::lock_guard lock(mutex);
        values.clear();
        // The table-wide delete covers earlier changes, so their notes can go; keys set afterwards
        // are noted anew.
        pending.clear();
        pendingClear = true;
        if (batchDepth > 0) return true;
        failure = FlushLocked();
    }
    return Finish(std::move(failure));
}

size_t PrefsStore::Count() const {
    std::lock_guard lock(mutex);
    return values.size();
}

} // namespace zv
