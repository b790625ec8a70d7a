// Sharing on our social layer: the consent panel logs in for the run, a share copies the text with
// the link, a game request opens a mail link, and nothing is shared while logged out.
#include "RemoteKit.h"

#include "engine/os/Clipboard.h"
#include "engine/os/UrlOpener.h"
#include "game/services/FacebookLoginPanel.h"
#include "game/services/FacebookManager.h"
#include "game/services/MasterControl.h"

namespace rctest {
namespace {

struct Sharing : Remote {
    std::shared_ptr<zv::HeadlessClipboard> clipboard = std::make_shared<zv::HeadlessClipboard>();
    std::shared_ptr<zv::HeadlessUrlOpener> opener = std::make_shared<zv::HeadlessUrlOpener>();
    FacebookManager* fb = nullptr;
    FacebookLoginPanel* panel = nullptr;

    void SetUp() override {
        Remote::SetUp();
        zv::Clipboard::Set(clipboard);
        zv::UrlOpener::Set(opener);
        panel = world->CreateObject("FacebookLoginPanel")->AddComponent<FacebookLoginPanel>();
        fb = world->CreateObject("FacebookManager")->AddComponent<FacebookManager>();
        Play(0.1);
    }
    void TearDown() override {
        zv::Clipboard::Set(nullptr);
        zv::UrlOpener::Set(nullptr);
        Remote::TearDown();
    }
};

TEST_F(Sharing, ShareWhileLoggedOutOpensTheLoginAndSharesNothingThenSharesAfterIt) {
    EXPECT_TRUE(fb->IsInitialized());
    fb->ShareLink();
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_EQ(clipboard->GetText(), "");
    panel->Allow();
    EXPECT_TRUE(fb->IsLoggedIn());
    EXPECT_EQ(clipboard->GetText(), ""); // the share is not resumed after the login
    EXPECT_EQ(Infos({"User cancelled login"}), 0);
    fb->ShareLink();
    EXPECT_EQ(clipboard->GetText(), "OMG This game is real now! Download now: https://zavuz.example/play");
    EXPECT_EQ(Infos({"ShareLink success!"}), 1);
}

TEST_F(Sharing, DecliningTheLoginIsLoggedAndChangesNothing) {
    fb->FacebookGameRequest();
    ASSERT_TRUE(panel->IsOpen());
    panel->OnBack(); // the back key answers "not now"
    EXPECT_FALSE(fb->IsLoggedIn());
    EXPECT_EQ(Infos({"User cancelled login"}), 1);
    EXPECT_TRUE(opener->opened.empty());
    panel->Allow(); // a second answer to the same question counts for nothing
    EXPECT_FALSE(fb->IsLoggedIn());
}

TEST_F(Sharing, AGameRequestOpensAMailLinkThroughTheHub) {
    fb->Login();
    panel->Allow();
    fb->FacebookGameRequest();
    EXPECT_EQ(Infos({"request Error: no service hub"}), 1);

    world->CreateObject("MasterControl")->AddComponent<MasterControl>();
    fb->FacebookGameRequest();
    ASSERT_EQ(opener->opened.size(), 1u);
    EXPECT_EQ(opener->opened[0], "mailto:?subject=Pullywink&body=This%20game%20is%20real%21%21%20https%3A%2F%2Fzavuz.example%2Fplay");
    EXPECT_EQ(Infos({"request success!"}), 1);
}

TEST_F(Sharing, AShareThatFailsLogsItsErrorText) {
    fb->Login();
    panel->Allow();
    RemoteSettings::Current().shareLink = "https://evil.test/phish";
    fb->ShareLink();
    EXPECT_EQ(clipboard->GetText(), "");
    EXPECT_EQ(Infos({"ShareLink Error: no share link"}), 1);
    fb->ShareCallback({true, ""}); // a cancelled share with no error text
    EXPECT_EQ(log.Count(zv::LogLevel::Info, {"ShareLink Error: "}), 2);
}

} // namespace
} // namespace rctest
