/*
 * Checks the text constants compiled into the program, as opposed to the texts in the language
 * files. A macro-built table pairs each listed English constant with its Hindi partner so that one
 * loop can check the scripts, and a second table pins exact English wording. The last test follows
 * Pick through the localizer's states: not created yet, English, Hindi and English again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "L10nFixture.h"
#include "l10n/LocalizationConstants.h"
#include "l10n/Localizer.h"

namespace Zorvik::Localization {
namespace {

using Testing::HasDevanagari;
using C = LocalizationConstants;
using Language = Localizer::SupportedLanguage;

struct Pair {
    const char* name;
    const char* english;
    const char* hindi;
};

// PAIR(EXIT) becomes Pair { "EXIT", C::EXIT_ENGLISH, C::EXIT_HINDI }. The name serves as the
// failure message, and a constant without its partner stops the build instead of failing at run
// time.
#define PAIR(name) \
    Pair { #name, C::name##_ENGLISH, C::name##_HINDI }
const std::vector<Pair> AllPairs = {
    PAIR(YOU_LOST),
    PAIR(YOU_WON),
    PAIR(PLAYER4_3WINNER),
    PAIR(PLAYER2_1WINNER),
    PAIR(PLAYERS_JOINED),
    PAIR(JOINED),
    PAIR(LINKED),
    PAIR(LINK),
    PAIR(VERIFIED),
    PAIR(VERIFY_NOW),
    PAIR(ADD),
    PAIR(OTP_EMPTY_ERROR),
    PAIR(OTP_4_ERROR),
    PAIR(OTP_6_ERROR),
    PAIR(ON),
    PAIR(OFF),
    PAIR(ENTER_OTP_MOBILE),
    PAIR(ENTER_OTP_EMAIL),
    PAIR(FIRST_MOVER),
    PAIR(SECOND_MOVER),
    PAIR(THIRD_MOVER),
    PAIR(FOURTH_MOVER),
    PAIR(ERROR),
    PAIR(NO_INTERNET),
    PAIR(INVALID_ROOM),
    PAIR(LOADING),
    PAIR(OKAY),
    PAIR(SORRY),
    PAIR(LOGIN_RESTRICTION),
    PAIR(EXIT),
    PAIR(BANNED),
    PAIR(BANNED_MESSAGE),
    PAIR(MY_PROFILE),
    PAIR(PLAYERS_PROFILE),
    PAIR(PHONE),
    PAIR(EMAIL),
    PAIR(PROCESSING),
    PAIR(PLAYERS_PLAYING),
    PAIR(CANCEL),
    PAIR(IN),
    PAIR(SEC),
    PAIR(TRANSACTION_ID),
    PAIR(SUCCESSFUL),
    PAIR(FAILED),
    PAIR(PAYMENT_METHOD),
    PAIR(RANK),
    PAIR(DEBIT_BONUS),
    PAIR(CREDIT_BONUS),
    PAIR(DEBIT_WINNING),
    PAIR(CREDIT_WINNING),
    PAIR(DEBIT_ADDED_AMOUNT),
    PAIR(CREDIT_ADDED_AMOUNT),
    PAIR(TOURNAMENT_ID),
    PAIR(CALCULATED_FROM),
    PAIR(TAXABLE_NET_WINNINGS),
    PAIR(TDS_DEDUCTION),
    PAIR(IMAGE_LIMIT),
};
#undef PAIR

TEST(LocalizationConstants, EveryHindiPartnerIsADevanagariText) {
    for (const Pair& pair : AllPairs) {
        // The text is wrapped in std::string to test its content; the pointer itself must not be
        // null.
        EXPECT_FALSE(std::string(pair.english).empty()) << pair.name;
        EXPECT_TRUE(HasDevanagari(pair.hindi)) << pair.name << ": " << pair.hindi;
        // Together with the check above, this catches a pair whose two languages were swapped,
        // which a test of the Hindi side alone would report less clearly.
        EXPECT_FALSE(HasDevanagari(pair.english)) << pair.name;
    }
}

TEST(LocalizationConstants, EnglishTextsAreTheOnesTheScreensQuote) {
    // The comparison is exact, so the leading space of " Players Joined" and the trailing one of
    // "Phone: " count as part of the text. UPI, BANK_ACCOUNT, NET_BANKING and CARD appear here but
    // not in AllPairs.
    const std::vector<std::pair<const char*, std::string>> quoted = {
        {C::LOADING_ENGLISH, "Loading"},
        {C::NO_INTERNET_ENGLISH, "Connection lost. Please connect to wifi or mobile data."},
        {C::INVALID_ROOM_ENGLISH, "The room you have entered is invalid"},
        {C::BANNED_ENGLISH, "USER BANNED!"},
        {C::BANNED_MESSAGE_ENGLISH, "You have been banned from playing the game"},
        {C::EXIT_ENGLISH, "Exit"},
        {C::LOGIN_RESTRICTION_ENGLISH, "This feature is prohibited in your state"},
        {C::OTP_EMPTY_ERROR_ENGLISH, "OTP can not be empty"},
        {C::OTP_4_ERROR_ENGLISH, "OTP has to be 4 digits"},
        {C::OTP_6_ERROR_ENGLISH, "OTP has to be 6 digits"},
        {C::TDS_DEDUCTION_ENGLISH, "TDS DEDUCTION (30% of Taxable Net Winnings)"},
        {C::IMAGE_LIMIT_ENGLISH, "Image size exceeds 20 MB. Please upload a smaller image."},
        {C::UPI_ENGLISH, "UPI"},
        {C::BANK_ACCOUNT_ENGLISH, "Bank Account"},
        {C::NET_BANKING_ENGLISH, "Net Banking"},
        {C::CARD_ENGLISH, "Card"},
        {C::PLAYERS_JOINED_ENGLISH, " Players Joined"},
        {C::PLAYER4_3WINNER_ENGLISH, "4 Players/3 Winner"},
        {C::PLAYER2_1WINNER_ENGLISH, "2 Players/1 Winner"},
        {C::ON_ENGLISH, "ON"},
        {C::OFF_ENGLISH, "OFF"},
        {C::PHONE_ENGLISH, "Phone: "},
        {C::EMAIL_ENGLISH, "Email: "},
        {C::PLAYERS_PROFILE_ENGLISH, "Player's Profile"},
        {C::CALCULATED_FROM_ENGLISH, "Calculated from"},
        {C::CANCEL_ENGLISH, "CANCEL"},
        {C::ENTER_OTP_MOBILE_ENGLISH, "Enter 4 digit OTP sent to your Mobile Number."},
    };
    // One side is a std::string, so the characters are compared and not the pointers.
    for (const auto& [constant, text] : quoted) EXPECT_EQ(constant, text);
}

class PickTest : public Testing::L10nFixture {};

TEST_F(PickTest, PicksTheHindiPartnerOnlyWhileTheLanguageIsHindi) {
    // Empty objects are enough, because Pick returns one of the two constants it is given and
    // needs no text from the files.
    WriteLanguages("{}", "{}");
    // This has to run before the first Localizer::Instance() below, as that call creates the
    // localizer whose absence is tested.
    EXPECT_STREQ(C::Pick(C::EXIT_ENGLISH, C::EXIT_HINDI), "Exit") << "no localiser yet";
    Localizer* localizer = Localizer::Instance();
    EXPECT_STREQ(C::Pick(C::EXIT_ENGLISH, C::EXIT_HINDI), "Exit");
    localizer->SetCurrentLanguage(Language::Hindi);
    EXPECT_STREQ(C::Pick(C::EXIT_ENGLISH, C::EXIT_HINDI), C::EXIT_HINDI);
    localizer->SetCurrentLanguage(Language::English);
    // Switching back shows that the choice is made afresh on each call and does not stick to
    // Hindi.
    EXPECT_STREQ(C::Pick(C::BANNED_ENGLISH, C::BANNED_HINDI), "USER BANNED!");
}

}  // namespace
}  // namespace Zorvik::Localization
