#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/Application.h"

namespace Zorvik::App {
namespace {

class ApplicationTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "ludo-app-XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data());
        options_.headless = true;
        options_.dataDir = dir_ / "deep" / "data";
        options_.assetsDir = Engine::Resources::RootFromEnvironment(LUDO_SOURCE_ASSETS);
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

}  // namespace
}  // namespace Zorvik::App
