#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/Application.h"
#include "app/AutomationDriver.h"
#include "app/CommandLine.h"
#include "core/PlayerPrefsConstants.h"
#include "core/SecuredPlayerPrefs.h"
#include "support/ScriptedHttpServer.h"

namespace Zorvik::App {
namespace {

class ApplicationTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "ludo-app-XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data());
        options_.headless = true;
        options_.dataDir = dir_ / "deep" / "data";
        options_.assetsDir = App::AssetsFolder(App::ProcessEnvironment);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
    CommandLineOptions options_;
};

TEST_F(ApplicationTest, StartsHeadlessWithInitLoadedAndAPrivateDataDir) {
    std::string firstId;
    {
        Application app(options_);
        EXPECT_TRUE(app.Headless());
        EXPECT_NE(app.GetEngine().Scenes().FindByPath("Init/LoadingScreen/SplashScreen/Title"), nullptr);
        EXPECT_TRUE(app.Reachability().IsReachable());
        for (const auto& created : {dir_ / "deep", dir_ / "deep" / "data"}) {
            struct stat info {};
            ASSERT_EQ(::stat(created.c_str(), &info), 0) << created;
            EXPECT_EQ(info.st_mode & 0777, 0700u) << created;
        }
        firstId = app.Device().UniqueId();
    }
    EXPECT_EQ(Application(options_).Device().UniqueId(), firstId);
}

TEST_F(ApplicationTest, SettingsFileCanForceOffline) {
    options_.settingsFile = dir_ / "settings.json";
    std::ofstream(options_.settingsFile) << R"({"offline": true})";
    EXPECT_FALSE(Application(options_).Reachability().IsReachable());
    std::ofstream(options_.settingsFile) << R"({"offline": "maybe"})";
    EXPECT_TRUE(Application(options_).Reachability().IsReachable());
}

TEST_F(ApplicationTest, ALoginPageStartAsksTheServerAtOnceAndTakesATapAsSoonAsItsAnswerIsIn) {
    // A player who accepted the terms and chose a language; the server answers the configuration check.
    Testing::ScriptedHttpServer server;
    server.SetDefaultReply({200, R"({"responseCode":100001,"responseMessage":"","data":{}})"});
    options_.serverUrl = server.BaseUrl();
    Application app(options_);
    Core::SecuredPlayerPrefs::SetInt(Core::PlayerPrefsConstants::PRIVACY_AND_TERMS_SCREEN, 1);
    Core::SecuredPlayerPrefs::SetInt(Core::PlayerPrefsConstants::LANGUAGE, 0);
    AutomationDriver driver(app.GetEngine(), app.GetBackend(), app.Recorder(), &app.Preferences(),
                            app.Hooks());
    const auto shown = [&] {
        const auto tree = driver.Handle(R"({"cmd":"tree"})");
        for (const auto& object : tree["objects"])
            if (object["path"] == "MainMenu/LoginPage/GuestLoginButton") return true;
        return false;
    };

    int frame = 0, askedAt = 0, shownAt = 0, tappedAt = 0;
    while (tappedAt == 0 && frame < 30) {
        ASSERT_TRUE(driver.Handle(R"({"cmd":"step","frames":1})")["ok"]);
        ++frame;
        // Frames 1/60 s apart in real time, as the game runs them: what went out on loopback in one frame
        // has its answer in by the next.
        std::this_thread::sleep_for(std::chrono::milliseconds(17));
        if (askedAt == 0 && server.RequestCount() > 0) askedAt = frame;
        if (shownAt == 0 && shown()) shownAt = frame;
        if (driver.Handle(R"({"cmd":"tap","path":"MainMenu/LoginPage/GuestLoginButton"})")["ok"])
            tappedAt = frame;
    }
    ASSERT_NE(tappedAt, 0);
    // The main menu loads in the first frame and its check is on the wire as soon as the HTTP client
    // has connected; the page then opens with the answer and nothing covers it: the page takes a tap
    // within three frames of the first.
    EXPECT_LE(askedAt, 3);
    EXPECT_LE(tappedAt, askedAt + 1);
    EXPECT_LE(tappedAt, 3);
    EXPECT_EQ(shownAt, tappedAt);
}

}  // namespace
}  // namespace Zorvik::App
