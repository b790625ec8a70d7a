#pragma once
// The preferences store: a flat map of string keys to 32-bit ints, 32-bit floats or strings,
// kept in one SQLite file. Tools and tests read the file directly, so its schema is fixed:
//
//   CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)
//
// where type is 'int', 'float' or 'string' and value is an INTEGER, REAL or TEXT accordingly
// (a float NaN is stored as NULL, since SQLite turns NaN into NULL anyway).
//
// Every Set/Delete is its own committed transaction by the time it returns, unless a Batch is
// open: then the writes of the batch are committed (and synced) together when the outermost Batch
// closes, so a crash leaves all of them or none. A write that cannot reach the disk (full disk,
// read-only file, I/O error) keeps its value in memory, is logged, is counted, and is tried again
// with the next write or batch. Reads come from a
// copy of the table held in memory, so they never touch the disk; the file is the game's alone
// while it runs (another writer's changes are seen at the next open).
#include "engine/store/SqliteStatement.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

namespace zv {

enum class PrefKind { Int, Float, String };

class PrefsStore {
public:
    // Opens the store at `path`, creating it and its folder when missing. A file that is not a
    // sound store of ours (not SQLite, fails the integrity check, other tables) is renamed to
    // "<path>.broken-YYYYMMDD-HHMMSS" with its -wal/-shm, an error is logged and an empty store
    // starts. Returns nullptr with `*error` set when the folder cannot be written, the file is
    // in use by another process, or a damaged file cannot be moved out of the way.
    static std::unique_ptr<PrefsStore> Open(const std::string& path, std::string* error);
    // A store that keeps nothing once it goes away; for tests and as the last-resort fallback.
    static std::unique_ptr<PrefsStore> OpenInMemory();

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // A missing key gives the default. A key holding another kind gives the default too, with a
    // warning naming the key (once per key and kind, so a per-frame read cannot flood the log).
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // A set replaces whatever the key held, of any kind. Returns false (and logs) when the
    // write did not reach the disk; the value is still kept for this session so the game
    // stays consistent with what the player saw.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    // One change to the player made of several writes (a win, a purchase, a reward). Scopes nest;
    // only the outermost one commits. Reads inside see the new values at once.
    class Batch {
    public:
        explicit Batch(PrefsStore& store) : store_(store) { store_.BeginBatch(); }
        ~Batch() { store_.EndBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        PrefsStore& store_;
    };
    void BeginBatch();
    // Closes one scope; the outermost commits. False when that commit did not reach the disk.
    bool EndBatch();
    bool InBatch() const;
    // Tries once more to write what is only in memory (outside a batch). True when nothing is left.
    bool Flush();

    // Commits that did not reach the disk since the store opened (each failed commit counts once,
    // however many keys it held), and whether any value is still only in memory.
    int FailedCommits() const;
    // Transactions that reached the store since it opened (on a file: committed and synced), one
    // per write outside a batch and one per outermost batch that changed anything.
    int Commits() const;
    bool HasUnsavedChanges() const;
    // Called (outside the store's lock) after each failed commit, with its reason.
    void SetWriteFailedHook(std::function<void(const std::string& reason)> hook);

    bool HasKey(std::string_view key) const;
    std::optional<PrefKind> KindOf(std::string_view key) const;
    bool DeleteKey(std::string_view key);
    bool DeleteAll();
    size_t Count() const;

    // ":memory:" for an in-memory store.
    const std::string& Path() const { return path; }

private:
    using Value = std::variant<int, float, std::string>;
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Map = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

    PrefsStore(std::string path, sqlite3* db);
    bool PrepareStatements(std::string* error);
    void LoadRows();
    bool Write(std::string_view key, Value value);
    // Writes every pending change in one transaction; the lock is held. Returns the failure
    // reason, empty on success (or when nothing was pending).
    std::string FlushLocked();
    bool Finish(std::string failure); // after FlushLocked, with the lock released
    bool BindRow(std::string_view key, const Value& value);
    const Value* Find(std::string_view key) const;
    void WarnKind(std::string_view key, PrefKind wanted, const Value& found) const;

    std::string path;
    sqlite3* db = nullptr; // null for an in-memory store
    SqliteStatement upsert, erase, eraseAll;
    Map values;
    // Keys whose row on disk is behind memory (written, or deleted when absent from values), and
    // whether the whole table is to be cleared first.
    std::unordered_set<std::string> pending;
    bool pendingClear = false;
    int batchDepth = 0;
    int failedCommits = 0;
    int commits = 0;
    bool failing = false;
    std::function<void(const std::string&)> writeFailedHook;
    mutable std::unordered_set<std::string> warned;
    mutable std::mutex mutex;
};

} // namespace zv
