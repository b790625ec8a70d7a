/*
 * Writes values of the three kinds through PrefsStore and checks that they come back with the same
 * kind and content, both at once and after the file is reopened. A Value holds one of the kinds,
 * and Set and ExpectStored choose the matching typed call from it. Some tests go around the store
 * with a SQLite connection of their own, to read its table or to plant rows it would not write.
 * The last test covers the Prefs holder, which is shared by the whole process, so it clears the
 * holder at its start and end.
 */
#include "engine/store/Prefs.h"
#include "engine/store/PrefsStore.h"

#include "LogCapture.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <variant>

namespace zv {
namespace {

using Value = std::variant<int, float, std::string>;

// Uses EXPECT because an ASSERT cannot be used in a function that returns a value. Null can
// therefore come back, and callers assert on the result before using it.
std::unique_ptr<PrefsStore> OpenOrFail(const std::string& path) {
    std::string error;
    auto store = PrefsStore::Open(path, &error);
    EXPECT_NE(store, nullptr) << error;
    return store;
}

// The alternative held by `v` picks the setter, and the setter must report success.
void Set(PrefsStore& store, const std::string& key, const Value& v) {
    if (auto* i = std::get_if<int>(&v)) EXPECT_TRUE(store.SetInt(key, *i));
    else if (auto* f = std::get_if<float>(&v)) EXPECT_TRUE(store.SetFloat(key, *f));
    else EXPECT_TRUE(store.SetString(key, std::get<std::string>(v)));
}

// Floats compare by bits, so -0 and 0 differ and NaN equals NaN.
void ExpectStored(const PrefsStore& store, const std::string& key, const Value& v) {
    if (auto* i = std::get_if<int>(&v)) {
        EXPECT_EQ(store.KindOf(key), PrefKind::Int);
        // The default is chosen to differ from the expected value, so a missing key cannot pass: 7
        // is read with default 8, any other number with default 7.
        EXPECT_EQ(store.GetInt(key, *i == 7 ? 8 : 7), *i);
    } else if (auto* f = std::get_if<float>(&v)) {
        EXPECT_EQ(store.KindOf(key), PrefKind::Float);
        float got = store.GetFloat(key, 12345.0f);
        // NaN is unequal even to itself, so only being NaN is checked here and not its exact bits.
        if (std::isnan(*f)) EXPECT_TRUE(std::isnan(got));
        else EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(*f)) << got << " vs " << *f;
    } else {
        EXPECT_EQ(store.KindOf(key), PrefKind::String);
        EXPECT_EQ(store.GetString(key, "<default>"), std::get<std::string>(v));
    }
}

struct Entry {
    std::string key;
    Value value;
};

// Ordinary values mixed with the edges of each kind. The keys must stay distinct, because the
// reopening test compares the store's Count with the length of this list.
std::vector<Entry> EveryKind() {
    using L = std::numeric_limits<float>;
    // For floats `min()` is the smallest positive normal number, not the most negative one, and
    // Denormal lies below it. The explicit length 3 in WithNul keeps the zero byte and the `b`
    // after it.
    return {
        {"Coin", 1250},
        {"Heart", -2},
        {"IntMax", std::numeric_limits<int>::max()},
        {"IntMin", std::numeric_limits<int>::min()},
        {"Zero", 0},
        {"IQ", 85.0f},
        {"Sensitivity", 0.1f},
        {"Third", 1.0f / 3.0f},
        {"NegZero", -0.0f},
        {"FloatMax", L::max()},
        {"FloatMin", L::min()},
        {"Denormal", L::denorm_min()},
        {"Inf", L::infinity()},
        {"NegInf", -L::infinity()},
        {"NaN", L::quiet_NaN()},
        {"Language", std::string("en")},
        {"Empty", std::string()},
        {"PlayerName", std::string("Zoë ✓ مرحبا नमस्ते 你好")},
        {"WithNul", std::string("a\0b", 3)},
        {"Quote'; DROP TABLE prefs; --", std::string("O'Brien \"quoted\"")},
        {"", std::string("empty key")},
        {"Long", std::string(20000, 'x')},
        {"LastDieTime", std::string("2026-12-23 14:05:09")},
    };
}

TEST(PrefsStore, EveryValueKindSurvivesReopening) {
    test::TempDir dir;
    const std::string path = dir.File("prefs.db");
    auto entries = EveryKind();
    {
        auto store = OpenOrFail(path);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->Count(), 0u);
        for (auto& e : entries) Set(*store, e.key, e.value);
        // Checked once before closing and again after reopening, so a failure shows whether the
        // value was lost in memory or on the way through the file.
        for (auto& e : entries) ExpectStored(*store, e.key, e.value);
    }
    auto store = OpenOrFail(path);
    ASSERT_TRUE(store);
    // Equal counts mean that no two keys were merged and none was dropped, the empty key and the
    // one with quotes included.
    EXPECT_EQ(store->Count(), entries.size());
    for (auto& e : entries) {
        SCOPED_TRACE(e.key);
        ExpectStored(*store, e.key, e.value);
    }
    // Absent keys give whatever default the reader passes.
    EXPECT_EQ(store->GetInt("Hint", 1), 1);
    EXPECT_EQ(store->GetFloat("Missing", 0.5f), 0.5f);
    EXPECT_EQ(store->GetString("Missing", "You"), "You");
    EXPECT_FALSE(store->KindOf("Missing").has_value());
}

// Tools and tests read the file directly, so the table and its type names are a contract.
TEST(PrefsStore, FileHoldsTheDocumentedSchema) {
    test::TempDir dir;
    const std::string path = dir.File("prefs.db");
    {
        auto store = OpenOrFail(path);
        ASSERT_TRUE(store);
        store->SetInt("Coin", 3);
        store->SetFloat("IQ", 85.5f);
        store->SetString("Language", "ar");
        // Not closed: every write must already be visible to another connection.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        // Flattens a result to one string: `|` between columns, `;` after each row, NULL for a
        // null. One row with Coin and int gives `Coin|int;`.
        auto text = [&](const char* sql) {
            sqlite3_stmt* st = nullptr;
            std::string out;
            EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), SQLITE_OK) << sql;
            while (sqlite3_step(st) == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(st); ++c) {
                    auto* t = sqlite3_column_text(st, c);
                    if (c) out += '|';
                    out += t ? reinterpret_cast<const char*>(t) : "NULL";
                }
                out += ";";
            }
            // The statement has to be finalized, or the sqlite3_close below would refuse.
            sqlite3_finalize(st);
            return out;
        };
        // SQLite keeps the text of the statement as it was written, so even a change in spacing
        // would fail here.
        EXPECT_EQ(text("SELECT sql FROM sqlite_master WHERE type='table'"),
                  "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value);");
        // The value column has no declared type, so SQLite stores each value as it was bound:
        // integer, real or text, and never converted.
        EXPECT_EQ(text("SELECT key, type, typeof(value), value FROM prefs ORDER BY key"),
                  "Coin|int|integer|3;IQ|float|real|85.5;Language|string|text|ar;");
        // WAL mode is recorded in the file itself, which is why this other connection reports it
        // too.
        EXPECT_EQ(text("PRAGMA journal_mode"), "wal;");
        sqlite3_close(db);
    }
}

TEST(PrefsStore, ReadingAnotherKindGivesTheDefaultAndWarns) {
    struct Case {
        Value stored;
        PrefKind read;
    };
    // Each of the three kinds is read as both of the others, which makes six cases with the keys
    // Key0 to Key5.
    const Case cases[] = {
        {5, PrefKind::Float},          {5, PrefKind::String},
        {2.5f, PrefKind::Int},         {2.5f, PrefKind::String},
        {std::string("7"), PrefKind::Int}, {std::string("7"), PrefKind::Float},
    };
    auto store = PrefsStore::OpenInMemory();
    int n = 0;
    for (const auto& c : cases) {
        std::string key = "Key" + std::to_string(n++);
        SCOPED_TRACE(key);
        Set(*store, key, c.stored);
        // A new capture for each case, so the count of 1 below is this key's own warning.
        test::LogCapture log;
        // The defaults differ from every stored value, so getting one back shows that nothing was
        // converted.
        switch (c.read) {
        case PrefKind::Int: EXPECT_EQ(store->GetInt(key, -9), -9); break;
        case PrefKind::Float: EXPECT_EQ(store->GetFloat(key, -9.5f), -9.5f); break;
        case PrefKind::String: EXPECT_EQ(store->GetString(key, "dflt"), "dflt"); break;
        }
        EXPECT_EQ(log.Count(LogLevel::Warning, {"'" + key + "'"}), 1);
        // The stored value is untouched by the failed read.
        ExpectStored(*store, key, c.stored);
    }
    // Repeated mismatched reads, as from a per-frame caller, warn only once.
    test::LogCapture log;
    // Key2 is the third case, 2.5 read as an int, and it has already warned in the loop. Three
    // more reads therefore add nothing to this new capture.
    for (int i = 0; i < 3; ++i) store->GetInt("Key2", 0);
    EXPECT_EQ(log.Count(LogLevel::Warning, {"Key2"}), 0);
}

TEST(PrefsStore, SetReplacesAKeyOfAnyKind) {
    test::TempDir dir;
    const std::string path = dir.File("prefs.db");
    {
        auto store = OpenOrFail(path);
        ASSERT_TRUE(store);
        // The second write changes the kind as well as the value, and must replace the int instead
        // of leaving a row beside it.
        store->SetInt("Stats_1_Mode0", 1);
        store->SetString("Stats_1_Mode0", "31");
        store->SetInt("Coin", 10);
        store->SetInt("Coin", 20);
    }
    auto store = OpenOrFail(path);
    ASSERT_TRUE(store);
    ExpectStored(*store, "Stats_1_Mode0", std::string("31"));
    ExpectStored(*store, "Coin", 20);
    // Four writes to two keys leave two rows.
    EXPECT_EQ(store->Count(), 2u);
}

TEST(PrefsStore, DeleteKeyAndDeleteAllLastAcrossReopening) {
    test::TempDir dir;
    const std::string path = dir.File("prefs.db");
    {
        auto store = OpenOrFail(path);
        ASSERT_TRUE(store);
        store->SetInt("Coin", 1);
        store->SetFloat("IQ", 90);
        store->SetString("LastDieTime", "2026-12-23 14:05:09");
        EXPECT_TRUE(store->HasKey("LastDieTime"));
        EXPECT_TRUE(store->DeleteKey("LastDieTime"));
        // Deleting a key that was never there counts as success.
        EXPECT_TRUE(store->DeleteKey("NeverThere"));
        EXPECT_FALSE(store->HasKey("LastDieTime"));
        EXPECT_EQ(store->GetString("LastDieTime", "now"), "now");
    }
    {
        auto store = OpenOrFail(path);
        ASSERT_TRUE(store);
        EXPECT_FALSE(store->HasKey("LastDieTime"));
        EXPECT_TRUE(store->HasKey("Coin"));
        EXPECT_TRUE(store->HasKey("IQ"));
        EXPECT_TRUE(store->DeleteAll());
        EXPECT_FALSE(store->HasKey("Coin"));
        EXPECT_EQ(store->Count(), 0u);
        // Written right after the clear in the same session: clearing must remove the older keys
        // and not this one.
        store->SetInt("AfterClear", 4);
    }
    auto store = OpenOrFail(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->Count(), 1u);
    EXPECT_EQ(store->GetInt("AfterClear", 0), 4);
    EXPECT_FALSE(store->HasKey("IQ"));
}

// Rows a tool may have written by hand: a kind that does not match its value reads as absent.
TEST(PrefsStore, RowsThatDoNotFitTheirTypeReadAsAbsent) {
    test::TempDir dir;
    const std::string path = dir.File("prefs.db");
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // The table matches the expected schema, so Open accepts the file and only single rows are
        // odd. Whole holds the integer 3 under the float kind, which still reads as 3.0.
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value);"
                               "INSERT INTO prefs VALUES('Good', 'int', 4), ('Whole', 'float', 3),"
                               "('Huge', 'int', 5000000000), ('Text', 'int', 'four'),"
                               "('Odd', 'bool', 1), ('Num', 'string', 12);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    // Made before Open, so warnings given while the rows are loaded are counted too.
    test::LogCapture log;
    auto store = OpenOrFail(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("Good", 0), 4);
    EXPECT_EQ(store->GetFloat("Whole", 0), 3.0f);
    // 5000000000 is above the int maximum of 2147483647, Text holds a word under int, Odd names an
    // unknown kind, and Num holds a number under string.
    for (const char* key : {"Huge", "Text", "Odd", "Num"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(store->HasKey(key));
        EXPECT_EQ(log.Count(LogLevel::Warning, {std::string("'") + key + "'"}), 1);
    }
    // A well-formed file with odd rows is not damaged: nothing was moved aside.
    EXPECT_EQ(log.Count(LogLevel::Error, {}), 0);
}

TEST(Prefs, GetFallsBackToAnInMemoryStoreUntilOneIsSet) {
    Prefs::Set(nullptr);
    test::LogCapture log;
    // The reference is kept to the end of the test, where the fallback must turn out to be the
    // same object.
    PrefsStore& fallback = Prefs::Get();
    EXPECT_FALSE(Prefs::IsSet());
    EXPECT_EQ(fallback.Path(), ":memory:");
    fallback.SetInt("Coin", 3);
    // A second Get returns the same fallback, so the value just written is there.
    EXPECT_EQ(Prefs::Get().GetInt("Coin", 0), 3);
    // Only this test touches the holder, so the fallback is made (and reported) here.
    EXPECT_EQ(log.Count(LogLevel::Warning, {"in-memory"}), 1);

    test::TempDir dir;
    auto opened = OpenOrFail(dir.File("prefs.db"));
    ASSERT_TRUE(opened);
    // Kept for the comparison below, because the move leaves `opened` empty.
    PrefsStore* raw = opened.get();
    Prefs::Set(std::move(opened));
    EXPECT_TRUE(Prefs::IsSet());
    EXPECT_EQ(&Prefs::Get(), raw);
    // The coins set in the fallback are not carried over into the store that replaces it.
    EXPECT_FALSE(Prefs::Get().HasKey("Coin"));

    Prefs::Set(nullptr);
    // Clearing the holder leads back to the first fallback and does not make a new one.
    EXPECT_EQ(&Prefs::Get(), &fallback);
}

} // namespace
} // namespace zv
