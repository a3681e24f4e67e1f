/*
 * Checks the wallet's code page, from its length and description rules to its panels and resend
 * timer, inside a running main menu. The fixture replaces the page's verify request with one that
 * records the code and keeps both callbacks, so a test types a code, taps Verify and then plays
 * the server by calling success_ or failure_. Those callbacks are empty until a code has been
 * accepted and sent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/OtpScreen.h"
#include "account/SignInFixture.h"
#include "engine/InputField.h"
#include "engine/Time.h"

namespace Zorvik::Testing {
namespace {

using Account::OtpScreen;
using Core::OTPState;

TEST(OtpScreenRulesTest, CodeLengthAndDescriptionPerState) {
    const struct {
        std::size_t length;
        const char* message;  // null: the code is sent
    } lengths[] = {{0, "OTP can not be empty"},
                   {1, "OTP has to be 4 digits"},
                   {3, "OTP has to be 4 digits"},
                   {4, nullptr},
                   {6, nullptr}};
    // Any length from 4 up is sent, so 6 passes here; only shorter codes are stopped, with a
    // message of its own for an empty one.
    for (const auto& c : lengths) {
        const auto error = OtpScreen::ValidateCode(c.length);
        if (c.message)
            EXPECT_EQ(error.value_or("valid"), c.message) << c.length;
        else
            EXPECT_FALSE(error) << c.length;
    }
    EXPECT_EQ(OtpScreen::DescriptionFor(OTPState::WalletPhoneVerify),
              "Enter 4 digit OTP sent to your Mobile Number.");
    EXPECT_EQ(OtpScreen::DescriptionFor(OTPState::WalletEmailVerify),
              "Enter 4 digit OTP sent to your Email Id.");
    // The states without a description are the ones Open refuses below.
    for (const auto state : {OTPState::PhoneLogin, OTPState::MyInfoPhoneVerify, OTPState::None})
        EXPECT_FALSE(OtpScreen::DescriptionFor(state));
    EXPECT_EQ(Account::ResendCountdown::Text(7), "in 07 sec");
}

class OtpScreenTest : public SignInFixture {
protected:
    static constexpr const char* Page = "MainMenu/OtpScreen/Body";

    OtpScreenTest() {
        AcceptFirstPages();
        StartMainMenu();
        screen_ = At("MainMenu/OtpScreen")->GetComponent<OtpScreen>();
        // The code is copied at the moment of the call, because the page empties signIn.otp once
        // it has been sent. Nothing is answered until the test invokes a callback.
        screen_->verifyRequest = [this](OtpScreen::Done onSuccess, OtpScreen::Done onFail) {
            sentCodes_.push_back(context_.signIn.otp);
            success_ = std::move(onSuccess);
            failure_ = std::move(onFail);
        };
    }
    void Type(const std::string& code) {
        At(std::string(Page) + "/OtpPanel/OtpField")->GetComponent<Engine::InputField>()->SetText(code);
    }
    std::string ErrorText() {
        return At(std::string(Page) + "/OtpPanel/ErrorText")->GetComponent<Engine::Label>()->Text();
    }

    OtpScreen* screen_ = nullptr;
    std::vector<std::string> sentCodes_;
    OtpScreen::Done success_;
    OtpScreen::Done failure_;
};

// A refused state must leave the page hidden as well as return false.
TEST_F(OtpScreenTest, OnlyTheWalletStatesOpenIt) {
    for (const auto state : {OTPState::PhoneLogin, OTPState::MyInfoPhoneVerify, OTPState::None})
        EXPECT_FALSE(screen_->Open(state));
    EXPECT_FALSE(Shown(Page));
    ASSERT_TRUE(screen_->Open(OTPState::WalletEmailVerify));
    EXPECT_TRUE(Shown(Page));
    EXPECT_EQ(At(std::string(Page) + "/OtpPanel/Description")->GetComponent<Engine::Label>()->Text(),
              "Enter 4 digit OTP sent to your Email Id.");
    EXPECT_FALSE(screen_->resendButton->interactable) << "the resend waits for its timer";
}

TEST_F(OtpScreenTest, AShortCodeStaysHereAndAWrongOneOffersAnotherTry) {
    ASSERT_TRUE(screen_->Open(OTPState::WalletPhoneVerify));
    Type("12");
    Tap(std::string(Page) + "/OtpPanel/VerifyButton");
    // The length is checked before the request, so a short code never reaches verifyRequest.
    EXPECT_TRUE(sentCodes_.empty());
    EXPECT_TRUE(Shown(std::string(Page) + "/OtpPanel/ErrorText"));
    EXPECT_EQ(ErrorText(), "OTP has to be 4 digits");

    Type("4321");
    Tap(std::string(Page) + "/OtpPanel/VerifyButton");
    ASSERT_EQ(sentCodes_, std::vector<std::string>{"4321"});
    EXPECT_TRUE(context_.signIn.otp.empty()) << "the code is not kept once sent";
    Networking::ResponseMessage wrong;
    wrong.isError = true;
    // The page picks its panel by this code, so the incorrect-code panel depends on it being set.
    wrong.responseCode = OtpScreen::WrongOtpCode;
    failure_(wrong);
    EXPECT_TRUE(Shown(std::string(Page) + "/IncorrectOtpPanel"));
    EXPECT_FALSE(Shown(std::string(Page) + "/OtpPanel"));

    Tap(std::string(Page) + "/IncorrectOtpPanel/TryAgainButton");
    EXPECT_TRUE(Shown(std::string(Page) + "/OtpPanel"));
    EXPECT_FALSE(Shown(std::string(Page) + "/IncorrectOtpPanel"));
}

TEST_F(OtpScreenTest, AVerifiedCodeClosesThePageAndRefreshesTheUserData) {
    ASSERT_TRUE(screen_->Open(OTPState::WalletPhoneVerify));
    Type("4321");
    Tap(std::string(Page) + "/OtpPanel/VerifyButton");
    ASSERT_TRUE(success_);
    // Starting the main menu may already have asked for the user data, so only the increase
    // counts.
    const std::size_t before = RequestsTo("user/master/data").size();
    success_(Networking::ResponseMessage{});
    EXPECT_FALSE(Shown(Page));
    EXPECT_TRUE(PumpUntil([&] { return RequestsTo("user/master/data").size() == before + 1; }));
}

TEST_F(OtpScreenTest, TheResendTimerCountsTheBackground) {
    // The clock is a sum of frame times, so the difference of two readings can fall a hair short of the
    // whole seconds between them; opened at this frame, the 30 s away below do.
    constexpr long long OpenFrame = 127;
    // Frames already run during the set-up are deducted: after 7, another 120 are pumped. The
    // set-up must not take more than 127, or the page opens at a different frame.
    PumpFrames(static_cast<int>(OpenFrame - Engine::Time::frameCount()));
    ASSERT_TRUE(screen_->Open(OTPState::WalletPhoneVerify));
    // 600 frames are 10 s, which leaves 50 of the 60.
    PumpFrames(600);
    EXPECT_EQ(screen_->RemainingResendSeconds(), 50);
    engine_.SetApplicationPaused(true);
    engine_.Frame(30);
    engine_.SetApplicationPaused(false);
    // With these 70 frames 41.17 s have passed; the 18.83 s left are rounded up to 19.
    PumpFrames(70);
    EXPECT_EQ(screen_->RemainingResendSeconds(), 19) << "the 30 s were counted once";
    // Another 20 s bring the total to 61.17 s, past the minute, so the button is usable again.
    PumpFrames(60 * 20);
    EXPECT_TRUE(screen_->resendButton->interactable);
}

}  // namespace
}  // namespace Zorvik::Testing
