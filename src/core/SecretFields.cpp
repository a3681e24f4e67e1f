/*
 * Collects the word lists that describe secret field names into one compile-time SecretWords
 * object, which SecretFields hands out by reference. Some lists name secrets, others the flags and
 * metadata that only talk about a secret.
 */
#include "core/SecretFields.h"

#include <array>
#include <string_view>

namespace Zorvik::Core {
namespace {

// The sizes of these arrays are written out: a word too many does not compile, a word too few
// leaves an empty string in the list.
constexpr std::array<std::string_view, 25> Words = {
    "pin",          "mpin",     "pwd",         "passcode",      "cvv",       "cvc",     "ifsc",
    "pan",          "vpa",      "upi",         "authorization", "phone",     "mobile",  "accountnumber",
    "accountno",    "accno",    "cardnumber",  "cardno",        "pannumber", "pancard", "upiid",
    "mobilenumber", "mobileno", "phonenumber", "phoneno"};
constexpr std::array<std::string_view, 4> Prefixes = {"otp", "ifsc", "aadha", "adha"};
constexpr std::array<std::string_view, 1> Suffixes = {"token"};
constexpr std::array<std::string_view, 3> Fragments = {"password", "passwd", "secret"};
constexpr std::array<std::string_view, 3> NumberWords = {"number", "no", "num"};
constexpr std::array<std::string_view, 1> AccountWord = {"account"};
// Covers names in two words, such as "account" with "no"; the joined spelling "accountno" stands
// in Words.
constexpr std::array<Engine::SecretWordPair, 4> Pairs = {{
    {"account", NumberWords},
    {"acc", NumberWords},
    {"card", NumberWords},
    {"bank", AccountWord},
}};
constexpr std::array<std::string_view, 11> FlagPrefixes = {
    "is", "has", "can", "should", "show", "use", "enable", "enabled", "max", "min", "num"};
// "type" and "length" are here for names such as "token_type" and "pin_length".
constexpr std::array<std::string_view, 24> MetadataSuffixes = {
    "verified", "verify",  "verification", "validated", "valid",    "timestamp", "time",     "at",
    "expiry",   "expires", "expire",       "ttl",       "type",     "length",    "len",      "count",
    "status",   "state",   "resend",       "sent",      "attempts", "limit",     "required", "enabled"};

// The lists are matched by position, so their order here must follow SecretWords.
constexpr Engine::SecretWords Fields{Words, Prefixes,     Suffixes,        Fragments,
                                     Pairs, FlagPrefixes, MetadataSuffixes};

}  // namespace

const Engine::SecretWords& SecretFields() { return Fields; }

}  // namespace Zorvik::Core
