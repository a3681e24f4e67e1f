/*
 * Gathers the fixed strings that analytics calls use as event names, property keys and a few
 * ready-made values, so that each text is spelled once and reached through its constant. It has no
 * state or behaviour: the members are static constexpr pointers to literals, usable without an
 * object and needing no definition elsewhere. Their types do not tell an event name from a key,
 * and several texts serve as both, so check each use in AnalyticsEventsManager before changing
 * one. A constant's name and its text can differ, and the text is what gets sent.
 */
#pragma once

namespace Zorvik::Analytics {

// Event names and property keys of the analytics catalogue.
struct AnalyticsConstants {
    // Carried by every event.
    static constexpr const char* SessionId = "session_id";
    static constexpr const char* UserId = "user_id";

    // Yes, No and One are property values, not keys. Some flags go out as these words and others
    // as plain bools, so a property should keep the form its trigger already uses.
    static constexpr const char* Yes = "Yes";
    static constexpr const char* No = "No";
    // The text form of one, for events that record only that something happened. Other triggers
    // add the integer 1 instead, so the two are not interchangeable.
    static constexpr const char* One = "1";

    // App, start-up and navigation.
    static constexpr const char* GameOpen = "game_open";
    // Holds the newInstall flag in the game open and language events, so the value is a bool and
    // not a word for a kind of user.
    static constexpr const char* UserType = "user_type";
    // A key in the game open event, but the name of the load time event, where the seconds go
    // under LoadingTime instead.
    static constexpr const char* LoadTime = "load_time";
    static constexpr const char* Wifi = "wifi";
    // An event name. It shares its identifier with the DeviceInfo struct, so code that uses both
    // must qualify this one.
    static constexpr const char* DeviceInfo = "device_info";
    static constexpr const char* DeviceName = "device_name";
    static constexpr const char* DeviceModel = "device_model";
    // Filled from graphicsMemoryMb, so it carries a memory size and not screen dimensions.
    static constexpr const char* GraphicSize = "graphic_size";
    static constexpr const char* MaxTextureSize = "max_texture_size";
    static constexpr const char* Processor = "processor";
    static constexpr const char* Ram = "ram";
    static constexpr const char* NewInstall = "new_install";
    // Shared by two events with different clocks: the load time event measures when it is sent,
    // while the roster screen event repeats the time stored at the last successful login.
    static constexpr const char* LoadingTime = "loading_time";
    // Names the screen event, and is also the key for the screen in the background and connection
    // drop events. Changing this text therefore alters three events.
    static constexpr const char* ScreenName = "scren_name";
    static constexpr const char* ScreenNamedAs = "screen_named_as";
    static constexpr const char* AppBackground = "vm_background";
    static constexpr const char* IsAppBackground = "is_app_background";
    // An event name of its own, and a Yes or No property of the game waiting event.
    static constexpr const char* ConnectionDrop = "connection_drop";
    static constexpr const char* VmPrefix = "vm_";
    static constexpr const char* LogMessage = "log_message";
    static constexpr const char* StackTrace = "stack_trace";
    static constexpr const char* FirstApi = "first_api";
    static constexpr const char* ErrorMessage = "error_message";
    static constexpr const char* IsFirstApiSuccess = "is_first_api_success";
    static constexpr const char* ForceUpdate = "force_update";
    static constexpr const char* IsNotificationSent = "is_notification_sent";
    static constexpr const char* IsNotificationOpened = "is_notification_opened";
    static constexpr const char* AppUpdatedTo = "app_updated_to";
    static constexpr const char* TermsAndPolicy = "terms_and_policy";
    static constexpr const char* TermsAndPolicyKey = "terms_and_policy_key";
    static constexpr const char* SetLanguage = "set_lang";
    static constexpr const char* LanguageName = "language_name";
    static constexpr const char* TutorialScreen = "turorial_screen";
    static constexpr const char* SuccessfullyCompleted = "successfully_completed";
    // Carries the tutorial step as an integer, not a screen's name.
    static constexpr const char* TutorialScreenName = "tutorial_screen_name";
    static constexpr const char* SettingsOpened = "settings_opened";
    static constexpr const char* ScreenOpened = "screen_opened";
    static constexpr const char* MyInfoUpdated = "my_info_updated";
    static constexpr const char* MyInfoUpdatedCount = "my_info_updated_count";

    // Login.
    static constexpr const char* LoginAttempt = "login_attempt";
    static constexpr const char* LoginType = "login_type";
    // This text and the next three are what LoginTypeName returns. They can be values under
    // LoginType, and TriggerLoginKindEvents uses the string it is given as an event name, so a
    // change here can affect both.
    static constexpr const char* GuestLogin = "guest_login";
    static constexpr const char* GoogleLogin = "gugle_login";
    static constexpr const char* PhoneLogin = "phone_no_login";
    static constexpr const char* AppleLogin = "apple_login";
    // Names the detailed login result event, and is the key that holds One in the login kind
    // events.
    static constexpr const char* Login = "login";
    static constexpr const char* SuccessfulLogin = "successful_login";
    // Carries phoneLoginSeconds, a duration, rather than a Yes or No.
    static constexpr const char* PhoneLoginSuccess = "phone_login_success";
    static constexpr const char* LoginFailureStatus = "login_failure_status";
    static constexpr const char* OtpVerifiedTimestamp = "otp_verified_timestamp";
    // A value, sent under OtpVerifiedTimestamp when there is no timestamp to report.
    static constexpr const char* NoTime = "No Time";
    static constexpr const char* IsOtpVerified = "is_otp_verified";
    static constexpr const char* IsSilentLogin = "is_silent_login";
    static constexpr const char* IsNewNumber = "is_new_number";
    // An event name, sent once beside each login kind event. The event itself carries no running
    // total.
    static constexpr const char* TotalPlayers = "total_players";
    static constexpr const char* OtpResend = "otp_resend";
    static constexpr const char* IsOtpResend = "is_otp_resend";
    static constexpr const char* NewPhoneNumberLogin = "new_phone_no_login";
    static constexpr const char* EnterNewPhoneNumberClicked = "enter_new_phone_no_clicked";
    static constexpr const char* PhoneNumberInputField = "phone_no_input_field";
    static constexpr const char* PhoneNumberInputFieldValue = "phone_no_input_field_value";
    static constexpr const char* AccountInUse = "account_in_use";
    static constexpr const char* IsLogoutFromOldDevice = "is_logout_from_old_device";

    // Lobby and match.
    static constexpr const char* TournamentRosterScreen = "tournament_roaster_screen";
    // Names the event of both the join and the card triggers. In the cancel event it is a key
    // instead, and holds a player count of 2 or 4.
    static constexpr const char* TournamentType = "tournament_type";
    static constexpr const char* TournamentPlayerType = "tournament_player_type";
    static constexpr const char* TournamentValue = "tournament_value";
    static constexpr const char* SuccessfullyJoined = "successfully_joined";
    // This key and the next are alternatives: a card event carries one of them, and the key itself
    // says which size of tournament the amount belongs to.
    static constexpr const char* TwoPlayerRupeeValue = "two_player_rupee_value";
    static constexpr const char* FourPlayerRupeeValue = "four_player_rupee_value";
    static constexpr const char* MostPlayedTournament = "most_played_tournament";
    static constexpr const char* MostPlayedTournamentId = "most_played_tournament_id";
    static constexpr const char* PlayersGettingDropped = "players_getting_dropped";
    static constexpr const char* CancelTournament = "cancel_tournament";
    static constexpr const char* TournamentId = "tournament_id";
    static constexpr const char* GameWaiting = "game_waiting";
    static constexpr const char* GameStart = "game_start";
    static constexpr const char* TwoPlayerGameStart = "two_player_game_start";
    static constexpr const char* FourPlayerGameStart = "four_player_game_start";
    // Sent as text in the game start, win and lose events, unlike TournamentPlayerType, which is a
    // number.
    static constexpr const char* PlayersCount = "players_count";
    static constexpr const char* BoardDisplayed = "board_displayed";
    static constexpr const char* GameboardReveal = "gameboard_reveal";
    static constexpr const char* GameboardRevealScreen = "gameboard_reveal_screen";
    // One event name for three triggers. DiceTime, PawnTime or DiceRolledCount is the property
    // that shows which of them sent it.
    static constexpr const char* TurnTime = "turn_time";
    static constexpr const char* DiceTime = "dice_time";
    static constexpr const char* PawnTime = "pawn_time";
    static constexpr const char* DiceRolledCount = "dice_rolled_count";
    static constexpr const char* SixRolled = "six_rolled";
    static constexpr const char* RollsSix = "rolls_six";
    static constexpr const char* DropOff = "drop_off";
    static constexpr const char* SkippedChances = "skipped_chances";
    static constexpr const char* IsLeaveGame = "is_leave_game";
    static constexpr const char* SpentTime = "spent_time";
    static constexpr const char* ScoreBoard = "score_board";
    static constexpr const char* WinRate = "win_rate";
    static constexpr const char* LoseRate = "lose_rate";
    static constexpr const char* TournamentPlayed = "tournament_played";
    static constexpr const char* WaitingTime = "waiting_time";
    static constexpr const char* GameTime = "game_time";
    static constexpr const char* GameCompleted = "game_completed";
    static constexpr const char* NumberOfUsersCompleted = "number_of_users_completed";
    static constexpr const char* ReachedHomeCount = "reached_home_count";
    static constexpr const char* GotKilledCount = "got_killed_count";
    static constexpr const char* Fps = "fps";
    // Carries an average rate in frames per second, not a number of frames.
    static constexpr const char* Frames = "frames";
    static constexpr const char* GoToLobby = "go_to_lobby";
    static constexpr const char* GoToLobbyClicked = "go_to_lobby_clicked";

    // Wallet, store, ads and sharing.
    static constexpr const char* InitialDeposit = "initial_deposit";
    // Takes the place of InitialDeposit as the key when the user is not new. The event's name
    // stays InitialDeposit either way.
    static constexpr const char* CumulativeDeposit = "cumulative_deposit";
    static constexpr const char* MoneyDeposit = "money_deposit";
    static constexpr const char* MoneyAdded = "money_added";
    static constexpr const char* MoneyWithdrawn = "money_withdrawn";
    static constexpr const char* WithdrawAmount = "withdraw_amount";
    static constexpr const char* KycAuthentication = "kyc_authentication";
    static constexpr const char* IsKycCompleted = "is_kyc_completed";
    static constexpr const char* DocumentName = "document_name";
    static constexpr const char* Iap = "iap";
    static constexpr const char* IapType = "iap_type";
    static constexpr const char* PackValue = "pack_value";
    static constexpr const char* PurchaseSuccess = "purchase_success";
    // Both the name of the ad event and the key inside it that holds the kind of ad.
    static constexpr const char* AdType = "ad_type";
    static constexpr const char* AdCount = "ad_count";
    // Texts for the kind of ad. TriggerAdsEvent accepts any string and does not check it against
    // these three.
    static constexpr const char* Banner = "Banner";
    static constexpr const char* Interstitial = "Interstitial";
    static constexpr const char* Rewarded = "Rewarded";
    static constexpr const char* LinkShareDownload = "link_share_download";
    static constexpr const char* LinkShared = "link_shared";
    static constexpr const char* CopyLink = "copy_link";
    static constexpr const char* CopyLinkCount = "copy_link_count";
    static constexpr const char* ClickOnLink = "click_on_link";
    static constexpr const char* ClickOnLinkCount = "click_on_link_count";
    static constexpr const char* ClickOnFacebook = "click_on_facebook";
    static constexpr const char* ClickOnFacebookCount = "click_on_facebook_count";
    static constexpr const char* ClickOnWhatsapp = "click_on_whatsapp";
    static constexpr const char* ClickOnWhatsappCount = "click_on_whatsapp_count";
    static constexpr const char* ClickOnOther = "click_on_other";
    static constexpr const char* ClickOnOtherCount = "click_on_other_count";
};

}  // namespace Zorvik::Analytics
