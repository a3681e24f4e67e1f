#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/StandinAnalytics.h"
#include "platform/StandinShare.h"

namespace Zorvik::Platform {
namespace {

// Gives a test its own directory, named after the process id so that test processes running at the
// same time do not share a file. The directory is removed with the fixture, so the next test in
// the same process starts without the earlier lines.
class AnalyticsFileTest : public testing::Test {
protected:
    AnalyticsFileTest()
        : dir_(std::filesystem::temp_directory_path() / ("analytics-test-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_);
    }
    ~AnalyticsFileTest() override { std::filesystem::remove_all(dir_); }

    std::vector<std::string> Lines() const {
        std::ifstream in(dir_ / "analytics.jsonl");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    std::filesystem::path dir_;
};

TEST_F(AnalyticsFileTest, EachEventIsOneJsonLineKeptInOrderAcrossRuns) {
    {
        // The inner block ends this service before the next one opens the same path. Three lines
        // at the end therefore show that a new run appends instead of truncating.
        StandinAnalyticsService service(dir_ / "analytics.jsonl", "id");
        service.LogEvent("game_open", {{"user_type", "True"}, {"load_time", "1.5"}, {"wifi", "Yes"}});
        service.LogEvent("device_info", {});
    }
    StandinAnalyticsService nextRun(dir_ / "analytics.jsonl", "id");
    nextRun.LogEvent("game_open", {{"user_type", "False"}});

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
              R"({"name":"game_open","params":{"user_type":"True","load_time":"1.5","wifi":"Yes"}})");
    EXPECT_EQ(lines[1], R"({"name":"device_info","params":{}})");
    EXPECT_EQ(nlohmann::json::parse(lines[2])["params"]["user_type"], "False");
}

TEST_F(AnalyticsFileTest, TheDriverTakesTheEventsSinceItLastAskedAndBrokenTextStaysValidJson) {
    StandinAnalyticsService service(dir_ / "analytics.jsonl", "id");
    // The text ends in the first two bytes of a three-byte UTF-8 character, as a cut by bytes
    // would leave it. Only the readable start is compared below, since what replaces the broken
    // bytes is left open.
    service.LogEvent("vm_error", {{"log_message", "cut \xE0\xA4"}});
    service.LogEvent("second", {});
    const auto first = service.TakeEvents();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]["name"], "vm_error");
    EXPECT_TRUE(first[0]["params"]["log_message"].get<std::string>().starts_with("cut "));
    EXPECT_EQ(first[1]["name"], "second");
    // Taking events hands them over once, but the file keeps its lines, which the loop below still
    // reads.
    EXPECT_TRUE(service.TakeEvents().empty());
    // With exceptions turned off, parse returns a discarded value for bad JSON, so a failure can
    // print the offending line.
    for (const auto& line : Lines())
        EXPECT_FALSE(nlohmann::json::parse(line, nullptr, false).is_discarded()) << line;
}

TEST(ScreenRecorderStandinTest, RecordsTheStartAndTheUserButNotTheProjectKey) {
    PlatformRecorder recorder;
    StandinScreenRecorder screen(&recorder);
    screen.SetupAndStart("project-key-123");
    screen.SetUserIdentifier("instance-7");
    const auto records = recorder.TakeRecords();
    ASSERT_EQ(records.size(), 2u);
    // Searches the whole dumped record, so the key is found whichever field it might end up in.
    EXPECT_EQ(records[0].dump().find("project-key-123"), std::string::npos);
    EXPECT_EQ(records[1]["userId"], "instance-7");
}

TEST(ShareStandinTest, RecordsTheShareAndAnswersWithTheScriptedResultOnceDelivered) {
    PlatformRecorder recorder;
    StandinShareSheet sheet(&recorder);
    std::vector<std::pair<ShareResult, std::string>> answers;
    const auto done = [&](ShareResult result, const std::string& app) { answers.emplace_back(result, app); };

    // Nothing is scripted yet, so the sheet answers Shared with the requested target app.
    sheet.Show({"join me", "/tmp/Image.png", "com.whatsapp"}, done);
    EXPECT_TRUE(answers.empty()) << "the sheet answers once the player is done with it";
    sheet.Deliver();
    // Scripted before the second Show, this replaces both the result and the app; that share names
    // no target, yet its answer carries the scripted one.
    ASSERT_EQ(sheet.Script({{"result", "notShared"}, {"app", "com.example.chat"}}), "");
    sheet.Show({"join me", "", ""}, done);
    sheet.Deliver();
    EXPECT_NE(sheet.Script({{"result", "maybe"}}), "");

    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], std::make_pair(ShareResult::Shared, std::string("com.whatsapp")));
    EXPECT_EQ(answers[1], std::make_pair(ShareResult::NotShared, std::string("com.example.chat")));
    const auto records = recorder.TakeRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["text"], "join me");
    EXPECT_EQ(records[0]["imagePath"], "/tmp/Image.png");
    EXPECT_EQ(records[0]["targetApp"], "com.whatsapp");
    EXPECT_EQ(records[1]["result"], "NotShared");
}

TEST(ClipboardStandinTest, PrefersTheSystemClipboardAndKeepsTheTextWithoutOne) {
    PlatformRecorder recorder;
    StandinClipboard memoryOnly(&recorder);
    memoryOnly.SetText("link");
    EXPECT_EQ(memoryOnly.Text(), "link");

    std::string system;
    StandinClipboard desktop(&recorder, {[&]() -> std::optional<std::string> { return system; },
                                         [&](const std::string& text) {
                                             system = text;
                                             return true;
                                         }});
    desktop.SetText("other link");
    EXPECT_EQ(system, "other link");
    system = "copied elsewhere";
    EXPECT_EQ(desktop.Text(), "copied elsewhere");
    const auto records = recorder.TakeRecords();
    // Two calls to SetText give two records; the reads in between leave none.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["system"], false);
    EXPECT_EQ(records[1]["system"], true);
}

}  // namespace
}  // namespace Zorvik::Platform
