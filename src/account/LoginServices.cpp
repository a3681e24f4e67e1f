#include "account/LoginServices.h"

#include <memory>

#include "core/DeploymentSettings.h"
#include "platform/StandinGoogleSignIn.h"
#include "platform/StandinSmsRetriever.h"

namespace Zorvik::Account {

namespace {

Platform::GoogleSignIn* google = nullptr;
Platform::SmsRetriever* sms = nullptr;
std::unique_ptr<Platform::StandinGoogleSignIn> standinGoogle;
std::unique_ptr<Platform::StandinSmsRetriever> standinSms;
Platform::PlatformRecorder* standinRecorder = nullptr;

// The stand-ins are bound to the recorder of their time; a new recorder (a new app or test) gets new ones.
void RenewStandins() {
    Platform::PlatformRecorder* recorder = Platform::PlatformRecorder::Current();
    if (standinGoogle && standinRecorder == recorder) return;
    standinGoogle.reset();
    standinSms.reset();
    const Core::DeploymentSettings& settings = Core::DeploymentSettings::Current();
    // This local hides the file's google pointer inside the function; a service set from outside
    // stays untouched.
    Platform::StandinGoogleSignIn::Settings google;
    google.signingKey = settings.googleSigningKey;
    google.clientId = settings.googleClientId;
    standinGoogle = std::make_unique<Platform::StandinGoogleSignIn>(recorder, std::move(google));
    standinSms = std::make_unique<Platform::StandinSmsRetriever>(recorder);
    standinRecorder = recorder;
}

}  // namespace

Platform::GoogleSignIn& LoginServices::Google() {
    if (google) return *google;
    RenewStandins();
    return *standinGoogle;
}

Platform::SmsRetriever& LoginServices::Sms() {
    if (sms) return *sms;
    RenewStandins();
    return *standinSms;
}

void LoginServices::SetGoogle(Platform::GoogleSignIn* service) { google = service; }
void LoginServices::SetSms(Platform::SmsRetriever* service) { sms = service; }

}  // namespace Zorvik::Account
