#pragma once

#include <cstdint>
#include <string>

#include "analytics/EventParams.h"
#include "core/Enums.h"

namespace Zorvik::Analytics {

struct DeviceInfo {
    std::string name;
    std::string model;
    int graphicsMemoryMb = 0;
    int maxTextureSize = 0;
    std::string processor;
    int systemMemoryMb = 0;
};

// What "login" reports about one login.
struct LoginEventInfo {
    std::string loginType;
    bool successful = false;
    // From the start of a phone login to its success; 0 otherwise.
    float phoneLoginSeconds = 0;
    // Empty: "No Error".
    std::string failureStatus;
    // Empty: "No Time".
    std::string otpVerifiedTimestamp;
    bool otpVerified = false;
    bool silentLogin = false;
    bool newNumber = false;
};

struct DropOffInfo {
    bool skippedChances = false;
    bool leftGame = false;
    int tournamentType = 0;
    double tournamentValue = 0;
    float spentTime = 0;
    int score = 0;
    int diceRolledCount = 0;
};

struct TournamentPlayedInfo {
    int tournamentType = 0;
    double prizePool = 0;
    float waitingTime = 0;
    float gameTime = 0;
    int activePlayers = 0;
    int reachedHomeCount = 0;
    int gotKilledCount = 0;
};

// The catalogue of analytics events. Each operation adds its own properties in order and sends them
// through AnalyticsManager::CallEvent. Main thread only.
class AnalyticsEventsManager {
public:
    // True during the first run after installation, decided by the first game-open event.
    static inline bool newInstall = false;
    // Seconds since start at the last successful login.
    static inline float totalLoadingTime = 0;

    // "guest_login", "gugle_login", "phone_no_login" or "apple_login"; empty for a kind without one.
    static std::string LoginTypeName(Core::LoginType type);
    // 4 for a tournament of type 1, else 2.
    static int TournamentPlayerType(int tournamentType);
    // The device the game runs on; nothing that names its owner.
    static DeviceInfo CurrentDevice();

    // App, start-up and navigation.
    static void TriggerGameOpenEvent();
    static void TriggerDeviceInfoEvent();
    static void TriggerLoadTimeEvent();
    static void TriggerScreenNameEvent(const std::string& screenName);
    static void TriggerAppBackgroundEvent(bool paused, const std::string& screenName);
    static void TriggerConnectionDropEvent(const std::string& screenName);
    // errorMessage empty: the check succeeded.
    static void TriggerFirstApiEvent(const std::string& errorMessage, bool success);
    static void TriggerAppUpdateEvent(bool notificationSent, const std::string& appUpdatedTo);
    static void TriggerPolicyAndTermsEvent();
    // languageName "English" or "Hindi".
    static void TriggerLanguageEvent(const std::string& languageName);
    static void TriggerTutorialEvent(bool completed, int step);
    static void TriggerSettingsOpenedEvent();
    static void TriggerMyInfoUpdatedEvent();

    // Login.
    static void TriggerLoginAttemptEvent(const std::string& loginType);
    // A success also sets totalLoadingTime.
    static void TriggerLoginEvent(const LoginEventInfo& info);
    // The login kind's own event, then "total_players", with the same properties.
    static void TriggerLoginKindEvents(const std::string& loginType);
    static void TriggerOtpResendEvent(bool resent);
    static void TriggerNewNumberEvent();
    static void TriggerInputFieldEvent();
    static void TriggerAccountInUseEvent(bool loggedOutFromOldDevice);

    // Lobby and match.
    static void TriggerTournamentRosterScreenEvent();
    static void TriggerTournamentTypeEvent(int tournamentType, float prizePool);
    static void TriggerTournamentCardEvent(int tournamentType, int entryAmount);
    static void TriggerMostPlayedTournamentEvent(int tournamentId);
    static void TriggerTournamentCancelledEvent(int tournamentType, float prizePool);
    static void TriggerTournamentCancelEvent(int tournamentId, int tournamentType, float prizePool);
    // connectionDrop: the countdown panel went before the countdown ended.
    static void TriggerGameWaitingEvent(int tournamentType, double prizePool, bool connectionDrop);
    // "game_start", then the two- or four-player start, with the same properties.
    static void TriggerGameStartEvents(int activePlayers, int tournamentType, double prizePool);
    static void TriggerGameboardRevealEvent();
    static void TriggerDiceTimeEvent(float secondsUsed);
    static void TriggerPawnTimeEvent(float secondsUsed);
    static void TriggerDiceRolledEvent(int diceRolledCount);
    static void TriggerSixRolledEvent();
    static void TriggerDropOffScreen(const DropOffInfo& info);
    // "win_rate", then "lose_rate".
    static void TriggerWinLoseEvents(int tournamentType);
    static void TriggerTournamentPlayedEvent(const TournamentPlayedInfo& info);
    static void TriggerFpsEvent();
    static void TriggerGoToLobbyEvent();

    // Wallet, store, ads and sharing.
    static void TriggerInitialDepositEvent(bool newUser, double cashBonus);
    static void TriggerMoneyDepositEvent(std::int64_t moneyAdded);
    static void TriggerMoneyWithdrawnEvent(const std::string& amountAsTyped);
    static void TriggerKycEvent(bool completed, const std::string& documentName);
    static void TriggerIAPEvent(const std::string& itemName, int itemCost, bool success);
    // adType "Banner", "Interstitial" or "Rewarded".
    static void TriggerAdsEvent(const std::string& adType);
    static void TriggerLinkShareDownloadEvent();

private:
    static void Send(const std::string& eventName, const EventParams& properties);
};

}  // namespace Zorvik::Analytics
