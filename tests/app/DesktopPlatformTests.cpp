/*
 * Tests the desktop platform services together with the PlatformRecorder they share. Calls made on
 * a service end up as JSON records that TakeRecords drains, and commands travel the other way,
 * from Script to the handler registered under the service's name. The device tests also cover the
 * identifier kept in a file, using a temporary directory so that one DesktopDevice can write it
 * and the next can read it back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/DesktopDevice.h"
#include "platform/DesktopReachability.h"
#include "platform/Recorder.h"

namespace Zorvik::Platform {
namespace {

using nlohmann::json;

// Owns a fresh directory for one test and deletes it with all its contents on leaving scope, so
// files from one run cannot influence another.
class TempDir {
public:
    TempDir() {
        // mkdtemp overwrites the six X characters in place with a unique suffix, which is why the
        // pattern is a modifiable string and not a literal.
        std::string pattern = (std::filesystem::temp_directory_path() / "ludo-platform-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

TEST(PlatformRecorder, TakeRecordsHandsOverOnlyWhatIsNew) {
    PlatformRecorder recorder;
    // With nothing recorded the result is an empty array, not a null value, so callers can iterate
    // over it directly.
    EXPECT_EQ(recorder.TakeRecords(), json::array());
    recorder.Record({{"service", "share"}, {"call", "text"}, {"text", "hi"}});
    recorder.Record({{"service", "device"}, {"call", "vibrate"}});
    const json taken = recorder.TakeRecords();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0]["text"], "hi");
    EXPECT_EQ(taken[1]["call"], "vibrate");
    EXPECT_EQ(recorder.TakeRecords(), json::array());
}

TEST(PlatformRecorder, UnreadRecordsKeepOnlyTheNewest) {
    PlatformRecorder recorder;
    // Numbers the records from 0 and goes five past the limit. Records 0 to 4 are pushed out,
    // leaving 5 as the oldest and MaxRecords + 4 as the newest.
    for (std::size_t i = 0; i < PlatformRecorder::MaxRecords + 5; ++i)
        recorder.Record({{"service", "audio"}, {"call", "play"}, {"n", i}});
    const json taken = recorder.TakeRecords();
    ASSERT_EQ(taken.size(), PlatformRecorder::MaxRecords);
    EXPECT_EQ(taken.front()["n"], 5);
    EXPECT_EQ(taken.back()["n"], PlatformRecorder::MaxRecords + 4);
}

TEST(PlatformRecorder, ScriptReachesTheNamedServiceOnly) {
    PlatformRecorder recorder;
    json seenBySms;
    recorder.RegisterScript("sms", [&](const json& command) {
        seenBySms = command;
        return std::string{};
    });
    recorder.RegisterScript("ads", [](const json&) { return std::string("no fill"); });

    const json command{{"cmd", "script"}, {"service", "sms"}, {"code", "1234"}};
    // Script passes on the handler's return value: an empty string means the command was accepted,
    // and other text is the reason it was not.
    EXPECT_EQ(recorder.Script(command), "");
    EXPECT_EQ(seenBySms, command);
    EXPECT_EQ(recorder.Script({{"service", "ads"}}), "no fill");

    // An unknown service, an absent name, a name that is not a string and a command that is not an
    // object must each come back as an error text, not as an exception.
    for (const json& bad :
         {json{{"service", "nobody"}}, json{{"offline", true}}, json{{"service", 3}}, json(5)})
        EXPECT_FALSE(recorder.Script(bad).empty()) << bad;

    recorder.UnregisterScript("sms");
    EXPECT_FALSE(recorder.Script(command).empty());
}

TEST(PlatformRecorder, LaterRegistrationReplacesEarlier) {
    PlatformRecorder recorder;
    recorder.RegisterScript("x", [](const json&) { return std::string("first"); });
    recorder.RegisterScript("x", [](const json&) { return std::string("second"); });
    EXPECT_EQ(recorder.Script({{"service", "x"}}), "second");
}

TEST(DesktopDevice, IdIsCreatedPrivatelyOnceAndReused) {
    TempDir dir;
    PlatformRecorder recorder;
    // Each DesktopDevice here is a temporary, so the later instance can only return the same
    // identifier by reading the file the first one left.
    const std::string first = DesktopDevice(recorder, dir.Path(), true, {}).UniqueId();
    EXPECT_TRUE(IsUuid(first)) << first;
    // In the 8-4-4-4-12 text form the version digit follows 8 + 1 + 4 + 1 = 14 characters, so
    // index 14 holds '4' for a random UUID.
    EXPECT_EQ(first[14], '4');

    struct stat info {};
    ASSERT_EQ(::stat((dir.Path() / "device-id").c_str(), &info), 0);
    // The mask drops the file type bits from st_mode; 0600 leaves reading and writing to the owner
    // alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    EXPECT_EQ(DesktopDevice(recorder, dir.Path(), true, {}).UniqueId(), first);
    EXPECT_NE(NewUuid(), NewUuid());
}

TEST(DesktopDevice, DamagedIdFileIsReplaced) {
    TempDir dir;
    std::ofstream(dir.Path() / "device-id") << "garbage";
    PlatformRecorder recorder;
    const std::string id = DesktopDevice(recorder, dir.Path(), true, {}).UniqueId();
    EXPECT_TRUE(IsUuid(id));
    // Asking a second instance shows that the replacement was written to disk and not merely kept
    // in memory.
    EXPECT_EQ(DesktopDevice(recorder, dir.Path(), true, {}).UniqueId(), id);
}

TEST(DesktopDevice, UnwritableDirectoryStillGivesAStableIdForTheRun) {
    PlatformRecorder recorder;
    // When the identifier cannot be stored, the object itself has to remember it; generating one
    // per call would fail the second comparison.
    DesktopDevice device(recorder, "/nonexistent/ludo", true, {});
    const std::string id = device.UniqueId();
    EXPECT_TRUE(IsUuid(id));
    EXPECT_EQ(device.UniqueId(), id);
}

TEST(DesktopDevice, CallsAreRecordedAndQuitReachesTheGame) {
    PlatformRecorder recorder;
    int quits = 0;
    // Quit must do two things, run this callback and leave a record. The expected array also fixes
    // the order of the records as the order of the calls.
    DesktopDevice device(recorder, "/nonexistent", true, [&] { ++quits; });
    device.Vibrate();
    device.OpenUrl("https://127.0.0.1/pay?order=1");
    device.Quit();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(recorder.TakeRecords(), json::parse(R"([{"service":"device","call":"vibrate"},
                              {"service":"device","call":"open_url","url":"https://127.0.0.1/pay?order=1"},
                              {"service":"device","call":"quit"}])"));
    EXPECT_FALSE(device.AppVersion().empty());
}

TEST(DesktopDevice, OnlyWebAddressesMayLeaveTheGame) {
    // The scheme is matched without regard to case and must be http or https, something must
    // follow the "//", and blanks or line breaks rule the address out.
    const std::pair<const char*, bool> cases[] = {
        {"http://127.0.0.1/", true},
        {"HTTPS://example.org/x?y=1", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-oProxyCommand=x", false},
        {"https://a b", false},
        {"https://a\nb", false},
        {"", false},
    };
    for (const auto& [url, allowed] : cases) EXPECT_EQ(IsWebUrl(url), allowed) << url;
}

TEST(DesktopReachability, ScriptForcesOfflineAndRecordsChanges) {
    PlatformRecorder recorder;
    DesktopReachability reachability(recorder, false);
    std::vector<bool> seen;
    reachability.OnChanged.Add([&](bool reachable) { seen.push_back(reachable); });
    EXPECT_TRUE(reachability.IsReachable());

    EXPECT_EQ(recorder.Script({{"service", "reachability"}, {"offline", true}}), "");
    EXPECT_FALSE(reachability.IsReachable());
    // Repeating the current state is accepted but is not a change, so three accepted commands
    // produce two notifications and two records.
    EXPECT_EQ(recorder.Script({{"service", "reachability"}, {"offline", true}}), "");
    EXPECT_EQ(recorder.Script({{"service", "reachability"}, {"offline", false}}), "");
    EXPECT_TRUE(reachability.IsReachable());

    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_EQ(recorder.TakeRecords(),
              json::parse(R"([{"service":"reachability","call":"changed","reachable":false},
                              {"service":"reachability","call":"changed","reachable":true}])"));
    // The "offline" value has to be a boolean; a string or a missing key gives an error text.
    EXPECT_FALSE(recorder.Script({{"service", "reachability"}, {"offline", "yes"}}).empty());
    EXPECT_FALSE(recorder.Script({{"service", "reachability"}}).empty());
}

TEST(DesktopReachability, SettingStartsOfflineAndScriptEndsWithTheService) {
    // The recorder outlives the inner block. Once the service is destroyed its script is gone, so
    // the last command finds no handler and returns an error instead of reaching a dead object.
    PlatformRecorder recorder;
    {
        DesktopReachability reachability(recorder, true);
        EXPECT_FALSE(reachability.IsReachable());
    }
    EXPECT_FALSE(recorder.Script({{"service", "reachability"}, {"offline", false}}).empty());
}

}  // namespace
}  // namespace Zorvik::Platform
