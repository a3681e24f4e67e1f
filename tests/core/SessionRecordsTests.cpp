/*
 * Checks how server replies in JSON become the records a session keeps, and what those records
 * hold before any reply arrives. ParseRecord starts from text and DecodeRecord from a JSON value;
 * both give an empty result when the record as a whole is refused. Most tests separate that
 * refusal from the milder outcome, in which a single unusable member keeps its default and the
 * others are still read. The last two tests cover the starting values of the session objects and
 * the table of stored preference keys.
 */
#include <gtest/gtest.h>

#include <set>

#include "account/SignInForm.h"
#include "core/JsonFields.h"
#include "core/LoginData.h"
#include "core/PlayerPrefsConstants.h"
#include "core/PlayerSettings.h"
#include "core/ReferAndEarnData.h"
#include "core/Session.h"
#include "core/UserDetails.h"
#include "gameplay/MatchState.h"
#include "wallet/WalletData.h"

namespace Zorvik::Core {
namespace {

using nlohmann::json;

// The money members arrive as whole numbers or fractions, and both must read into doubles: 20
// becomes 20.0. In the other direction, kill_count arrives as 9.0 and is accepted as the integer 9
// because it has no fractional part.
TEST(SessionRecordsTest, UserDetailsReadEveryMemberWithMoneyAsDoubles) {
    const auto details = ParseRecord<UserDetails>(R"({
        "user_id": "u-17", "user_name": "Asha", "profile_picture": "http://127.0.0.1:8080/p/17.png",
        "phone": "9876543210", "language": "hindi", "amount_added": 20, "cash_bonus": 0.5,
        "total_winnings": 10.25, "total_match_played": 12, "game_win_count": 5, "kill_count": 9.0,
        "referral_code": "ASHA17", "has_username_changed": 1, "enable_notification": 1,
        "region": "Goa", "is_state_blocked": 0
    })");
    ASSERT_TRUE(details);
    EXPECT_EQ(details->user_id, "u-17");
    EXPECT_EQ(details->user_name, "Asha");
    EXPECT_EQ(details->profile_picture, "http://127.0.0.1:8080/p/17.png");
    EXPECT_EQ(details->phone, "9876543210");
    EXPECT_EQ(details->language, "hindi");
    EXPECT_DOUBLE_EQ(details->amount_added, 20.0);
    EXPECT_DOUBLE_EQ(details->cash_bonus, 0.5);
    EXPECT_DOUBLE_EQ(details->total_winnings, 10.25);
    EXPECT_EQ(details->total_match_played, 12);
    EXPECT_EQ(details->game_win_count, 5);
    EXPECT_EQ(details->kill_count, 9);
    EXPECT_EQ(details->referral_code, "ASHA17");
    EXPECT_EQ(details->has_username_changed, 1);
    EXPECT_EQ(details->enable_notification, 1);
    EXPECT_EQ(details->region, "Goa");
    EXPECT_EQ(details->is_state_blocked, 0);
}

// Null is handled like an absent member, so text stays empty and numbers stay 0. This holds even
// for the login's access_token, although a token of the wrong kind makes the whole login fail in
// the next test.
TEST(SessionRecordsTest, NullsAndMissingMembersKeepTheDefaultsAndUnknownOnesAreIgnored) {
    const auto details = ParseRecord<UserDetails>(
        R"({"user_id": "u-1", "profile_picture": null, "amount_added": null, "kill_count": null,
            "wallet": {"x": 1}, "extra": [1, 2]})");
    ASSERT_TRUE(details);
    EXPECT_EQ(details->user_id, "u-1");
    EXPECT_EQ(details->profile_picture, "");
    EXPECT_EQ(details->amount_added, 0.0);
    EXPECT_EQ(details->kill_count, 0);
    EXPECT_EQ(details->region, "");

    const auto login = ParseRecord<LoginData>(R"({"user_id": "u-1", "access_token": null})");
    ASSERT_TRUE(login);
    EXPECT_EQ(login->access_token, "");
    EXPECT_FALSE(login->is_new_user);

    const auto empty = ParseRecord<ReferAndEarnData>("{}");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->referred_friends.empty());
}

// For user details, one unusable member must not cost the user the rest of the profile.
TEST(SessionRecordsTest, AMemberOfTheWrongKindKeepsItsDefaultAndTheRestIsRead) {
    // Numbers in quotes are not converted, and 2.5 is not rounded to an integer. 2147483648 and
    // -2147483649 each lie one step outside the int range and must not wrap round.
    const std::vector<std::string> members = {
        R"("total_match_played": "5")",
        R"("kill_count": 2.5)",
        R"("kill_count": 1e30)",
        R"("kill_count": 2147483648)",
        R"("is_state_blocked": -2147483649)",
        R"("user_id": 17)",
        R"("amount_added": "20.0")",
        R"("amount_added": {"value": 20})",
    };
    // Just one of the checked members is present in each round, so the same list of defaults
    // serves for all of them; the two texts before it show that reading went on.
    for (const std::string& member : members) {
        const auto details =
            ParseRecord<UserDetails>(R"({"user_name": "Asha", "region": "Goa", )" + member + "}");
        ASSERT_TRUE(details) << member;
        EXPECT_EQ(details->user_name, "Asha") << member;
        EXPECT_EQ(details->region, "Goa") << member;
        EXPECT_EQ(details->user_id, "") << member;
        EXPECT_EQ(details->total_match_played, 0) << member;
        EXPECT_EQ(details->kill_count, 0) << member;
        EXPECT_EQ(details->is_state_blocked, 0) << member;
        EXPECT_EQ(details->amount_added, 0.0) << member;
    }
    // The record itself must be an object. An array around one, a bare text and input that is not
    // JSON are refused, with a reason placed in the optional error argument.
    for (const std::string text : {R"([{"user_id": "u-1"}])", R"("u-1")", "not json"}) {
        std::string error;
        EXPECT_FALSE(ParseRecord<UserDetails>(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    // A login cannot go on without its account and token.
    std::string error;
    EXPECT_FALSE(ParseRecord<LoginData>(R"({"user_id": 17, "access_token": "tok"})", &error));
    EXPECT_EQ(error, "member \"user_id\" is not a text");
    EXPECT_FALSE(ParseRecord<LoginData>(R"({"user_id": "u-1", "access_token": ["tok"]})"));
}

// The flag may come as a JSON bool or as 1 or 0. It is spliced in without quotes, so c.flag has to
// be a complete JSON token.
TEST(SessionRecordsTest, LoginDataTakesTheNewUserFlagAsBoolOrNumber) {
    struct Case {
        const char* flag;
        bool isNew;
    };
    for (const Case& c : {Case{"true", true}, Case{"false", false}, Case{"1", true}, Case{"0", false}}) {
        const auto login = ParseRecord<LoginData>(
            std::string(R"({"user_id": "u-9", "user_name": "Ravi", "access_token": "tok", "is_new_user": )") +
            c.flag + "}");
        ASSERT_TRUE(login) << c.flag;
        EXPECT_EQ(login->user_id, "u-9");
        EXPECT_EQ(login->user_name, "Ravi");
        EXPECT_EQ(login->access_token, "tok");
        EXPECT_EQ(login->is_new_user, c.isNew) << c.flag;
    }
    // A flag of another kind counts as false and does not refuse the login, unlike a user_id or
    // access_token of the wrong kind.
    const auto unreadFlag = ParseRecord<LoginData>(R"({"user_id": "u-9", "is_new_user": "yes"})");
    ASSERT_TRUE(unreadFlag);
    EXPECT_FALSE(unreadFlag->is_new_user);

    // DecodeRecord takes JSON that is already parsed, for data that does not arrive as text of its
    // own. The two-argument constructor builds the same record without any JSON.
    const auto verified = DecodeRecord<VerifyOtpData>(json{{"user_id", "u-2"}, {"access_token", "t2"}});
    ASSERT_TRUE(verified);
    EXPECT_EQ(verified->access_token, "t2");
    const VerifyOtpData restored("u-3", "t3");
    EXPECT_EQ(restored.user_id, "u-3");
    EXPECT_EQ(restored.access_token, "t3");
}

// 18446744073709551615 is 2^64 - 1, which a double cannot hold exactly, so the amount must be read
// as an unsigned integer throughout. A null among the friends becomes an empty name and keeps its
// place, so the list still has three entries.
TEST(SessionRecordsTest, ReferAndEarnDataReadsTheWholeUnsignedRangeAndListsWithNulls) {
    const auto data = ParseRecord<ReferAndEarnData>(R"({
        "invited_user_count": 3, "referral_amount": 18446744073709551615, "referral_code": "R1",
        "referral_percentage": 10, "referred_friends": ["Asha", null, "Ravi"]
    })");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->invited_user_count, 3);
    EXPECT_EQ(data->referral_amount, 18446744073709551615ull);
    EXPECT_EQ(data->referral_percentage, 10);
    EXPECT_EQ(data->referred_friends, (std::vector<std::string>{"Asha", "", "Ravi"}));
    // Out of range or of another kind: the member keeps its default and the code still counts.
    for (const std::string member :
         {R"("referral_amount": -1)", R"("referral_amount": 1.8446744073709552e19)",
          R"("referred_friends": "Asha")", R"("referred_friends": ["Asha", 7])"}) {
        // 1.8446744073709552e19 is 2^64, one past the largest amount, and -1 must not wrap to a
        // huge one. A single number among the friends discards the whole list, not just that
        // element.
        const auto read = ParseRecord<ReferAndEarnData>(R"({"referral_code": "R2", )" + member + "}");
        ASSERT_TRUE(read) << member;
        EXPECT_EQ(read->referral_code, "R2") << member;
        EXPECT_EQ(read->referral_amount, 0u) << member;
        EXPECT_TRUE(read->referred_friends.empty()) << member;
    }
}

// The null bonus counts as 0, so the total is 10.5 + 20 + 0 = 30.5. The second wallet gives 1.25 +
// 2.5 + 0.25 = 4.0.
TEST(SessionRecordsTest, TheWalletTotalIsWinningsPlusAddedPlusBonus) {
    const auto wallet = ParseRecord<Wallet::WalletBalance>(
        R"({"total_winnings": 10.5, "amount_added": 20, "cash_bonus": null})");
    ASSERT_TRUE(wallet);
    EXPECT_DOUBLE_EQ(wallet->GetAmount(), 30.5);
    EXPECT_DOUBLE_EQ((Wallet::WalletBalance{1.25, 2.5, 0.25}).GetAmount(), 4.0);
}

// Pins the defaults that hold before anything is loaded or received. loginData starts as a null
// pointer, so code that runs before a login cannot take it for granted.
TEST(SessionRecordsTest, ANewSessionStartsWithTheSwitchesOnAndNothingElseSet) {
    const PlayerSettings settings;
    EXPECT_TRUE(settings.isMusicOn && settings.isSfxOn && settings.isVibrationOn);
    EXPECT_EQ(settings.selectedLanguage, Language::None);
    const GamePlay::MatchState match;
    EXPECT_TRUE(Wallet::WalletData{}.isUpiMode);
    EXPECT_FALSE(Session{}.isLoggedIn || match.hasJoinedTournament || match.isRoomRejoin);
    EXPECT_EQ(Session{}.loginData, nullptr);
    EXPECT_EQ(Session{}.playerDetail.user_id, "");
    EXPECT_EQ(match.currentGameState, GameStatus::MatchMaking);
    EXPECT_EQ(Account::SignInForm{}.otpState, OTPState::PhoneLogin);
    EXPECT_TRUE(match.playerColorDictionary.empty());
}

TEST(SessionRecordsTest, EveryStoredKeyIsListedOnceAndOnlyThreeArePlain) {
    std::set<std::string_view> names;
    std::set<std::string_view> plain;
    for (const auto& key : PlayerPrefsConstants::StoredKeys) {
        // insert reports false for a name already in the set, so a key listed twice fails here
        // with its name.
        EXPECT_TRUE(names.insert(key.name).second) << key.name;
        if (key.store == StoredIn::Plain) plain.insert(key.name);
    }
    // The plain set is compared as a whole: storing a further key unenciphered, or enciphering one
    // of these three, has to be a deliberate change made here too.
    EXPECT_EQ(plain, (std::set<std::string_view>{"apple_id", "sound", "music"}));
    for (const std::string_view name :
         {PlayerPrefsConstants::IS_USING_CUSTOM_PROFILE_PIC, PlayerPrefsConstants::APPLE_USER_ID,
          PlayerPrefsConstants::PLAYER_EMAIL, PlayerPrefsConstants::IS_LOGGEDIN})
        EXPECT_NE(PlayerPrefsConstants::Find(name), nullptr) << name;
    // Find gives a pointer into the key table, or null for an unknown name. A listed key may have
    // no default at all, which is nullopt and differs from a default of 0.
    EXPECT_EQ(PlayerPrefsConstants::Find("language")->defaultValue, 1);
    EXPECT_EQ(PlayerPrefsConstants::Find("privacyAndTermsScreen")->defaultValue, std::nullopt);
    EXPECT_EQ(PlayerPrefsConstants::Find("nothing"), nullptr);
}

}  // namespace
}  // namespace Zorvik::Core
