#pragma once
// A prepared SQLite statement that finalizes itself. Values are always bound, never spliced into
// the SQL text, so no key or value can change what a statement does.
#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace zv {

class SqliteStatement {
public:
    SqliteStatement() = default;
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Returns false and fills `error` (when given) if the SQL does not compile.
    bool Prepare(sqlite3* db, std::string_view sql, std::string* error = nullptr);
    bool IsPrepared() const { return stmt != nullptr; }

    // Indexes start at 1, as in SQLite. Text is copied, so the source may go away at once.
    void BindText(int index, std::string_view text);
    void BindInt(int index, int64_t value);
    void BindDouble(int index, double value);
    void BindNull(int index);

    // One step: SQLITE_ROW, SQLITE_DONE or an error code.
    int Step();
    // Steps to the end, then resets; returns the final code (SQLITE_DONE on success).
    int Run();
    // Makes the statement ready for new bindings and releases any read lock it holds.
    void Reset();

    int ColumnType(int column) const;
    int64_t ColumnInt(int column) const;
    double ColumnDouble(int column) const;
    std::string ColumnText(int column) const;

private:
    sqlite3_stmt* stmt = nullptr;
};

} // namespace zv
