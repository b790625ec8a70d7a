#pragma once
#include <string>
#include <string_view>
// The file side of the preferences store: making sure its folder can be written, opening and
// checking a database before it is trusted, and moving a damaged one out of the way.
#include <optional>
#include <string>

struct sqlite3;

namespace zv {

class PrefsFile {
public:
    // Unavailable: the file could not be read or set up for a reason outside it (full disk, I/O
    // error, no permission); it is left where it is, never moved aside as damaged.
    enum class Status { Ok, Damaged, Busy, Unavailable };
    struct Opened {
        sqlite3* db = nullptr; // owned by the caller when status is Ok
        Status status = Status::Damaged;
        std::string reason;    // why it was not opened
    };

    // Creates the folder of `path` when missing and checks it can be written.
    static bool PrepareFolder(const std::string& path, std::string* error);

    // Opens `path` (creating an empty store when there is no file), checks it is SQLite, passes
    // the integrity check and holds only our table, then switches it to WAL and durable commits.
    // Nothing is written to a file that fails a check.
    static Opened OpenChecked(const std::string& path);

    // Renames `path` and its -wal/-shm to "<path>.broken-YYYYMMDD-HHMMSS" (plus "-N" when that
    // name is taken, and the -wal/-shm suffixes). Returns the new main name, or nullopt with
    // `*error` set if the main file could not be moved (then nothing was touched).
    static std::optional<std::string> MoveAside(const std::string& path, std::string* error);

private:
    static Opened OpenAndCheck(const std::string& path);
};

// Text and file helpers the store's two halves share.
std::string Quoted(std::string_view text); // 'text', for log lines
bool Exists(const std::string& path);      // any kind of file, links included

} // namespace zv
