/*
 * Owns one SQLite statement handle per object: a move hands it over and leaves the source null,
 * and sqlite3_finalize accepts null, so moved-from and unprepared objects need no special case.
 * Callers prepare, bind, step and read columns, then reset before binding again.
 */
#include "engine/store/SqliteStatement.h"

#include <sqlite3.h>

#include <utility>

namespace zv {

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt); }

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept : stmt(std::exchange(other.stmt, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt);
        stmt = std::exchange(other.stmt, nullptr);
    }
    return *this;
}

bool SqliteStatement::Prepare(sqlite3* db, std::string_view sql, std::string* error) {
    sqlite3_finalize(stmt);
    stmt = nullptr;
    int rc = sqlite3_prepare_v3(db, sql.data(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        // The message is copied before the finalize below, because SQLite may overwrite it on a
        // later call on the same connection.
        if (error) *error = sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
        stmt = nullptr;
        return false;
    }
    return true;
}

void SqliteStatement::BindText(int index, std::string_view text) {
    sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}
void SqliteStatement::BindInt(int index, int64_t value) { sqlite3_bind_int64(stmt, index, value); }
void SqliteStatement::BindDouble(int index, double value) { sqlite3_bind_double(stmt, index, value); }
void SqliteStatement::BindNull(int index) { sqlite3_bind_null(stmt, index); }

int SqliteStatement::Step() { return sqlite3_step(stmt); }

int SqliteStatement::Run() {
    int rc;
    // Rows are discarded, and the last step's code is returned rather than the reset's. Bindings
    // stay in place afterwards, since only Reset clears them.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    sqlite3_reset(stmt);
    return rc;
}

void SqliteStatement::Reset() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
}

int SqliteStatement::ColumnType(int column) const { return sqlite3_column_type(stmt, column); }
int64_t SqliteStatement::ColumnInt(int column) const { return sqlite3_column_int64(stmt, column); }
double SqliteStatement::ColumnDouble(int column) const { return sqlite3_column_double(stmt, column); }

std::string SqliteStatement::ColumnText(int column) const {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    // The size is asked for after the text, because fetching the text may convert the value and
    // change its byte count. A NULL column gives an empty string.
    int size = sqlite3_column_bytes(stmt, column);
    return text ? std::string(text, size_t(size)) : std::string();
}

} // namespace zv
