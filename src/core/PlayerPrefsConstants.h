/*
 * Gives the texts under which preferences are stored, and a table that says for each listed key
 * its type, its store and its fallback value. Callers such as ChooseFirstPage pass the named
 * constants, while Find takes a name at hand and returns its row in StoredKeys. The table is
 * separate from the constants, so a new key needs both a constant and a row; without the row Find
 * returns null. Everything is constexpr, so lookups need no start-up step and share no mutable
 * state.
 */
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace Zorvik::Core {

// Tells which accessors a key belongs to, such as SetInt and GetInt or SetString and GetString. In
// the secured store both kinds end up as enciphered text, so the kind cannot be read back from the
// entry and has to be known here.
enum class StoredType { Int, String };
// Secured keys go through SecuredPlayerPrefs; plain ones straight to the engine's Prefs.
enum class StoredIn { Secured, Plain };

// One row of StoredKeys. SecuredPlayerPrefs::GetInt does not know defaultValue: for an absent key
// it stores and returns 0. A reader of a key whose default is 1, such as IS_MUSIC_ON, therefore
// has to ask HasKey first and apply the 1 itself.
struct StoredKey {
    // A view, not a copy: the text must outlive the row, as the string literals used below do.
    std::string_view name;
    StoredType type;
    StoredIn store;
    // What a reader assumes when the key is absent; nullopt where absence itself means something
    // (not shown yet, signed out) or where the value is generated.
    std::optional<int> defaultValue;
};

struct PlayerPrefsConstants {
    // For a secured key the enciphered form of this text is the stored name, so changing the text
    // of a constant leaves the old entry unfound in existing installations.
    static constexpr std::string_view DeviceId = "device_id";
    static constexpr std::string_view SessionId = "session_id";
    static constexpr std::string_view NEW_INSTALL = "new_install";
    // "True" or "False".
    static constexpr std::string_view IS_LOGGEDIN = "isLoggedin";
    static constexpr std::string_view LOGININ_TYPE = "LoginType";
    static constexpr std::string_view USER_ID = "userId";
    static constexpr std::string_view ACCESS_TOKEN = "access_token";
    static constexpr std::string_view LANGUAGE = "language";
    // Lives for one read: ChooseFirstPage deletes it after looking, so the next call finds it
    // absent and picks the login page.
    static constexpr std::string_view IS_COMING_FROM_GAMEPLAY_SCENE = "isComingFromGameplayScene";
    static constexpr std::string_view IS_TUTORIALSHOWN_LEAGUE = "leagueTutorial";
    static constexpr std::string_view IS_TUTORIALSHOWN_ADDMONEY = "addMoneyTutorial";
    static constexpr std::string_view IS_TUTORIALSHOWN_ON_JOIN = "onJoinTutorial";
    static constexpr std::string_view IS_TUTORIALSHOWN_WITHDRAW = "withdrawTutorial";
    static constexpr std::string_view IS_TUTORIALSHOWN_POINTS = "pointsTutorial";
    static constexpr std::string_view IS_BONUS_SCREEN = "isBonusScreen";
    static constexpr std::string_view PRIVACY_AND_TERMS_SCREEN = "privacyAndTermsScreen";
    static constexpr std::string_view IS_FIRST_GAME = "firstGame";
    static constexpr std::string_view MAX_PLAYER = "maxPlayer";
    static constexpr std::string_view MAIN_PLAYER_HOUSE_COLOR = "mainPlayerHouseColor";
    static constexpr std::string_view IS_SFX_ON = "isSfxOn";
    static constexpr std::string_view IS_MUSIC_ON = "isMusicOn";
    static constexpr std::string_view IS_VIBRATION_ON = "isVibrationOn";
    static constexpr std::string_view SEEN_NOTIFICATION = "seenNotification";
    static constexpr std::string_view GAME_OVER_SCREEN_ENABLED = "GameOverScreenEnabled";
    static constexpr std::string_view IS_USING_CUSTOM_PROFILE_PIC = "customProfile";
    static constexpr std::string_view MOBILE_NUM = "mobileNum";
    static constexpr std::string_view EMAIL = "email";
    static constexpr std::string_view PASSWORD = "password";
    static constexpr std::string_view FACEBOOK_TOKEN = "facebookToken";
    static constexpr std::string_view FACEBOOK_ID = "facebookId";
    static constexpr std::string_view FACEBOOK_USERNAME = "facebookName";
    static constexpr std::string_view APPLE_USER_ID = "appleId";
    static constexpr std::string_view APPLE_USERNAME = "appleUserName";
    static constexpr std::string_view PLAYER_NAME = "playerName";
    static constexpr std::string_view PLAYER_EMAIL = "googleEmail";
    static constexpr std::string_view GOOGLE_ID = "googleID";
    // Not the same entry as APPLE_USER_ID, whose text is "appleId": this one is listed as plain,
    // that one as secured.
    static constexpr std::string_view APPLE_ID = "apple_id";
    // This key and the next are plain entries, separate from the secured "isSfxOn" and
    // "isMusicOn"; writing one pair does not change the other.
    static constexpr std::string_view soundKeyString = "sound";
    static constexpr std::string_view musicKeyString = "music";
    // TRUE and FALSE are values for IS_LOGGEDIN, not keys, so they have no row in StoredKeys. The
    // capital letter counts: "true" is a different text.
    static constexpr std::string_view TRUE = "True";
    static constexpr std::string_view FALSE = "False";

    // The size is written out and must match the rows. One row too many does not compile; one too
    // few leaves a last row with an empty name, which Find would return for an empty string.
    static constexpr std::array<StoredKey, 40> StoredKeys = {{
        {DeviceId, StoredType::String, StoredIn::Secured, std::nullopt},
        {SessionId, StoredType::String, StoredIn::Secured, std::nullopt},
        {NEW_INSTALL, StoredType::Int, StoredIn::Secured, std::nullopt},
        {IS_LOGGEDIN, StoredType::String, StoredIn::Secured, std::nullopt},
        {LOGININ_TYPE, StoredType::Int, StoredIn::Secured, std::nullopt},
        // Written as GlobalConstants::isLoggedIn on every login; never read.
        {"isLoggedIn", StoredType::Int, StoredIn::Secured, std::nullopt},
        {USER_ID, StoredType::String, StoredIn::Secured, std::nullopt},
        {ACCESS_TOKEN, StoredType::String, StoredIn::Secured, std::nullopt},
        {LANGUAGE, StoredType::Int, StoredIn::Secured, 1},
        {IS_COMING_FROM_GAMEPLAY_SCENE, StoredType::Int, StoredIn::Secured, std::nullopt},
        {IS_TUTORIALSHOWN_LEAGUE, StoredType::Int, StoredIn::Secured, std::nullopt},
        {IS_TUTORIALSHOWN_ADDMONEY, StoredType::Int, StoredIn::Secured, std::nullopt},
        {IS_TUTORIALSHOWN_ON_JOIN, StoredType::Int, StoredIn::Secured, std::nullopt},
        {IS_TUTORIALSHOWN_WITHDRAW, StoredType::Int, StoredIn::Secured, std::nullopt},
        {IS_TUTORIALSHOWN_POINTS, StoredType::Int, StoredIn::Secured, std::nullopt},
        {IS_BONUS_SCREEN, StoredType::Int, StoredIn::Secured, 0},
        {PRIVACY_AND_TERMS_SCREEN, StoredType::Int, StoredIn::Secured, std::nullopt},
        {IS_FIRST_GAME, StoredType::Int, StoredIn::Secured, 0},
        {MAX_PLAYER, StoredType::Int, StoredIn::Secured, std::nullopt},
        {MAIN_PLAYER_HOUSE_COLOR, StoredType::Int, StoredIn::Secured, 0},
        {IS_SFX_ON, StoredType::Int, StoredIn::Secured, 1},
        {IS_MUSIC_ON, StoredType::Int, StoredIn::Secured, 1},
        {IS_VIBRATION_ON, StoredType::Int, StoredIn::Secured, 1},
        {SEEN_NOTIFICATION, StoredType::Int, StoredIn::Secured, 0},
        {GAME_OVER_SCREEN_ENABLED, StoredType::Int, StoredIn::Secured, std::nullopt},
        {IS_USING_CUSTOM_PROFILE_PIC, StoredType::Int, StoredIn::Secured, 0},
        {MOBILE_NUM, StoredType::String, StoredIn::Secured, std::nullopt},
        {EMAIL, StoredType::String, StoredIn::Secured, std::nullopt},
        {PASSWORD, StoredType::String, StoredIn::Secured, std::nullopt},
        {FACEBOOK_TOKEN, StoredType::String, StoredIn::Secured, std::nullopt},
        {FACEBOOK_ID, StoredType::String, StoredIn::Secured, std::nullopt},
        {FACEBOOK_USERNAME, StoredType::String, StoredIn::Secured, std::nullopt},
        {APPLE_USER_ID, StoredType::String, StoredIn::Secured, std::nullopt},
        {APPLE_USERNAME, StoredType::String, StoredIn::Secured, std::nullopt},
        {PLAYER_NAME, StoredType::String, StoredIn::Secured, std::nullopt},
        {PLAYER_EMAIL, StoredType::String, StoredIn::Secured, std::nullopt},
        {GOOGLE_ID, StoredType::String, StoredIn::Secured, std::nullopt},
        {APPLE_ID, StoredType::String, StoredIn::Plain, std::nullopt},
        {soundKeyString, StoredType::Int, StoredIn::Plain, 1},
        {musicKeyString, StoredType::Int, StoredIn::Plain, 1},
    }};

    // Compares names one by one, case-sensitively, and returns the first match: Find("isLoggedin")
    // gives a String row, Find("isLoggedIn") an Int row.
    static constexpr const StoredKey* Find(std::string_view name) {
        // Iterates by reference because the address of the row is returned; the address of a loop
        // copy would dangle.
        for (const StoredKey& key : StoredKeys)
            if (key.name == name) return &key;
        // Callers must test for null before use. A non-null result points into the static table
        // and stays valid for the whole run.
        return nullptr;
    }
};

}  // namespace Zorvik::Core
