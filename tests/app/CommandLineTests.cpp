/*
 * Checks how ParseCommandLine turns an argument list and an environment lookup into a variant
 * holding either CommandLineOptions or a CommandLineError. The parsing tests go through Parse,
 * which supplies a map in place of the process environment, so the results do not depend on the
 * variables of the machine running them. Taking the expected alternative with std::get is a check
 * in itself, since it throws when the variant holds the other one.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace Zorvik::App {
namespace {

// The returned lambda owns its map, so the lookup stays valid after this call ends. A missing name
// gives nullopt, while a name mapped to "" gives an empty string.
EnvironmentLookup FakeEnvironment(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const char* name) -> std::optional<std::string> {
        const auto found = values.find(name);
        if (found == values.end()) return std::nullopt;
        return found->second;
    };
}

// A map passed by a test replaces the default one and is not merged with it, so a test that still
// needs HOME has to list it again.
std::variant<CommandLineOptions, CommandLineError> Parse(std::vector<std::string_view> args,
                                                         std::map<std::string, std::string> environment = {
                                                             {"HOME", "/home/p"}}) {
    return ParseCommandLine(args, FakeEnvironment(std::move(environment)));
}

TEST(CommandLine, DefaultsComeFromTheEnvironment) {
    const auto options =
        std::get<CommandLineOptions>(Parse({}, {{"HOME", "/home/p"}, {"LUDO_ASSETS", "/a"}}));
    EXPECT_FALSE(options.headless);
    EXPECT_FALSE(options.automation);
    EXPECT_EQ(options.dataDir, "/home/p/.local/share/ludo");
    EXPECT_EQ(options.assetsDir, "/a");
    EXPECT_EQ(options.language, "");
    EXPECT_TRUE(options.serverUrl.empty());
}

TEST(CommandLine, AssetsFallBackToTheSourceTree) {
    const auto options = std::get<CommandLineOptions>(Parse({}));
    EXPECT_EQ(options.assetsDir, LUDO_SOURCE_ASSETS);
}

TEST(CommandLine, AssetsComeFromTheEnvironmentWhenSet) {
    EXPECT_EQ(AssetsFolder(FakeEnvironment({{"LUDO_ASSETS", "/opt/ludo/assets"}})), "/opt/ludo/assets");
    // An empty variable counts as unset and leads to the same fallback as a missing one.
    EXPECT_EQ(AssetsFolder(FakeEnvironment({{"LUDO_ASSETS", ""}})), LUDO_SOURCE_ASSETS);
    EXPECT_EQ(AssetsFolder(FakeEnvironment({})), LUDO_SOURCE_ASSETS);
}

TEST(CommandLine, EveryFlagInBothForms) {
    const auto spaced = std::get<CommandLineOptions>(
        Parse({"--headless", "--automation", "--server", "http://127.0.0.1:8080/api/", "--socket",
               "ws://127.0.0.1:8080/ws", "--data-dir", "/tmp/d", "--language", "hindi", "--settings",
               "s.json", "--assets", "/x"}));
    const auto joined = std::get<CommandLineOptions>(
        Parse({"--headless", "--automation", "--server=http://127.0.0.1:8080/api/",
               "--socket=ws://127.0.0.1:8080/ws", "--data-dir=/tmp/d", "--language=hindi",
               "--settings=s.json", "--assets=/x"}));
    // One set of expectations covers both spellings, so a value after a space and a value after
    // "=" cannot drift apart.
    for (const CommandLineOptions& options : {spaced, joined}) {
        EXPECT_TRUE(options.headless);
        EXPECT_TRUE(options.automation);
        EXPECT_EQ(options.serverUrl, "http://127.0.0.1:8080/api/");
        EXPECT_EQ(options.socketUrl, "ws://127.0.0.1:8080/ws");
        EXPECT_EQ(options.dataDir, "/tmp/d");
        EXPECT_EQ(options.language, "hindi");
        EXPECT_EQ(options.settingsFile, "s.json");
        EXPECT_EQ(options.assetsDir, "/x");
    }
}

TEST(CommandLine, HelpIsAFlagNotAnError) {
    EXPECT_TRUE(std::get<CommandLineOptions>(Parse({"--help"})).help);
    EXPECT_FALSE(Usage().empty());
}

TEST(CommandLine, RejectsBadArguments) {
    // In order: an unknown flag, a bare word, a missing value, an address without a scheme, wrong
    // schemes for server and socket, an unsupported language, an empty value, another missing
    // value, and a value given to a plain switch.
    const std::vector<std::vector<std::string_view>> cases{
        {"--fast"},
        {"headless"},
        {"--server"},
        {"--server", "127.0.0.1"},
        {"--server=ftp://127.0.0.1"},
        {"--socket", "http://127.0.0.1/ws"},
        {"--language", "french"},
        {"--language="},
        {"--data-dir"},
        {"--headless=yes"},
    };
    for (const auto& args : cases) {
        const auto result = Parse(args);
        // The assertion has to come before std::get, which would throw if the arguments were
        // accepted. Printing args.front() names the failing case, so no case may be an empty list.
        ASSERT_TRUE(std::holds_alternative<CommandLineError>(result)) << args.front();
        EXPECT_FALSE(std::get<CommandLineError>(result).message.empty());
    }
}

}  // namespace
}  // namespace Zorvik::App
