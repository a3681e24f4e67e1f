/*
 * Builds the property set of each analytics event and hands it to AnalyticsManager. A trigger
 * fills a local EventParams from its arguments, fixed values, stored values or readings of the
 * device and clock, then passes it with an event name to Send, the one exit to
 * AnalyticsManager::CallEvent. Two values outlast a call: newInstall, raised by the game open
 * trigger, and totalLoadingTime, written on a successful login. Other triggers read them, so game
 * open should come before events that carry newInstall, and login before the roster screen event.
 */
#include "analytics/AnalyticsEventsManager.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>

#include "analytics/AnalyticsConstants.h"
#include "analytics/AnalyticsManager.h"
#include "core/PlayerPrefsConstants.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Time.h"

namespace Zorvik::Analytics {

namespace {

using C = AnalyticsConstants;

// Returns a pointer to a constant that lives for the whole run, so callers neither copy nor free
// it.
const char* YesNo(bool flag) { return flag ? C::Yes : C::No; }

// Reads the clock at the moment of the call, so the figure depends on when a trigger runs. The
// cast narrows the engine's value to the float that the events carry.
float SecondsSinceStart() { return static_cast<float>(Engine::Time::realtimeSinceStartup()); }

// Takes the first "model name" line of the Linux processor listing and returns what follows its
// colon. A file that cannot be opened fails the first read, skips the loop and gives "unknown", as
// does a listing without such a line, which is common on ARM devices.
std::string ProcessorName() {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        if (!line.starts_with("model name")) continue;
        const auto colon = line.find(':');
        // The first matching line decides the result: without a colon the search stops and
        // "unknown" is returned, even if later lines would match.
        if (colon == std::string::npos) break;
        const auto start = line.find_first_not_of(' ', colon + 1);
        // Skips the spaces after the colon, so "model name : Abc 5" gives "Abc 5". A line with
        // nothing but spaces there gives an empty string, not "unknown".
        return start == std::string::npos ? std::string() : line.substr(start);
    }
    return "unknown";
}

}  // namespace

// Maps the login enum to the text used in events. A value outside the four cases gives an empty
// string, so a new login type needs a case here before it can be reported by name.
std::string AnalyticsEventsManager::LoginTypeName(Core::LoginType type) {
    switch (type) {
        case Core::LoginType::Guest:
            return C::GuestLogin;
        case Core::LoginType::Google:
            return C::GoogleLogin;
        case Core::LoginType::PhoneNumber:
            return C::PhoneLogin;
        case Core::LoginType::Apple:
            return C::AppleLogin;
        default:
            return {};
    }
}

// Turns the tournament type code into a number of players: 1 gives 4, and every other value, 2
// included, gives 2. The code and the count are easy to mix up because 2 maps to itself.
int AnalyticsEventsManager::TournamentPlayerType(int tournamentType) { return tournamentType == 1 ? 4 : 2; }

// Collects what the operating system can tell about the device. Each reading that fails is
// skipped, so its fields, like those not assigned here, keep the defaults of DeviceInfo.
DeviceInfo AnalyticsEventsManager::CurrentDevice() {
    DeviceInfo info;
    utsname system{};
    if (uname(&system) == 0) {
        // The host name is often the owner's; the system and machine kinds are not.
        info.name = system.sysname;
        info.model = system.machine;
    }
    info.processor = ProcessorName();
    // sysconf returns -1 when it cannot answer, which is why both results must be positive before
    // they are multiplied.
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // Widening to long long before multiplying avoids overflow where long has 32 bits: 1,000,000
    // pages of 4,096 bytes are 4,096,000,000 bytes, past the 32-bit signed limit. Dividing by
    // 1,048,576 then gives 3906, with the fraction dropped.
    if (pages > 0 && pageSize > 0)
        info.systemMemoryMb = static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
    return info;
}

// The triggers all send through here, so a change that must apply to every event of this class can
// be made in one place.
void AnalyticsEventsManager::Send(const std::string& eventName, const EventParams& properties) {
    AnalyticsManager::CallEvent(eventName, properties);
}

void AnalyticsEventsManager::TriggerGameOpenEvent() {
    const auto key = Core::PlayerPrefsConstants::NEW_INSTALL;
    // The presence of the key is the marker, not its value. The first run finds none, writes it
    // and raises newInstall; later runs find it and leave the flag alone. A second call in the
    // same run also leaves the flag as it is, so it stays true until the run ends.
    if (!Core::SecuredPlayerPrefs::HasKey(key)) {
        Core::SecuredPlayerPrefs::SetInt(key, 1);
        newInstall = true;
    }
    EventParams eventParams;
    eventParams.Add(C::UserType, newInstall);
    eventParams.Add(C::LoadTime, SecondsSinceStart());
    eventParams.Add(C::Wifi, AnalyticsManager::WifiValue());
    Send(C::GameOpen, eventParams);
}

// Reads the device afresh on each call, including the processor file, so this costs more than the
// other triggers.
void AnalyticsEventsManager::TriggerDeviceInfoEvent() {
    const DeviceInfo device = CurrentDevice();
    EventParams eventParams;
    eventParams.Add(C::DeviceName, device.name);
    eventParams.Add(C::DeviceModel, device.model);
    eventParams.Add(C::GraphicSize, device.graphicsMemoryMb);
    eventParams.Add(C::MaxTextureSize, device.maxTextureSize);
    eventParams.Add(C::Processor, device.processor);
    eventParams.Add(C::Ram, device.systemMemoryMb);
    eventParams.Add(C::Wifi, AnalyticsManager::WifiValue());
    eventParams.Add(C::NewInstall, newInstall);
    Send(C::DeviceInfo, eventParams);
}

void AnalyticsEventsManager::TriggerLoadTimeEvent() {
    EventParams eventParams;
    eventParams.Add(C::LoadingTime, SecondsSinceStart());
    eventParams.Add(C::NewInstall, newInstall);
    Send(C::LoadTime, eventParams);
}

void AnalyticsEventsManager::TriggerScreenNameEvent(const std::string& screenName) {
    EventParams eventParams;
    eventParams.Add(C::ScreenNamedAs, screenName);
    Send(C::ScreenName, eventParams);
}

void AnalyticsEventsManager::TriggerAppBackgroundEvent(bool paused, const std::string& screenName) {
    EventParams eventParams;
    // The raw bool is added, so both directions are reported: true on going to the background and
    // false on coming back.
    eventParams.Add(C::IsAppBackground, paused);
    eventParams.Add(C::ScreenName, screenName);
    Send(C::AppBackground, eventParams);
}

void AnalyticsEventsManager::TriggerConnectionDropEvent(const std::string& screenName) {
    EventParams eventParams;
    eventParams.Add(C::ScreenName, screenName);
    eventParams.Add(C::Wifi, AnalyticsManager::WifiValue());
    Send(C::ConnectionDrop, eventParams);
}

void AnalyticsEventsManager::TriggerFirstApiEvent(const std::string& errorMessage, bool success) {
    EventParams eventParams;
    // An empty message is replaced by "No Error", so the property always has readable text. The
    // success flag is passed separately and is not derived from the message.
    eventParams.Add(C::ErrorMessage, errorMessage.empty() ? std::string("No Error") : errorMessage);
    eventParams.Add(C::IsFirstApiSuccess, YesNo(success));
    Send(C::FirstApi, eventParams);
}

void AnalyticsEventsManager::TriggerAppUpdateEvent(bool notificationSent, const std::string& appUpdatedTo) {
    EventParams eventParams;
    eventParams.Add(C::IsNotificationSent, YesNo(notificationSent));
    eventParams.Add(C::IsNotificationOpened, YesNo(notificationSent));
    eventParams.Add(C::AppUpdatedTo, appUpdatedTo);
    Send(C::ForceUpdate, eventParams);
}

void AnalyticsEventsManager::TriggerPolicyAndTermsEvent() {
    EventParams eventParams;
    // Adds the integer 1 as a plain marker, since the event has nothing else to report.
    eventParams.Add(C::TermsAndPolicyKey, 1);
    Send(C::TermsAndPolicy, eventParams);
}

void AnalyticsEventsManager::TriggerLanguageEvent(const std::string& languageName) {
    EventParams eventParams;
    eventParams.Add(C::LanguageName, languageName);
    eventParams.Add(C::UserType, newInstall);
    Send(C::SetLanguage, eventParams);
}

void AnalyticsEventsManager::TriggerTutorialEvent(bool completed, int step) {
    EventParams eventParams;
    eventParams.Add(C::SuccessfullyCompleted, YesNo(completed));
    eventParams.Add(C::TutorialScreenName, step);
    Send(C::TutorialScreen, eventParams);
}

void AnalyticsEventsManager::TriggerSettingsOpenedEvent() {
    EventParams eventParams;
    eventParams.Add(C::ScreenOpened, C::One);
    Send(C::SettingsOpened, eventParams);
}

void AnalyticsEventsManager::TriggerMyInfoUpdatedEvent() {
    EventParams eventParams;
    eventParams.Add(C::MyInfoUpdatedCount, C::One);
    Send(C::MyInfoUpdated, eventParams);
}

void AnalyticsEventsManager::TriggerLoginAttemptEvent(const std::string& loginType) {
    EventParams eventParams;
    eventParams.Add(C::LoginType, loginType);
    eventParams.Add(C::Wifi, AnalyticsManager::WifiValue());
    eventParams.Add(C::NewInstall, newInstall);
    Send(C::LoginAttempt, eventParams);
}

// Reports both successful and failed logins. Optional details arrive as empty strings in
// LoginEventInfo and are replaced by fixed texts, so the event has the same properties whichever
// way the login went.
void AnalyticsEventsManager::TriggerLoginEvent(const LoginEventInfo& info) {
    // Stored for TriggerTournamentRosterScreenEvent. A failed attempt leaves the earlier time
    // untouched, and a later success overwrites it.
    if (info.successful) totalLoadingTime = SecondsSinceStart();
    EventParams eventParams;
    eventParams.Add(C::LoginType, info.loginType);
    eventParams.Add(C::SuccessfulLogin, YesNo(info.successful));
    eventParams.Add(C::PhoneLoginSuccess, info.phoneLoginSeconds);
    eventParams.Add(C::Wifi, AnalyticsManager::WifiValue());
    eventParams.Add(C::NewInstall, newInstall);
    eventParams.Add(C::LoginFailureStatus,
                    info.failureStatus.empty() ? std::string("No Error") : info.failureStatus);
    eventParams.Add(C::OtpVerifiedTimestamp,
                    info.otpVerifiedTimestamp.empty() ? std::string(C::NoTime) : info.otpVerifiedTimestamp);
    eventParams.Add(C::IsOtpVerified, YesNo(info.otpVerified));
    eventParams.Add(C::IsSilentLogin, YesNo(info.silentLogin));
    eventParams.Add(C::IsNewNumber, YesNo(info.newNumber));
    Send(C::Login, eventParams);
}

// Sends one property set under two names: the kind of login, then the total for all kinds. The
// argument becomes an event name, so it should be one of the non-empty texts from LoginTypeName.
void AnalyticsEventsManager::TriggerLoginKindEvents(const std::string& loginType) {
    EventParams eventParams;
    eventParams.Add(C::Login, C::One);
    Send(loginType, eventParams);
    Send(C::TotalPlayers, eventParams);
}

void AnalyticsEventsManager::TriggerOtpResendEvent(bool resent) {
    EventParams eventParams;
    eventParams.Add(C::IsOtpResend, YesNo(resent));
    Send(C::OtpResend, eventParams);
}

void AnalyticsEventsManager::TriggerNewNumberEvent() {
    EventParams eventParams;
    eventParams.Add(C::EnterNewPhoneNumberClicked, 1);
    Send(C::NewPhoneNumberLogin, eventParams);
}

void AnalyticsEventsManager::TriggerInputFieldEvent() {
    EventParams eventParams;
    eventParams.Add(C::PhoneNumberInputFieldValue, C::One);
    Send(C::PhoneNumberInputField, eventParams);
}

void AnalyticsEventsManager::TriggerAccountInUseEvent(bool loggedOutFromOldDevice) {
    EventParams eventParams;
    eventParams.Add(C::IsLogoutFromOldDevice, YesNo(loggedOutFromOldDevice));
    Send(C::AccountInUse, eventParams);
}

void AnalyticsEventsManager::TriggerTournamentRosterScreenEvent() {
    EventParams eventParams;
    // Repeats the start-up time saved at login rather than reading the clock, so time spent
    // between login and this screen is not counted.
    eventParams.Add(C::LoadingTime, totalLoadingTime);
    eventParams.Add(C::NewInstall, newInstall);
    Send(C::TournamentRosterScreen, eventParams);
}

// Reports a successful join, which is why SuccessfullyJoined is fixed to Yes.
// TriggerTournamentCancelledEvent sends the same four properties with No, under another event
// name.
void AnalyticsEventsManager::TriggerTournamentTypeEvent(int tournamentType, float prizePool) {
    EventParams eventParams;
    eventParams.Add(C::TournamentPlayerType, TournamentPlayerType(tournamentType));
    eventParams.Add(C::TournamentValue, prizePool);
    eventParams.Add(C::SuccessfullyJoined, C::Yes);
    eventParams.Add(C::NewInstall, newInstall);
    Send(C::TournamentType, eventParams);
}

void AnalyticsEventsManager::TriggerTournamentCardEvent(int tournamentType, int entryAmount) {
    EventParams eventParams;
    // The type picks the key, not the value: type 2 with an entry of 50 sends
    // two_player_rupee_value = 50, while type 1 sends the same 50 under four_player_rupee_value.
    eventParams.Add(tournamentType == 2 ? C::TwoPlayerRupeeValue : C::FourPlayerRupeeValue, entryAmount);
    Send(C::TournamentType, eventParams);
}

void AnalyticsEventsManager::TriggerMostPlayedTournamentEvent(int tournamentId) {
    EventParams eventParams;
    eventParams.Add(C::MostPlayedTournamentId, tournamentId);
    Send(C::MostPlayedTournament, eventParams);
}

void AnalyticsEventsManager::TriggerTournamentCancelledEvent(int tournamentType, float prizePool) {
    EventParams eventParams;
    eventParams.Add(C::TournamentPlayerType, TournamentPlayerType(tournamentType));
    eventParams.Add(C::TournamentValue, prizePool);
    eventParams.Add(C::SuccessfullyJoined, C::No);
    eventParams.Add(C::NewInstall, newInstall);
    Send(C::PlayersGettingDropped, eventParams);
}

// Unlike TriggerTournamentCancelledEvent, this identifies the tournament by its id and leaves out
// the join result and the newInstall flag.
void AnalyticsEventsManager::TriggerTournamentCancelEvent(int tournamentId, int tournamentType,
                                                          float prizePool) {
    EventParams eventParams;
    eventParams.Add(C::TournamentId, tournamentId);
    eventParams.Add(C::TournamentType, TournamentPlayerType(tournamentType));
    eventParams.Add(C::TournamentValue, prizePool);
    Send(C::CancelTournament, eventParams);
}

void AnalyticsEventsManager::TriggerGameWaitingEvent(int tournamentType, double prizePool,
                                                     bool connectionDrop) {
    EventParams eventParams;
    eventParams.Add(C::TournamentPlayerType, TournamentPlayerType(tournamentType));
    eventParams.Add(C::TournamentValue, prizePool);
    eventParams.Add(C::ConnectionDrop, YesNo(connectionDrop));
    Send(C::GameWaiting, eventParams);
}

// Sends the same properties twice, first under the general start event and then under one for the
// size of the match, so starts can be counted together or apart.
void AnalyticsEventsManager::TriggerGameStartEvents(int activePlayers, int tournamentType, double prizePool) {
    EventParams eventParams;
    eventParams.Add(C::PlayersCount, std::to_string(activePlayers));
    eventParams.Add(C::TournamentPlayerType, TournamentPlayerType(tournamentType));
    eventParams.Add(C::TournamentValue, prizePool);
    eventParams.Add(C::BoardDisplayed, C::Yes);
    Send(C::GameStart, eventParams);
    // The choice follows the players actually present, not the tournament type. Any count other
    // than 2 takes the four-player name, so a match starting with 3 is reported there.
    Send(activePlayers == 2 ? C::TwoPlayerGameStart : C::FourPlayerGameStart, eventParams);
}

void AnalyticsEventsManager::TriggerGameboardRevealEvent() {
    EventParams eventParams;
    eventParams.Add(C::GameboardRevealScreen, C::One);
    Send(C::GameboardReveal, eventParams);
}

// This trigger and the next two share one event name and differ in their first property, so each
// call reports one measurement and not a whole turn.
void AnalyticsEventsManager::TriggerDiceTimeEvent(float secondsUsed) {
    EventParams eventParams;
    eventParams.Add(C::DiceTime, secondsUsed);
    eventParams.Add(C::NewInstall, newInstall);
    Send(C::TurnTime, eventParams);
}

void AnalyticsEventsManager::TriggerPawnTimeEvent(float secondsUsed) {
    EventParams eventParams;
    eventParams.Add(C::PawnTime, secondsUsed);
    eventParams.Add(C::NewInstall, newInstall);
    Send(C::TurnTime, eventParams);
}

void AnalyticsEventsManager::TriggerDiceRolledEvent(int diceRolledCount) {
    EventParams eventParams;
    eventParams.Add(C::DiceRolledCount, diceRolledCount);
    eventParams.Add(C::NewInstall, newInstall);
    Send(C::TurnTime, eventParams);
}

void AnalyticsEventsManager::TriggerSixRolledEvent() {
    EventParams eventParams;
    eventParams.Add(C::RollsSix, 1);
    Send(C::SixRolled, eventParams);
}

// Reports a player leaving a match early. The two flags are independent, so the event can say that
// turns were skipped, that the player left, both or neither.
void AnalyticsEventsManager::TriggerDropOffScreen(const DropOffInfo& info) {
    EventParams eventParams;
    eventParams.Add(C::SkippedChances, YesNo(info.skippedChances));
    eventParams.Add(C::IsLeaveGame, YesNo(info.leftGame));
    eventParams.Add(C::TournamentPlayerType, TournamentPlayerType(info.tournamentType));
    eventParams.Add(C::TournamentValue, info.tournamentValue);
    eventParams.Add(C::SpentTime, info.spentTime);
    eventParams.Add(C::ScoreBoard, info.score);
    eventParams.Add(C::DiceRolledCount, info.diceRolledCount);
    eventParams.Add(C::NewInstall, newInstall);
    Send(C::DropOff, eventParams);
}

void AnalyticsEventsManager::TriggerWinLoseEvents(int tournamentType) {
    EventParams eventParams;
    eventParams.Add(C::PlayersCount, tournamentType == 1 ? "3" : "1");
    Send(C::WinRate, eventParams);
    // The same object is reused, so it must be emptied first for the lose event to start without
    // the win event's count.
    eventParams.Clear();
    eventParams.Add(C::PlayersCount, C::One);
    Send(C::LoseRate, eventParams);
}

void AnalyticsEventsManager::TriggerTournamentPlayedEvent(const TournamentPlayedInfo& info) {
    EventParams eventParams;
    eventParams.Add(C::TournamentPlayerType, TournamentPlayerType(info.tournamentType));
    eventParams.Add(C::TournamentValue, info.prizePool);
    eventParams.Add(C::WaitingTime, info.waitingTime);
    eventParams.Add(C::GameTime, info.gameTime);
    // Fixed to Yes, so call this only for matches that were played to the end.
    eventParams.Add(C::GameCompleted, C::Yes);
    eventParams.Add(C::NumberOfUsersCompleted, info.activePlayers);
    eventParams.Add(C::ReachedHomeCount, info.reachedHomeCount);
    eventParams.Add(C::GotKilledCount, info.gotKilledCount);
    eventParams.Add(C::NewInstall, newInstall);
    Send(C::TournamentPlayed, eventParams);
}

void AnalyticsEventsManager::TriggerFpsEvent() {
    const double seconds = Engine::Time::realtimeSinceStartup();
    // The average over the whole run, not the current rate: 3,600 frames in 60 seconds give 60.
    // Dividing as double keeps the fraction, and the check gives 0 instead of a division by zero
    // if the clock has not advanced.
    const double frames = seconds > 0 ? static_cast<double>(Engine::Time::frameCount()) / seconds : 0;
    EventParams eventParams;
    eventParams.Add(C::Frames, static_cast<float>(frames));
    Send(C::Fps, eventParams);
}

void AnalyticsEventsManager::TriggerGoToLobbyEvent() {
    EventParams eventParams;
    eventParams.Add(C::GoToLobbyClicked, 1);
    Send(C::GoToLobby, eventParams);
}

void AnalyticsEventsManager::TriggerInitialDepositEvent(bool newUser, double cashBonus) {
    EventParams eventParams;
    // The key separates first deposits from later ones: a bonus of 50 goes under initial_deposit
    // for a new user and under cumulative_deposit otherwise.
    eventParams.Add(newUser ? C::InitialDeposit : C::CumulativeDeposit, cashBonus);
    Send(C::InitialDeposit, eventParams);
}

// Takes a 64-bit amount and passes it on without narrowing, so large sums keep their exact value.
void AnalyticsEventsManager::TriggerMoneyDepositEvent(std::int64_t moneyAdded) {
    EventParams eventParams;
    eventParams.Add(C::MoneyAdded, moneyAdded);
    Send(C::MoneyDeposit, eventParams);
}

void AnalyticsEventsManager::TriggerMoneyWithdrawnEvent(const std::string& amountAsTyped) {
    EventParams eventParams;
    // The text is sent just as it was entered, without parsing or range checks, so whoever reads
    // the event must not assume it is a number.
    eventParams.Add(C::WithdrawAmount, amountAsTyped);
    Send(C::MoneyWithdrawn, eventParams);
}

void AnalyticsEventsManager::TriggerKycEvent(bool completed, const std::string& documentName) {
    EventParams eventParams;
    eventParams.Add(C::IsKycCompleted, YesNo(completed));
    eventParams.Add(C::DocumentName, documentName);
    Send(C::KycAuthentication, eventParams);
}

// Sent for failed purchases too; PurchaseSuccess tells them apart, so the pack value alone does
// not mean that money was paid.
void AnalyticsEventsManager::TriggerIAPEvent(const std::string& itemName, int itemCost, bool success) {
    EventParams eventParams;
    eventParams.Add(C::IapType, itemName);
    eventParams.Add(C::PackValue, itemCost);
    eventParams.Add(C::NewInstall, newInstall);
    eventParams.Add(C::PurchaseSuccess, YesNo(success));
    Send(C::Iap, eventParams);
}

void AnalyticsEventsManager::TriggerAdsEvent(const std::string& adType) {
    EventParams eventParams;
    // Each call counts as one ad, so totals come from adding up events and no counter is kept
    // here.
    eventParams.Add(C::AdCount, 1);
    eventParams.Add(C::AdType, adType);
    Send(C::AdType, eventParams);
}

void AnalyticsEventsManager::TriggerLinkShareDownloadEvent() {
    EventParams eventParams;
    eventParams.Add(C::LinkShared, C::One);
    Send(C::LinkShareDownload, eventParams);
}

}  // namespace Zorvik::Analytics
