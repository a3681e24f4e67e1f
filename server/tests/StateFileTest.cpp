#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/Harness.h"

namespace Zorvik::Server::Testing {
namespace {

class StateFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("ludo-state-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    ServerOptions Options() const {
        ServerOptions options = TestOptions();
        options.stateFile = (dir_ / "state.json").string();
        return options;
    }

    std::filesystem::path dir_;
};

TEST_F(StateFileTest, ARestartedServerKnowsItsPlayersTokensAndBalances) {
    std::string token, userId;
    {
        CoreHarness first(Options());
        std::string error;
        ASSERT_TRUE(first.server.LoadState(error)) << error;
        token = first.GuestLogin("device-1");
        userId = first.UserId(token);
        first.server.SaveState();
    }
    struct stat info {};
    ASSERT_EQ(::stat((dir_ / "state.json").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the file holds sign-in tokens";

    CoreHarness second(Options());
    std::string error;
    ASSERT_TRUE(second.server.LoadState(error)) << error;
    const nlohmann::json details = second.Call("user/details", {}, token);
    ASSERT_EQ(details["responseCode"], 100001) << details.dump();
    EXPECT_EQ(details["data"]["user_id"], userId);
    EXPECT_DOUBLE_EQ(details["data"]["cash_bonus"].get<double>(), ServerState::kSignupBonus);
    EXPECT_TRUE(second.OpenSocket(token).has_value());
    // The same device signs in to the same account, and new accounts do not reuse its id.
    EXPECT_EQ(second.UserId(second.GuestLogin("device-1")), userId);
    EXPECT_NE(second.UserId(second.GuestLogin("device-2")), userId);
}

TEST_F(StateFileTest, ADamagedFileIsRefusedAndAMissingOneIsAFreshStart) {
    CoreHarness fresh(Options());
    std::string error;
    EXPECT_TRUE(fresh.server.LoadState(error)) << error;

    for (const char* text : {"{not json", R"({"users": {"next_id": 5}})", R"([1, 2])"}) {
        std::ofstream(dir_ / "state.json") << text;
        CoreHarness damaged(Options());
        error.clear();
        EXPECT_FALSE(damaged.server.LoadState(error)) << text;
        EXPECT_NE(error.find("is damaged"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace Zorvik::Server::Testing
