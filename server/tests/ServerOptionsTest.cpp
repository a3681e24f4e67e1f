/*
 * Feeds argument lists to ParseServerOptions and checks the OptionsParse it returns. That result
 * holds either options or an error text, so the tests look at options first and read the values
 * only once it is set.
 */
#include <gtest/gtest.h>

#include "ServerOptions.h"

namespace Zorvik::Server {
namespace {

TEST(ServerOptionsTest, ReadsEveryFlag) {
    // Mixes the two accepted spellings, "--port 0" as two arguments and "--seed=9" as one.
    const OptionsParse parsed = ParseServerOptions(
        {"--port", "0", "--seed=9", "--turn-time", "5", "--match-time", "60", "--bot-delay", "0.25",
         "--fill-with-bots", "3", "--admin-token", "secret-token", "--allow-debug-dice",
         "--registration-time", "10", "--max-sockets-per-user=2", "--socket-idle-time=1.5"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    const ServerOptions& o = *parsed.options;
    EXPECT_EQ(o.port, 0);
    EXPECT_EQ(o.seed, 9u);
    EXPECT_EQ(o.turnTimeSeconds, 5);
    EXPECT_EQ(o.matchTimeSeconds, 60);
    EXPECT_DOUBLE_EQ(o.botDelaySeconds, 0.25);
    EXPECT_EQ(o.fillWithBotsSeconds, 3.0);
    EXPECT_EQ(o.adminToken, "secret-token");
    EXPECT_TRUE(o.allowDebugDice);
    EXPECT_EQ(o.registrationSeconds, 10);
    EXPECT_EQ(o.maxSocketsPerUser, 2);
    // The flag is given in seconds and may have a fraction: 1.5 becomes 1500 ms.
    EXPECT_EQ(o.socketIdleTime, std::chrono::milliseconds(1500));
}

TEST(ServerOptionsTest, DefaultsKeepBotsAndDebugDiceOff) {
    const OptionsParse parsed = ParseServerOptions({});
    ASSERT_TRUE(parsed.options);
    EXPECT_EQ(parsed.options->port, 8080);
    // Unset is not the same as 0, which is a valid wait before bots fill a room.
    EXPECT_FALSE(parsed.options->fillWithBotsSeconds);
    EXPECT_FALSE(parsed.options->allowDebugDice);
    EXPECT_FALSE(parsed.options->seed);
}

TEST(ServerOptionsTest, RejectsBadValues) {
    // Covers values out of range (70000 is above the highest port, 65535), text that is no number,
    // a flag without its value and an unknown flag. "nan" needs its own check, since
    // floating-point parsers commonly accept it.
    const std::vector<std::vector<std::string>> cases = {
        {"--port", "70000"},        {"--port", "x"},       {"--port"},
        {"--turn-time", "0"},       {"--bot-delay", "-1"}, {"--fill-with-bots", "nan"},
        {"--admin-token", "short"}, {"--unknown"},         {"--seed", "-3"},
        {"--google-key", "weak"}};
    for (const auto& args : cases) {
        const OptionsParse parsed = ParseServerOptions(args);
        EXPECT_FALSE(parsed.options) << args[0];
        EXPECT_FALSE(parsed.error.empty()) << args[0];
    }
}

}  // namespace
}  // namespace Zorvik::Server
