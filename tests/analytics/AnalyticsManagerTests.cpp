/*
 * Checks what an analytics event looks like when it reaches the services, and when it may be sent
 * at all. The event tests call the static CallEvent directly and read the recorders, with no
 * manager in the scene. The consent and screen recorder tests add a component and run frames,
 * because their work happens at start and afterwards. The consent tests also swap in a service of
 * their own for each case, so that its script and its records start empty.
 */
#include <gtest/gtest.h>

#include "AnalyticsFixture.h"
#include "analytics/SmartlookManager.h"
#include "core/PlayerPrefsConstants.h"

namespace Zorvik::Analytics::Testing {
namespace {

using Keys = std::vector<std::string>;

class CallEventTest : public AnalyticsFixture {
protected:
    CallEventTest() {
        // Stored up front so that events have a known session to carry; the test of the missing
        // session deletes it again.
        Core::SecuredPlayerPrefs::SetString(Core::PlayerPrefsConstants::SessionId, "session-1");
    }
};

// The less obvious rows guard against a detour through double. 9007199254740993 is 2^53 + 1, which
// a double cannot hold and would turn into ...992, and 0.1f widened to double would show extra
// digits instead of 0.1.
TEST_F(CallEventTest, EveryValueIsSentInItsDefaultTextForm) {
    const struct {
        AnalyticsValue value;
        const char* text;
    } cases[] = {
        {true, "True"},
        {false, "False"},
        {42, "42"},
        {-7, "-7"},
        {std::int64_t{9007199254740993}, "9007199254740993"},
        {1.5f, "1.5"},
        {0.1f, "0.1"},
        {3.0f, "3"},
        {2.25, "2.25"},
        {0.1, "0.1"},
        {std::string("Yes"), "Yes"},
        {std::string(), ""},
    };
    for (const auto& c : cases) {
        // Cleared so that index 0 is this case's event.
        eventLog_.sent.clear();
        AnalyticsManager::CallEvent("typed", {{"value", c.value}});
        ASSERT_EQ(eventLog_.sent.size(), 1u);
        EXPECT_EQ(eventLog_.Param(0, "value"), c.text) << c.text;
        // The AppsFlyer parameters must hold the same text as the event log, so both are compared
        // for each value.
        EXPECT_EQ(AnalyticsManager::AppsFlyerParameters().at("value"), c.text);
    }
}

// The properties keep the order they were given in, here b before a, followed by session_id and,
// once there is a login, user_id. An event that brings its own ids keeps them, and the session's
// values do not replace them.
TEST_F(CallEventTest, TheSessionAndOnceLoggedInTheUserFollowTheEventsOwnProperties) {
    AnalyticsManager::CallEvent("before_login", {{"b", 1}, {"a", 2}});
    LogIn("user-42");
    AnalyticsManager::CallEvent("after_login", {{"b", 1}, {"a", 2}});
    AnalyticsManager::CallEvent("own_ids",
                                {{"session_id", std::string("mine")}, {"user_id", std::string("other")}});

    ASSERT_EQ(eventLog_.Names(), (Keys{"before_login", "after_login", "own_ids"}));
    EXPECT_EQ(eventLog_.Keys(0), (Keys{"b", "a", "session_id"}));
    EXPECT_EQ(eventLog_.Param(0, "session_id"), "session-1");
    EXPECT_EQ(eventLog_.Keys(1), (Keys{"b", "a", "session_id", "user_id"}));
    EXPECT_EQ(eventLog_.Param(1, "user_id"), "user-42");
    EXPECT_EQ(eventLog_.Param(2, "session_id"), "mine");
    EXPECT_EQ(eventLog_.Param(2, "user_id"), "other");
}

TEST_F(CallEventTest, BothServicesGetEveryEventAndTheEngineServiceFlushesEachOne) {
    AnalyticsManager::CallEvent("one", {});
    AnalyticsManager::CallEvent("two", {});
    EXPECT_EQ(eventLog_.Names(), (Keys{"one", "two"}));
    EXPECT_EQ(engineService_.ReceivedNames(), (Keys{"one", "two"}));
    // Two events and two flushes: the engine service is flushed after each event, not once for a
    // batch.
    EXPECT_EQ(engineService_.Flushes(), 2);
    EXPECT_TRUE(Logged("Analytics Event Name two"));
    EXPECT_TRUE(Logged("Analytics Event Parameter two -> session_id : session-1"));
}

// Two kinds of protection are checked. Six properties, such as otp and upi_id, are dropped by
// their key, while free text stays with the sensitive part masked. The match is not on a mere part
// of the key, since is_otp_verified and phone_no_input_field_value must get through.
TEST_F(CallEventTest, NoSecretOrPhoneNumberReachesAnEvent) {
    LogIn("user-42");
    AnalyticsManager::CallEvent("leaky",
                                {{"access_token", std::string("tok-123")},
                                 {"otp", std::string("4821")},
                                 {"password", std::string("hunter2")},
                                 {"ifsc", std::string("HDFC0001234")},
                                 {"upi_id", std::string("player@bank")},
                                 {"phone_number", std::string("9876543210")},
                                 {"phone_no_input_field_value", std::string("1")},
                                 {"login_failure_status", std::string("no account for 9876543210")},
                                 {"log_message", std::string("GET /api/x?access_token=abc123 failed")},
                                 {"is_otp_verified", std::string("Yes")}});
    ASSERT_EQ(eventLog_.sent.size(), 1u);
    EXPECT_EQ(eventLog_.Keys(0), (Keys{"phone_no_input_field_value", "login_failure_status", "log_message",
                                       "is_otp_verified", "session_id", "user_id"}));
    // The ten digits become ten asterisks and the words around them stay readable.
    EXPECT_EQ(eventLog_.Param(0, "login_failure_status"), "no account for **********");
    EXPECT_EQ(eventLog_.Param(0, "log_message").find("abc123"), std::string::npos);
    // Event parameters are also written to the log, so the captured lines must be free of the same
    // values.
    for (const auto& line : lines_) {
        EXPECT_EQ(line.find("tok-123"), std::string::npos) << line;
        EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
        EXPECT_EQ(line.find("9876543210"), std::string::npos) << line;
    }
}

TEST_F(CallEventTest, AnEventBeforeAnySessionStillSendsAnEmptySession) {
    Core::SecuredPlayerPrefs::DeleteKey(Core::PlayerPrefsConstants::SessionId);
    // The event still goes out, with an empty session_id. Sending only reads the stored session,
    // as the HasKey check below confirms.
    AnalyticsManager::CallEvent("early", {});
    EXPECT_EQ(eventLog_.Param(0, "session_id"), "");
    EXPECT_FALSE(Core::SecuredPlayerPrefs::HasKey(Core::PlayerPrefsConstants::SessionId))
        << "sending must not store a session of its own";
}

class ConsentTest : public AnalyticsFixture {};

// The first law in the list decides: with "gdpr" before "pipl" no opt-in is required and the
// identifier is "gdpr", while "pipl" alone requires it. The refusal then stops the engine service,
// but the event log service goes on receiving.
TEST_F(ConsentTest, OnlyTheOptInLawRefusesConsentAndThenTheEngineServiceGetsNothing) {
    const struct {
        std::vector<std::string> laws;
        bool optInRequired;
    } cases[] = {{{}, false}, {{"gdpr", "pipl"}, false}, {{"pipl"}, true}};
    for (const auto& c : cases) {
        Platform::PlatformRecorder recorder;
        Platform::StandinAnalyticsEngineService service(&recorder);
        // Has to come before AddManager, since the manager talks to the current services when it
        // starts.
        AnalyticsManager::UseServices({&eventLog_, &service, &screenRecorder_, &reachability_, &session_});
        ASSERT_EQ(service.Script({{"laws", c.laws}}), "");
        AnalyticsManager* manager = AddManager();
        Frame();

        EXPECT_EQ(manager->isOptInConsentRequired, c.optInRequired);
        EXPECT_EQ(manager->consentIdentifier, c.laws.empty() ? "" : c.laws.front());
        EXPECT_EQ(service.OptedOut(), c.optInRequired);
        AnalyticsManager::CallEvent("after_consent", {});
        EXPECT_EQ(service.ReceivedNames().size(), c.optInRequired ? 0u : 1u);
        EXPECT_EQ(eventLog_.sent.back().name, "after_consent")
            << "the event log service is not under this consent";

        const auto records = recorder.TakeRecords();
        // Stops the test before the indexing below if fewer than two calls were recorded.
        ASSERT_GE(records.size(), 2u);
        EXPECT_EQ(records[0]["call"], "Initialize");
        EXPECT_EQ(records[0]["environment"], "production");
        EXPECT_EQ(records[1]["call"], "CheckForRequiredConsents");
        // Initialisation and the consent check make two records. A refusal adds a third, which
        // carries consent false.
        EXPECT_EQ(records.size(), c.optInRequired ? 3u : 2u);
        if (c.optInRequired) {
            EXPECT_EQ(records[2]["consent"], false);
        }
        // The manager is destroyed and the fixture's services are put back before the local
        // service and recorder go out of scope.
        Engine::Destroy(manager->gameObject());
        Frame();
        AnalyticsManager::UseServices(
            {&eventLog_, &engineService_, &screenRecorder_, &reachability_, &session_});
    }
}

TEST_F(ConsentTest, AFailedStartOrConsentCheckIsLoggedAndAsksNothingMore) {
    for (const char* step : {"initialize", "consent"}) {
        Platform::PlatformRecorder recorder;
        Platform::StandinAnalyticsEngineService service(&recorder);
        // The "pipl" law would require an opt-in if the check succeeded, so the false flag shows
        // that the failure ended the sequence early.
        ASSERT_EQ(service.Script({{"laws", {"pipl"}}, {"fail", step}}), "");
        AnalyticsManager::UseServices({&eventLog_, &service, &screenRecorder_, &reachability_, &session_});
        // Without this, the failure line of the first round would satisfy the check in the second.
        lines_.clear();
        AnalyticsManager* manager = AddManager();
        Frame();
        EXPECT_TRUE(Logged("Analytics consent check failed")) << step;
        EXPECT_FALSE(manager->isOptInConsentRequired) << step;
        EXPECT_FALSE(service.OptedOut()) << step;
        Engine::Destroy(manager->gameObject());
        Frame();
    }
    AnalyticsManager::UseServices({&eventLog_, &engineService_, &screenRecorder_, &reachability_, &session_});
}

class ScreenRecorderTest : public AnalyticsFixture {};

TEST_F(ScreenRecorderTest, TheAnalyticsIdReachesTheRecorderTenSecondsAfterStart) {
    AddManager();
    Frame();
    EXPECT_TRUE(Logged("Analytics Id: instance-7"));
    // With the frame above this is about 9.5 s after the start, just short of the delay; the next
    // second passes the ten-second mark. The margin of half a second on both sides keeps frame
    // rounding out of the result.
    RunFor(9.5);
    EXPECT_EQ(screenRecorder_.UserIdentifier(), "");
    RunFor(1);
    EXPECT_EQ(screenRecorder_.UserIdentifier(), "instance-7");
}

TEST_F(ScreenRecorderTest, TheStarterStartsRecordingAndNamesTheUserAtOnce) {
    {
        const Engine::BuildScope scope;
        // The key is set inside the build scope, and the braces end that scope before the first
        // frame.
        scene_->CreateRoot("Smartlook")->AddComponent<SmartlookManager>()->smartlookProjectKey = "key";
    }
    // A single frame must be enough here, in contrast to the ten seconds the AnalyticsManager
    // takes to name the user.
    Frame();
    EXPECT_TRUE(screenRecorder_.Started());
    EXPECT_EQ(screenRecorder_.UserIdentifier(), "instance-7");
    EXPECT_TRUE(Logged("Firebase init GAIA user id instance-7"));
}

}  // namespace
}  // namespace Zorvik::Analytics::Testing
