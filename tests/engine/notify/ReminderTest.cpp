/*
 * Tests the reminder store, the service that posts due reminders, and its two posters, one that
 * logs and one that uses D-Bus. Reminders are scheduled in a database in a temp folder, the store
 * is moved into the service, and PostDue or Poll is called with a time given as text, so no test
 * waits for a real due time. The last test runs the whole path over a private bus: post, server
 * id, tap, opened reminder.
 */
#include "engine/notify/ReminderService.h"

#include "PrivateBus.h"
#include "tests/engine/store/LogCapture.h"
#include "tests/engine/store/TempDir.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// Builds a reminder that is not yet posted and has server id 0.
Reminder Make(int id, const std::string& due, const std::string& body = "Come back!") {
    return {id, due, "Zavuz", body, "{\"ParamKeyId\":\"" + std::to_string(id) + "\"}", false, 0};
}

// The inner block closes the first store, so the checks below read what reached the file. Ids 0
// and 2 remain, since 1 was cancelled and 2 was replaced.
TEST(ReminderStore, KeepsScheduleCancelAndPostedMarks) {
    test::TempDir dir;
    {
        auto store = ReminderStore::Open(dir.File("notifications.db"));
        ASSERT_TRUE(store);
        store->Schedule(Make(0, "2026-12-26 10:30:00"));
        store->Schedule(Make(1, "2026-12-26 23:30:00"));
        store->Schedule(Make(2, "2026-12-28 23:30:00"));
        store->Schedule(Make(2, "2026-12-29 10:00:00", "replaced")); // the same id again replaces it
        store->Cancel(1);
    }
    auto store = ReminderStore::Open(dir.File("notifications.db"));
    ASSERT_TRUE(store);
    auto all = store->All();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].body, "replaced");
    // The due time is inclusive: one second earlier finds nothing, the exact second finds id 0.
    EXPECT_EQ(store->DueBy("2026-12-26 10:29:59").size(), 0u);
    ASSERT_EQ(store->DueBy("2026-12-26 10:30:00").size(), 1u);
    store->MarkPosted(0, 77);
    EXPECT_EQ(store->DueBy("2027-01-01 00:00:00").size(), 1u); // posted rows are not due again
    ASSERT_TRUE(store->FindByServerId(77));
    EXPECT_EQ(store->FindByServerId(77)->id, 0);
    // Id 2 was made with server id 0, so zero has to mean "none" and must not match it.
    EXPECT_FALSE(store->FindByServerId(0));
}

TEST(ReminderService, WithoutANotificationServiceTheRowsStayAndItIsLoggedOnce) {
    test::TempDir dir;
    auto store = ReminderStore::Open(dir.File("notifications.db"));
    store->Schedule(Make(0, "2026-12-26 10:30:00"));
    store->Schedule(Make(1, "2026-12-26 11:30:00"));
    // A bus address where nothing listens.
    ReminderService service(std::move(store), std::make_shared<DBusNotificationPoster>("unix:path=" + dir.File("none")));
    test::LogCapture log;
    EXPECT_EQ(service.PostDue("2026-12-27 00:00:00"), 0);
    // A second failed attempt must not add a second warning; the count below covers both calls.
    EXPECT_EQ(service.PostDue("2026-12-27 00:00:01"), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning, {"reminders", "stay scheduled"}), 1);
    EXPECT_EQ(service.Store().DueBy("2026-12-27 00:00:00").size(), 2u);
}

// Logging counts as posting: PostDue returns 1 and the row is marked, so it will not come due
// again.
TEST(ReminderService, HeadlessLogsInsteadOfPosting) {
    test::TempDir dir;
    auto store = ReminderStore::Open(dir.File("notifications.db"));
    store->Schedule(Make(3, "2026-12-26 10:30:00", "Your lives are full"));
    auto poster = std::make_shared<LogNotificationPoster>();
    ReminderService service(std::move(store), poster);
    test::LogCapture log;
    EXPECT_EQ(service.PostDue("2026-12-26 10:30:00"), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, {"not posted", "Your lives are full"}), 1);
    EXPECT_EQ(poster->Logged().size(), 1u);
    EXPECT_TRUE(service.Store().Find(3)->posted);
}

TEST(ReminderService, LaunchReminderMustBeOneWeScheduled) {
    test::TempDir dir;
    auto store = ReminderStore::Open(dir.File("notifications.db"));
    store->Schedule(Make(3, "2026-12-26 10:30:00"));
    ReminderService service(std::move(store), std::make_shared<LogNotificationPoster>());
    service.SetLaunchId(3);
    ASSERT_TRUE(service.LaunchReminder());
    EXPECT_EQ(service.LaunchReminder()->id, 3);
    service.SetLaunchId(5);
    // Capturing starts after the successful lookup, so the one warning belongs to id 5.
    test::LogCapture log;
    EXPECT_FALSE(service.LaunchReminder());
    EXPECT_EQ(log.Count(LogLevel::Warning, {"never scheduled"}), 1);
}

TEST(DBusNotificationPoster, BodiesAreEscapedAndMadeUtf8) {
    struct Case {
        std::string in, escaped;
    } cases[] = {
        {"plain", "plain"},
        {"<b>bold</b> & 'q' \"d\"", "&lt;b&gt;bold&lt;/b&gt; &amp; &apos;q&apos; &quot;d&quot;"},
        {"<a href=\"x\">", "&lt;a href=&quot;x&quot;&gt;"},
    };
    for (auto& c : cases) EXPECT_EQ(DBusNotificationPoster::EscapeMarkup(c.in), c.escaped) << c.in;
    // Each byte that is not part of a valid sequence becomes its own U+FFFD, so the cut two-byte
    // tail gives two. NUL is replaced too, as a D-Bus string cannot hold it. That case passes its
    // length, 5, because a plain literal would end at the NUL.
    struct Utf {
        std::string in, out;
    } utf[] = {
        {"\xF0\x9F\x8E\x81 gift", "\xF0\x9F\x8E\x81 gift"},
        {"bad \xff end", "bad \xEF\xBF\xBD end"},
        {"cut \xE2\x82", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
        {"overlong \xC0\xAF", "overlong \xEF\xBF\xBD\xEF\xBF\xBD"},
        {std::string("nul\0x", 5), "nul\xEF\xBF\xBDx"},
    };
    for (auto& c : utf) EXPECT_EQ(DBusNotificationPoster::ValidUtf8(c.in), c.out);
}

// Waits (bounded) for something that crosses the bus to arrive.
template <class F>
bool Eventually(F ready) {
    // The steady clock keeps the limit at five seconds even if the system time changes. The
    // condition is called over and over and may do work itself, such as polling the service.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end)
        if (ready()) return true;
    return false;
}

TEST(DBusNotificationPoster, PostsToTheSessionBusServiceAndHearsOnlyItsTaps) {
    test::PrivateBus bus;
    ASSERT_FALSE(bus.address.empty()) << "dbus-daemon did not start";
    // Declared after the bus, so it disconnects before the daemon is stopped.
    test::FakeNotificationService desktop(bus.address);
    ASSERT_TRUE(desktop.ready);

    test::TempDir dir;
    auto store = ReminderStore::Open(dir.File("notifications.db"));
    store->Schedule(Make(3, "2026-12-26 10:30:00", "<i>Lives</i> & more"));
    store->Schedule(Make(4, "2026-12-30 10:30:00"));
    auto poster = std::make_shared<DBusNotificationPoster>(bus.address);
    ReminderService service(std::move(store), poster);

    EXPECT_EQ(service.PostDue("2026-12-26 10:30:00"), 1);
    // No waiting is needed: the fake service records a post before it replies with the id.
    auto got = desktop.Received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].app, "Zavuz");
    EXPECT_EQ(got[0].summary, "Zavuz");
    EXPECT_EQ(got[0].body, "&lt;i&gt;Lives&lt;/i&gt; &amp; more");
    EXPECT_EQ(got[0].actions, (std::vector<std::string>{"default", "Open"}));
    EXPECT_EQ(service.Store().Find(3)->serverId, 41);

    // A signal from anyone but the service is not a tap.
    test::ForgeTap(bus.address, 41);
    desktop.Tap(41);
    std::vector<int> opened;
    ASSERT_TRUE(Eventually([&] {
        service.Poll("2026-12-26 10:31:00", false);
        for (int id : service.TakeOpened()) opened.push_back(id);
        return !opened.empty();
    }));
    // One more poll gives a wrongly accepted forged tap, which carries the same id, the chance to
    // show up as a second 3.
    service.Poll("2026-12-26 10:31:00", false);
    for (int id : service.TakeOpened()) opened.push_back(id);
    EXPECT_EQ(opened, std::vector<int>{3});
    // In the foreground nothing is posted; in the background the next due one is.
    service.Poll("2026-12-30 10:30:00", false);
    EXPECT_EQ(desktop.Received().size(), 1u);
    service.Poll("2026-12-30 10:30:00", true);
    EXPECT_EQ(desktop.Received().size(), 2u);
}

} // namespace
} // namespace zv
