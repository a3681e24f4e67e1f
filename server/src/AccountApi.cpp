/*
 * Answers the account requests of a game server: sign-in by guest device, phone code or Google
 * token, sign-out, profile changes and the user's own records. Each way of signing in builds an
 * Identity and passes it to FinishLogin, which picks or creates the account, settles sessions on
 * other devices and returns a token. A phone login usually takes two calls: Login sends the code
 * and PhoneVerify checks it. Refusals are thrown as ApiError, while users, sessions, codes and
 * balances are kept in the shared ServerState.
 */
#include "AccountApi.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "Crypto.h"
#include "GoogleIdToken.h"

namespace Zorvik::Server {

namespace {

constexpr const char* kLockedMessage = "Too many wrong codes for this number; try again later";

// Empty text is refused explicitly, because all_of is true for an empty range.
bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The cast matters: std::isalnum is undefined for negative values, which a plain char can hold for
// bytes above 0x7F.
bool IsUsername(std::string_view name) {
    return name.size() >= 3 && name.size() <= 20 && std::all_of(name.begin(), name.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
           });
}

// A display name from a sign-in provider: kept when it is short and printable, otherwise the default stays.
bool IsDisplayName(std::string_view name) {
    // The size counts bytes, not letters: a Devanagari letter takes 3 bytes in UTF-8, so 13 of
    // them (39 bytes) fit and 14 do not. Without the unsigned cast, such bytes could be negative
    // and be taken for control characters.
    return !name.empty() && name.size() <= 40 && std::none_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20;
    });
}

// A shape check only: one "@" with text on both sides, no blank and at most 100 bytes. "a@b"
// passes, while "@b", "a@" and "a@b@c" fail.
bool IsEmail(std::string_view email) {
    const auto at = email.find('@');
    return email.size() <= 100 && at != std::string_view::npos && at > 0 && at + 1 < email.size() &&
           email.find('@', at + 1) == std::string_view::npos && email.find(' ') == std::string_view::npos;
}

nlohmann::json StoreCatalogue() {
    nlohmann::json items = nlohmann::json::array();
    const struct {
        int id;
        const char* product;
        const char* name;
        const char* nameHindi;
        int count;
        int cost;
    } bundles[] = {{1, "ludo.bundle.starter", "Starter Pack", "स्टार्टर पैक", 50, 49},
                   {2, "ludo.bundle.basic", "Basic Bundle", "बेसिक बंडल", 100, 99},
                   {3, "ludo.bundle.great", "Great Bundle", "ग्रेट बंडल", 250, 239},
                   {4, "ludo.bundle.mighty", "Mighty Bundle", "माइटी बंडल", 500, 469},
                   {5, "ludo.bundle.superior", "Superior Bundle", "सुपीरियर बंडल", 1000, 899}};
    // The description is built from count, so the two cannot disagree: the first bundle reads "50
    // rupees of play money".
    for (const auto& b : bundles) {
        items.push_back({{"master_iap_id", b.id},
                         {"android_product_id", b.product},
                         {"ios_product_id", b.product},
                         {"name", b.name},
                         {"name_hindi", b.nameHindi},
                         {"description", std::to_string(b.count) + " rupees of play money"},
                         {"count", b.count},
                         {"cost", b.cost},
                         {"status", 1},
                         {"created_at", "2024-01-01T00:00:00Z"},
                         {"updated_at", "2024-01-01T00:00:00Z"}});
    }
    return {{"item_list", std::move(items)}};
}

}  // namespace

// Returns the number in the one form used as the account and code key, so lookups by phone compare
// like with like. Throws BadRequest for any other shape.
std::string RequirePhone(const Params& params) {
    std::string phone = params.RequireText("phone", 20);
    // An unescaped "+" arrives as a blank.
    if (phone.starts_with(' ')) phone[0] = '+';
    // 13 characters are "+91" and 10 digits. A value sent as "+91..." in a query and decoded to "
    // 91..." has just been repaired above and passes too.
    if (phone.size() != 13 || !phone.starts_with("+91") || !AllDigits(std::string_view(phone).substr(3))) {
        throw ApiError(ResponseCode::BadRequest, "parameter \"phone\" must be +91 followed by 10 digits");
    }
    return phone;
}

ApiResult AccountApi::Config(const ApiCall&) {
    return {ResponseCode::Success,
            "Success",
            {{"android_build_version", state_.androidBuildVersion},
             {"ios_build_version", state_.androidBuildVersion},
             {"server_maintenance_status", state_.MaintenanceStarted() ? "1" : "0"},
             {"server_maintenance_start_time", state_.maintenanceStart},
             {"current_time", state_.Now()}}};
}

// Collects the parameters shared by Login and PhoneVerify. Missing flags count as 0, so a client
// must ask for a forced login or for linking explicitly.
AccountApi::LoginRequest AccountApi::ReadLoginRequest(const ApiCall& call) const {
    LoginRequest request;
    request.deviceId = call.params.RequireText("device_id", 128);
    request.pushToken = call.params.OptionalText("android_push_token", 4096).value_or("");
    request.force = call.params.OptionalInt("is_force_login", 0, 1).value_or(0) == 1;
    request.linkType = static_cast<int>(call.params.OptionalInt("link_type", 0, 1).value_or(0));
    // The referral code is read but its value is not used.
    call.params.OptionalText("referral_code", 32);
    if (call.session) request.headerToken = call.session->token;
    return request;
}

ApiResult AccountApi::Login(const ApiCall& call) {
    const LoginRequest request = ReadLoginRequest(call);
    const auto type = call.params.RequireInt("login_type", 0, 99);
    // Numbers from 0 to 99 are accepted as input, and those without a case of their own end in the
    // default branch with an error naming the number.
    switch (static_cast<LoginType>(type)) {
        case LoginType::Guest:
            return GuestLogin(request);
        case LoginType::PhoneNumber:
            return PhoneLogin(call, request);
        case LoginType::Google:
            return GoogleLogin(call, request);
        default:
            throw ApiError(ResponseCode::BadRequest,
                           "login type " + std::to_string(type) + " is not offered");
    }
}

ApiResult AccountApi::GuestLogin(const LoginRequest& request) {
    // The device id is the whole identity of a guest, so the same device finds the same guest
    // account again.
    return FinishLogin(request, Identity{LoginType::Guest, request.deviceId, {}, {}});
}

// Either renews a session at once (silent login) or sends a code and returns OtpSent without a
// token. In the second case the client must follow with PhoneVerify.
ApiResult AccountApi::PhoneLogin(const ApiCall& call, const LoginRequest& request) {
    const std::string phone = RequirePhone(call.params);
    const bool silent = call.params.OptionalInt("is_silent_login", 0, 1).value_or(0) == 1;
    // Checked before the silent path as well, so a locked number cannot renew a session this way
    // either.
    if (state_.otp.IsLocked(phone)) {
        throw ApiError(ResponseCode::TooManyAttempts, kLockedMessage);
    }
    const User* existing = state_.users.FindByPhone(phone);
    // FinishLogin checks the ban too, but checking here keeps a code from being sent to a banned
    // account.
    if (existing && existing->banned) {
        throw ApiError(ResponseCode::Forbidden, "You have been banned from playing the game");
    }
    // A silent login renews a session only for the device that already holds a token of this account.
    const Session* held = state_.sessions.Find(request.headerToken);
    // When one of these conditions fails, a silent request is not refused; it falls through and a
    // code is sent as for a normal login.
    if (silent && existing && held && held->userId == existing->id && held->deviceId == request.deviceId) {
        return FinishLogin(request, Identity{LoginType::PhoneNumber, phone, {}, {}});
    }
    switch (state_.otp.Issue(phone, call.clientAddress)) {
        case OtpIssue::Locked:
            throw ApiError(ResponseCode::TooManyAttempts, kLockedMessage);
        case OtpIssue::TooManyForPhone:
        case OtpIssue::TooManyForAddress:
            throw ApiError(ResponseCode::TooManyAttempts, "Too many codes were sent; try again later");
        case OtpIssue::Sent:
            break;
    }
    return {ResponseCode::OtpSent, "OTP sent", nlohmann::json::object()};
}

ApiResult AccountApi::GoogleLogin(const ApiCall& call, const LoginRequest& request) {
    const std::string idToken = call.params.RequireText("id_token", 4096);
    const GoogleTokenCheck check = VerifyGoogleIdToken(idToken, state_.options.googleSigningKey,
                                                       state_.options.googleClientId, state_.Now());
    // Nothing the client claims is used until the token has been verified; without an identity the
    // checker's own error text is returned.
    if (!check.identity) throw ApiError(ResponseCode::AuthenticationInvalid, check.error);
    const auto googleId = call.params.OptionalText("google_id", 255);
    // The account key is the subject from the token. A google_id sent beside it is optional and
    // can only cause a refusal when it differs.
    if (googleId && !googleId->empty() && *googleId != check.identity->subject) {
        throw ApiError(ResponseCode::AuthenticationInvalid, "the Google account does not match the id token");
    }
    // The client's user_name wins over the name in the token. It is only a suggestion, since
    // CreateAccount uses it solely for a new account and after its own checks.
    const std::string name = call.params.OptionalText("user_name", 64).value_or(check.identity->name);
    // The email_id parameter is read but not used; the address stored comes from the verified
    // token.
    call.params.OptionalText("email_id", 100);
    return FinishLogin(request,
                       Identity{LoginType::Google, check.identity->subject, name, check.identity->email});
}

// Looks the account up by the key that fits the identity's type; null means there is none yet,
// which FinishLogin treats as a new or upgraded account.
User* AccountApi::FindAccount(const Identity& identity) {
    switch (identity.type) {
        case LoginType::Guest:
            return state_.users.FindGuest(identity.key);
        case LoginType::PhoneNumber:
            return state_.users.FindByPhone(identity.key);
        case LoginType::Google:
            return state_.users.FindByGoogle(identity.key);
        default:
            return nullptr;
    }
}

User& AccountApi::CreateAccount(const LoginRequest& request, const Identity& identity) {
    User& user = state_.users.Create(identity.type, request.deviceId);
    // A guest needs no link, as Create has already received the device id that serves as its key.
    if (identity.type != LoginType::Guest) state_.users.Link(user, identity.type, identity.key);
    // A name that is too long, has control characters or is already taken is skipped without an
    // error, so that a sign-in does not fail over it; the name given by Create stays.
    if (IsDisplayName(identity.name) && !state_.users.FindByName(identity.name)) user.name = identity.name;
    user.googleEmail = identity.email;
    // The signup bonus is paid here only. A guest who later adds a phone or Google identity is
    // linked in FinishLogin without passing through here, so the bonus is not paid twice.
    state_.wallet.Apply(user.id, {0, 0, ServerState::kSignupBonus}, "signup_bonus", "", state_.Now());
    return user;
}

// Common end of every sign-in; the caller must already have verified the identity. Three outcomes
// are possible: an existing account is entered, the current guest account is upgraded by linking
// the identity to it, or a new account is created.
ApiResult AccountApi::FinishLogin(const LoginRequest& request, const Identity& identity) {
    User* existing = FindAccount(identity);
    User* guest = nullptr;
    // A guest is remembered only when a phone or Google sign-in carries the token of a guest's
    // session. A guest login never upgrades anything.
    if (identity.type != LoginType::Guest) {
        if (const Session* held = state_.sessions.Find(request.headerToken)) {
            User* holder = state_.users.Find(held->userId);
            if (holder && holder->loginType == LoginType::Guest) guest = holder;
        }
    }
    const bool leavesGuest = guest && existing && existing != guest;
    // Entering an existing account means leaving the guest account behind, so the client must send
    // both link_type 1 and is_force_login 1. With only one of them the sign-in is refused and the
    // guest session stays.
    if (leavesGuest && !(request.linkType == 1 && request.force)) {
        throw ApiError(ResponseCode::GuestDataAlreadyPresent,
                       "This account already exists; log out of the guest account to use it");
    }
    // An existing account goes first. Example: guest G signs in with a phone that belongs to P, so
    // account is P; if the phone belongs to nobody, account is G and keeps its data; without a
    // guest it is null and an account is created.
    User* account = existing ? existing : guest;
    std::vector<Session> elsewhere;
    if (account) {
        if (account->banned)
            throw ApiError(ResponseCode::Forbidden, "You have been banned from playing the game");
        // Sessions are copied into elsewhere, because ending them later changes the store they
        // come from.
        for (const Session& session : state_.sessions.SessionsOf(account->id)) {
            if (session.deviceId != request.deviceId) elsewhere.push_back(session);
        }
        // Example: with a session on device A, a login from device B is refused unless
        // is_force_login is 1. With force, A's session is ended further down and B gets its own.
        if (!elsewhere.empty() && !request.force) {
            throw ApiError(ResponseCode::LoggedInOtherDevice, "You are logged in on another device");
        }
    }

    // The refusals above come before this first change, so a sign-in refused by them leaves
    // sessions and accounts as they were.
    if (leavesGuest) state_.EndSession(request.headerToken, 0, CloseCode::Normal);
    bool isNew = false;
    if (!account) {
        account = &CreateAccount(request, identity);
        isNew = true;
    } else if (account == guest) {
        // The upgraded guest keeps its user id and with it the wallet and history, and is_new_user
        // stays false.
        state_.users.Link(*guest, identity.type, identity.key);
        // A phone identity has no e-mail address, and an empty one must not overwrite an address
        // stored earlier.
        if (!identity.email.empty()) guest->googleEmail = identity.email;
    }
    // These devices receive a Logout push, whereas the guest session ended above was the caller's
    // own and passes 0 as its event.
    for (const Session& session : elsewhere) {
        state_.EndSession(session.token, PushEvent::Logout, CloseCode::PolicyViolation);
    }
    const std::string token = IssueToken(request, *account);
    // For accounts that are not guests, the stored device follows the latest sign-in.
    if (account->loginType != LoginType::Guest) account->deviceId = request.deviceId;
    account->pushToken = request.pushToken;
    return {ResponseCode::Success,
            "Login successful",
            {{"user_id", account->id},
             {"user_name", account->name},
             {"access_token", token},
             {"is_new_user", isNew}}};
}

// Returns the caller's present token when it already belongs to this account on this device, so
// repeated logins do not change it. Otherwise older sessions on the device end and a new token is
// issued. Sessions on other devices are left to FinishLogin.
std::string AccountApi::IssueToken(const LoginRequest& request, const User& account) {
    const Session* held = state_.sessions.Find(request.headerToken);
    if (held && held->userId == account.id && held->deviceId == request.deviceId) return held->token;
    // One session per account and device: an older one on this device ends.
    for (const Session& session : state_.sessions.SessionsOf(account.id)) {
        if (session.deviceId == request.deviceId) state_.EndSession(session.token, 0, CloseCode::Normal);
    }
    return state_.sessions.Issue(account.id, request.deviceId).token;
}

// Second step of the phone login: checks the code and then signs in. It takes the same login
// parameters again, because nothing from the first call is kept apart from the code.
ApiResult AccountApi::PhoneVerify(const ApiCall& call) {
    const LoginRequest request = ReadLoginRequest(call);
    if (call.params.OptionalInt("type", 1, 2).value_or(1) != 1) {
        throw ApiError(ResponseCode::BadRequest, "only the login verification (type 1) is offered");
    }
    const std::string phone = RequirePhone(call.params);
    const std::string code = call.params.RequireText("otp", 16);
    // A malformed code is refused before Check, so it does not reach the code store as a wrong
    // attempt.
    if (code.size() != 4 || !AllDigits(code)) {
        throw ApiError(ResponseCode::BadRequest, "parameter \"otp\" must be 4 digits");
    }
    switch (state_.otp.Check(phone, code)) {
        case OtpCheck::Locked:
            throw ApiError(ResponseCode::TooManyAttempts, kLockedMessage);
        case OtpCheck::NotRequested:
            throw ApiError(ResponseCode::InvalidOtp, "No code was sent to this number; ask for a new one");
        case OtpCheck::Expired:
            throw ApiError(ResponseCode::InvalidOtp, "The code has expired; ask for a new one");
        case OtpCheck::Wrong:
            throw ApiError(ResponseCode::InvalidOtp, "Incorrect OTP");
        case OtpCheck::Correct:
            break;
    }
    ApiResult result = FinishLogin(request, Identity{LoginType::PhoneNumber, phone, {}, {}});
    // Consumed only after FinishLogin has succeeded. If that throws, for example because of a
    // session on another device, this step is skipped and the client can repeat the call with the
    // same code and is_force_login 1.
    state_.otp.Consume(phone);
    return result;
}

ApiResult AccountApi::Logout(const ApiCall& call) {
    // Needs a call with a session. The token is copied so that EndSession does not work on a
    // reference into the session it is ending.
    const std::string token = call.session->token;
    state_.EndSession(token, 0, CloseCode::Normal);
    return {ResponseCode::Success, "Logged out", nlohmann::json::object()};
}

// Fills every field the client expects: document, bank and UPI entries are sent blank and
// unverified, and only phone and e-mail come from the account.
nlohmann::json AccountApi::PayoutDetails(const User& user) const {
    nlohmann::json details = nlohmann::json::object();
    for (const char* document : {"pan", "driving_license", "voter_id", "aadhar"}) {
        const std::string prefix = document;
        // The verified flag is named after the number key: "voter_id" gives voter_id_number and
        // voter_id_number_verified, next to voter_id_name and voter_id_dob.
        const std::string number = prefix == "pan" ? "pan_number" : prefix + "_number";
        details[number] = "";
        details[prefix + "_name"] = "";
        details[prefix + "_dob"] = "";
        details[prefix + "_front_photo"] = "";
        details[prefix + "_back_photo"] = "";
        details[number + "_verified"] = false;
    }
    const std::string email = user.googleEmail.empty() ? user.profile.email : user.googleEmail;
    // A phone counts as verified only when it is in user.phone, which sign-in sets through Link; a
    // number typed into the profile is shown but reported as unverified. The e-mail address
    // follows the same rule with googleEmail.
    details["phone"] = user.phone.empty() ? user.profile.unverifiedPhone : user.phone;
    details["phone_verified"] = !user.phone.empty();
    details["email"] = email;
    details["email_verified"] = !user.googleEmail.empty();
    details["bank_account_number"] = "";
    details["bank_account_ifsc_code"] = "";
    details["bank_account_number_verified"] = false;
    details["upi_id"] = "";
    details["upi_id_verified"] = false;
    details["max_withdrawal_amount"] = 10000;
    return details;
}

ApiResult AccountApi::MasterData(const ApiCall& call) {
    const User& user = *call.user;
    const Balances balances = state_.wallet.Get(user.id);
    return {ResponseCode::Success,
            "Success",
            {{"user_details", UserDetailsJson(user, balances.amountAdded, balances.bonus, balances.winnings)},
             {"payout_details", PayoutDetails(user)},
             {"master_iap", StoreCatalogue()},
             {"room_active", state_.hall.RoomActive(user.id)}}};
}

ApiResult AccountApi::HomeScreen(const ApiCall&) {
    return {ResponseCode::Success, "Success", nlohmann::json::object()};
}

nlohmann::json AccountApi::PlayerDetail(const User& user) const {
    const Balances balances = state_.wallet.Get(user.id);
    nlohmann::json detail = UserDetailsJson(user, balances.amountAdded, balances.bonus, balances.winnings);
    // Rounded to a whole number with halves away from zero, so a total of 10.5 is sent as 11,
    // while the separate balances stay unrounded.
    detail["wallet_balance"] = std::llround(balances.Total());
    return detail;
}

nlohmann::json AccountApi::UserUpdateData(const User& user) const {
    const UserProfile& p = user.profile;
    return {{"user_id", user.id},
            {"user_name", user.name},
            {"first_name", p.firstName},
            {"last_name", p.lastName},
            {"temp_email_id", p.email},
            {"email_id", user.googleEmail},
            {"dob", p.dob},
            {"gender", std::to_string(p.gender)},
            {"phone", user.phone.empty() ? p.unverifiedPhone : user.phone},
            {"address", p.address},
            {"city", p.city},
            {"pincode", p.pincode},
            {"state", p.state},
            {"country", p.country},
            {"is_hidden", p.isHidden},
            {"can_display_full_name", p.canDisplayFullName},
            {"enable_notification", user.enableNotification == 1}};
}

// Writes fields straight into user and may throw after some are set, so the caller must pass a
// copy. Returns whether the request named a field.
bool AccountApi::ApplyProfileFields(const Params& params, User& user) const {
    bool changed = false;
    if (const auto notify = params.OptionalInt("enable_notification", 0, 2)) {
        // 1 switches notifications on; 0 and 2 both store 0.
        user.enableNotification = *notify == 1 ? 1 : 0;
        changed = true;
    }
    if (const auto language = params.OptionalText("language", 8)) {
        if (*language != "en" && *language != "hi") {
            throw ApiError(ResponseCode::BadRequest, "parameter \"language\" must be \"en\" or \"hi\"");
        }
        user.language = *language;
        changed = true;
    }
    if (const auto picture = params.OptionalText("profile_picture", 256)) {
        // Pictures come only through the upload; an id from the client can only clear the picture.
        if (!picture->empty()) throw ApiError(ResponseCode::BadRequest, "unknown profile picture");
        changed = true;
    }
    return changed;
}

// Works like ApplyProfileFields, and its result also decides which form of answer Update sends.
bool AccountApi::ApplyAccountFields(const Params& params, User& user) const {
    bool changed = false;
    if (const auto name = params.OptionalText("user_name", 64)) {
        if (!IsUsername(*name)) {
            throw ApiError(ResponseCode::UsernameNotAlphanumeric,
                           "A username has 3 to 20 letters, digits or underscores");
        }
        const User* other = state_.users.FindByName(*name);
        // Compared by id, not by address, because user is a copy and its address differs from the
        // stored record. This lets users send their present name again.
        if (other && other->id != user.id)
            throw ApiError(ResponseCode::UsernameTaken, "Username already taken");
        user.name = *name;
        user.hasUsernameChanged = 1;
        changed = true;
    }
    if (const auto full = params.OptionalInt("can_display_full_name", 1, 2)) {
        // Here 1 means yes and 2 means no, while is_profile_hidden below uses 1 and 0.
        user.profile.canDisplayFullName = *full == 1;
        changed = true;
    }
    if (const auto hidden = params.OptionalInt("is_profile_hidden", 0, 1)) {
        user.profile.isHidden = *hidden == 1;
        changed = true;
    }
    if (const auto email = params.OptionalText("email_id", 100)) {
        if (!IsEmail(*email))
            throw ApiError(ResponseCode::BadRequest, "parameter \"email_id\" is not an e-mail address");
        user.profile.email = *email;
        changed = true;
    }
    if (params.Has("phone")) {
        // Goes into unverifiedPhone and leaves the sign-in number user.phone alone, since no code
        // has confirmed it.
        user.profile.unverifiedPhone = RequirePhone(params);
        changed = true;
    }
    if (const auto password = params.OptionalText("password", 64)) {
        if (password->size() < 6)
            throw ApiError(ResponseCode::BadRequest, "a password has at least 6 characters");
        // Only the hash is stored, not the password itself.
        user.passwordHash = HashPassword(*password);
        changed = true;
    }
    if (const auto gender = params.OptionalInt("gender", 0, 3)) {
        user.profile.gender = static_cast<int>(*gender);
        changed = true;
    }
    // Pairs each parameter with a pointer to its profile member, so one loop handles all plain
    // texts. An empty value that arrives as present overwrites the old one.
    const std::pair<const char*, std::string UserProfile::*> texts[] = {
        {"first_name", &UserProfile::firstName},
        {"last_name", &UserProfile::lastName},
        {"dob", &UserProfile::dob},
        {"address", &UserProfile::address},
        {"city", &UserProfile::city},
        {"pincode", &UserProfile::pincode},
        {"state", &UserProfile::state},
        {"country", &UserProfile::country}};
    for (const auto& [key, field] : texts) {
        if (const auto value = params.OptionalText(key, 100)) {
            user.profile.*field = *value;
            changed = true;
        }
    }
    return changed;
}

ApiResult AccountApi::Update(const ApiCall& call) {
    const Params& params = call.params;
    const auto updateType = params.RequireInt("update_type", 1, 7);
    // A request with this parameter is answered here, and any profile fields in it are not
    // applied.
    if (const auto clear = params.OptionalInt("clear_device_id", 0, 1)) {
        User& user = *call.user;
        if (*clear == 1) {
            user.pushToken.clear();
            // The client signs out after this answer, so its token ends here too.
            const std::string token = call.session->token;
            state_.EndSession(token, 0, CloseCode::Normal);
        }
        return {ResponseCode::Success, "Device token cleared", UserUpdateData(user)};
    }
    // Checked on a copy, so a request with one bad field changes nothing.
    User updated = *call.user;
    const bool profile = ApplyProfileFields(params, updated);
    const bool account = ApplyAccountFields(params, updated);
    // Update types 1 and 4 may come without a field and then simply return the current data; the
    // other types need at least one.
    if (!profile && !account && updateType != 1 && updateType != 4) {
        throw ApiError(ResponseCode::BadRequest, "nothing to update: the request names no field");
    }
    *call.user = std::move(updated);
    // When both groups of fields changed, the account form of the answer is used.
    return {ResponseCode::Success, "Profile updated",
            account ? UserUpdateData(*call.user) : PlayerDetail(*call.user)};
}

ApiResult AccountApi::Details(const ApiCall& call) {
    return {ResponseCode::Success, "Success", PlayerDetail(*call.user)};
}

ApiResult AccountApi::GameHistory(const ApiCall& call) {
    const User& user = *call.user;
    nlohmann::json games = nlohmann::json::array();
    // Sends at most the first 50 entries, in the order in which the history holds them.
    for (std::size_t i = 0; i < user.history.size() && i < 50; ++i) {
        const GameRecord& game = user.history[i];
        games.push_back({{"game_id", game.gameId}, {"rank", game.rank}, {"amount_won", game.amountWon}});
    }
    return {ResponseCode::Success, "Success", {{"user_id", user.id}, {"game_list", std::move(games)}}};
}

}  // namespace Zorvik::Server
