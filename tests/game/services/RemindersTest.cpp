// Reminders: the series scheduled on leaving the app, the night rule, the marks, the limits, and
// the reminder that opens the game.
#include "RemoteKit.h"

#include "game/services/LocalNotificationManager.h"

namespace rctest {
namespace {

// A notification service the test drives: it takes every post and reports the taps it is told of.
struct TestPoster : zv::NotificationPoster {
    // Numbers handed out by Post start at 100, well clear of the reminder ids 0 to 7, so a test
    // that mixed up the two kinds of id would fail.
    uint32_t next = 100;
    std::vector<uint32_t> taps;
    uint32_t Post(const std::string&, const std::string&, std::string&) override { return next++; }
    std::vector<uint32_t> TakeOpened() override {
        // The list is copied before it is cleared, so a tap is reported by one call and not again
        // by the next.
        auto t = taps;
        taps.clear();
        return t;
    }
    bool Delivers() const override { return true; }
};

// The poster is shared with the service, which lets a test plant taps after the service has been
// built around it.
struct Reminders : Remote {
    std::shared_ptr<TestPoster> poster = std::make_shared<TestPoster>();
    LocalNotificationManager* manager = nullptr;
    std::vector<std::string> texts;

    void SetUp() override {
        Remote::SetUp();
        for (int i = 0; i < 8; ++i) texts.push_back("Reminder text " + std::to_string(i));
        LocalNotificationManager::isAd = false;
        // The description is fixed here so that the choice of marks does not depend on the machine
        // running the tests. It is static, as isAd is, which is why TearDown puts both back.
        LocalNotificationManager::osDescription = [] { return std::string("Linux 6.12.0 (desktop)"); };
        OpenService();
    }
    void TearDown() override {
        LocalNotificationManager::osDescription = nullptr;
        LocalNotificationManager::isAd = false;
        Remote::TearDown();
    }
    void OpenService() {
        // The store is moved into the service, so the reference from Store() holds only while that
        // service is the current one.
        auto store = zv::ReminderStore::Open(dir.File("notifications.db"));
        zv::ReminderService::SetCurrent(std::make_unique<zv::ReminderService>(std::move(store), poster));
    }
    zv::ReminderStore& Store() { return zv::ReminderService::Current()->Store(); }
    void AddManager() {
        AddFirebase();
        zv::Object* o = world->CreateObject("LocalNotificationManager");
        manager = o->AddComponent<LocalNotificationManager>();
        // The texts go in after the component exists and before its first frame. A test that wants
        // other texts changes the fixture's list before calling this.
        manager->notiTexts = texts;
        Play(0.1);
    }
    void Leave() {
        world->SetAppPaused(true);
        // The series is looked for after this frame. To leave a second time, a test first lifts
        // the pause and runs a frame, so that there is a new departure to notice.
        world->Frame();
    }
};

TEST_F(Reminders, LeavingAt2330SchedulesEightOutsideTheNight) {
    AddManager();
    // AddManager has already moved the clock by six frames; setting it again makes the due times
    // count from exactly 23:30:00.
    clock->Set(zv::DateTime(2026, 12, 25, 23, 30, 0));
    Leave();
    auto all = Store().All();
    ASSERT_EQ(all.size(), 8u);
    // The first is the two-hour reminder: 23:30 plus 120 minutes is 01:30, inside the night, so
    // the hour becomes 10 and the minutes stay, giving 10:30. The others keep the departure time
    // and fall 1, 3, 5, 7, 14, 21 and 28 days later.
    const char* due[] = {"2026-12-26 10:30:00", "2026-12-26 23:30:00", "2026-12-28 23:30:00", "2026-12-30 23:30:00",
                         "2027-01-01 23:30:00", "2027-01-08 23:30:00", "2027-01-15 23:30:00", "2027-01-22 23:30:00"};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(all[i].id, int(i));
        EXPECT_EQ(all[i].due, due[i]) << i;
        EXPECT_EQ(all[i].title, "Zavuz");
        EXPECT_EQ(all[i].extras, "{\"ParamKeyDate\":\"" + std::to_string(i) + "\",\"ParamKeyId\":\"" + std::to_string(i) + "\"}");
    }
    // A departure at 08:59 moves the two-hour reminder (10:59) nowhere; one at 05:00 moves 07:00 to 10:00.
    EXPECT_EQ(LocalNotificationManager::DueTime(zv::DateTime(2026, 12, 25, 8, 59, 0), 120).Format(), "2026-12-25 10:59:00");
    EXPECT_EQ(LocalNotificationManager::DueTime(zv::DateTime(2026, 12, 25, 5, 0, 0), 120).Format(), "2026-12-25 10:00:00");
    // 23:59 is still outside the night, so the last minute before midnight is left alone.
    EXPECT_EQ(LocalNotificationManager::DueTime(zv::DateTime(2026, 12, 25, 21, 59, 0), 120).Format(), "2026-12-25 23:59:00");
}

TEST_F(Reminders, LeavingAgainReplacesTheSeries) {
    AddManager();
    Leave();
    world->SetAppPaused(false);
    world->Frame();
    clock->Set(zv::DateTime(2026, 12, 27, 14, 0, 0));
    Leave();
    auto all = Store().All();
    // Eight and not sixteen: the second series takes the place of the first. Its first entry is
    // 14:00 plus two hours, a daytime hour that needs no move.
    ASSERT_EQ(all.size(), 8u);
    EXPECT_EQ(all[0].due, "2026-12-27 16:00:00");
}

TEST_F(Reminders, LeavingDuringAnAdSchedulesNothing) {
    AddManager();
    LocalNotificationManager::isAd = true;
    Leave();
    EXPECT_TRUE(Store().All().empty());
    // The logged pause shows that the manager did notice the departure, so the empty store is due
    // to the ad and not to a missed pause.
    EXPECT_EQ(log.Count(zv::LogLevel::Info, {"PAUSE: True"}), 1);
}

TEST_F(Reminders, MarksStayOffOnTheOldSystemsTheDescriptionNames) {
    AddManager();
    // Changed after the manager has started, and again before the second departure: the
    // description is read when the series is made, not once at the start.
    LocalNotificationManager::osDescription = [] { return std::string("Android OS 5.1.1 / API-22"); };
    Leave();
    for (auto& r : Store().All())
        EXPECT_NE(std::find(texts.begin(), texts.end(), r.body), texts.end()) << r.body;

    world->SetAppPaused(false);
    world->Frame();
    LocalNotificationManager::osDescription = [] { return std::string("Android OS 14 / API-34"); };
    Leave();
    for (auto& r : Store().All()) {
        bool marked = false;
        // rfind with position 0 matches at the start of the body only, so a mark elsewhere in the
        // text would not count.
        for (const char* m : LocalNotificationManager::kMarks) marked |= r.body.rfind(m, 0) == 0;
        EXPECT_TRUE(marked) << r.body;
        EXPECT_NE(r.body.find("Reminder text "), std::string::npos);
    }
}

TEST_F(Reminders, AtMostEightAndNoneWithoutTexts) {
    texts.push_back("a ninth text");
    texts.push_back("a tenth text");
    AddManager();
    Leave();
    EXPECT_EQ(Store().All().size(), 8u);
    for (auto& r : Store().All()) EXPECT_EQ(r.body.find("tenth"), std::string::npos) << "only the first eight texts are drawn";

    world->SetAppPaused(false);
    world->Frame();
    // With no texts the manager stops before touching the store, so the eight reminders of the
    // first departure remain.
    manager->notiTexts.clear();
    Leave();
    EXPECT_EQ(Store().All().size(), 8u); // nothing cancelled, nothing new
    EXPECT_EQ(log.Count(zv::LogLevel::Warning, {"no reminder texts; nothing scheduled"}), 1);
}

TEST_F(Reminders, OpeningFromReminderThreeAtAColdStartSendsItsEvent) {
    AddManager();
    Leave();
    // The next run starts from reminder 3.
    world.reset();
    // The service and its store outlive the world, so reminder 3 is still on record for the second
    // run. The sent events are static and would otherwise carry over from the first.
    FireBaseManager::ClearSentEvents();
    world = std::make_unique<zv::World>();
    // The launch id has to be in place before the manager starts, as it would be when the system
    // opens the game from a reminder.
    zv::ReminderService::Current()->SetLaunchId(3);
    AddManager();
    Play(0.5);
    EXPECT_EQ(FireBaseManager::SentEvents(), std::vector<std::string>{"CLICK_NOTIFICATION_3"});
    EXPECT_EQ(log.Count(zv::LogLevel::Info, {"OPEN_NOTI_3_3 :: 3"}), 1);
    // The event shows in the sent list first; the queue is read about a second later, once the
    // facade has had time to pass it on.
    Play(1.1);
    EXPECT_EQ(Queued(), std::vector<std::string>{"CLICK_NOTIFICATION_3"});
}

TEST_F(Reminders, OpeningFromAnIdWeNeverScheduledIsIgnored) {
    // 7 is an id the series does use, but nothing has been scheduled in this store, so there is no
    // record to match it.
    zv::ReminderService::Current()->SetLaunchId(7);
    AddManager();
    Play(0.6);
    EXPECT_TRUE(FireBaseManager::SentEvents().empty());
    EXPECT_EQ(log.Count(zv::LogLevel::Info, {"App was not open via notification"}), 1);
}

TEST_F(Reminders, OpeningAPostedReminderWhileRunningSendsItsEvent) {
    AddManager();
    Leave();
    clock->Set(zv::DateTime(2026, 12, 26, 23, 30, 0)); // reminders 0 and 1 are due
    // Reminder 1 falls due at this very second and is posted, so a due time equal to now counts as
    // reached. The flag follows the pause: true while the app is away, false after its return.
    zv::ReminderService::Current()->Poll(clock->Now().Format(), true);
    ASSERT_TRUE(Store().Find(1)->posted);
    // A tap carries the number Post returned, not the reminder id; the service finds the reminder
    // through the stored serverId.
    poster->taps = {uint32_t(Store().Find(1)->serverId), 999}; // 999 is not ours
    world->SetAppPaused(false);
    zv::ReminderService::Current()->Poll(clock->Now().Format(), false);
    Play(0.1);
    EXPECT_EQ(FireBaseManager::SentEvents(), std::vector<std::string>{"CLICK_NOTIFICATION_1"});
    EXPECT_EQ(log.Count(zv::LogLevel::Warning, {"not one of ours"}), 1);
}

} // namespace
} // namespace rctest
