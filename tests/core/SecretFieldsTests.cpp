/*
 * Checks the engine's redactor when it is given the app's secret words: the values of secret keys
 * become *** and the rest of the line stays as it was. Line templates with the placeholders K and
 * V are combined with lists of secret and harmless keys, and one template gives both the input and
 * the expected line. Separate tests cover mixed or broken lines and random bytes, where a second
 * pass must change nothing more.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "core/SecretFields.h"
#include "engine/Redactor.h"

namespace Zorvik::Core {
namespace {

// The app's redaction: the engine's redactor with the app's secret words.
std::string Redact(std::string_view line) { return Engine::Redactor(SecretFields()).Redact(line); }

// The search goes on behind the inserted text, so a replacement may contain what it replaces.
// Putting ACCESS_TOKEN in for K would otherwise find its own K again and never end. The text to
// look for must not be empty.
std::string Replace(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

struct Form {
    const char* name;
    const char* line;  // K stands for the key, V for the value
};

// Every form also carries a harmless room value, before or after the secret, which shows that the
// mask ends where the secret value does.
constexpr Form kForms[] = {
    {"json string", R"({"K":"V","room":7})"},
    {"json spaced", R"({ "K" : "V" , "room": 7 })"},
    {"json number", R"({"K":4711,"room":7})"},
    {"json escaped in a string", R"({"body":"{\"K\":\"V\",\"room\":7}"})"},
    {"form", "K=V&room=7"},
    {"url query", "POST http://127.0.0.1/api/user?room=7&K=V"},
    {"header", "K: V\r\nroom: 7"},
    {"single quoted", "{'K': 'V', 'room': 7}"},
};

// The same words appear in snake case, camel case, capitals and header style, since matching must
// not depend on the spelling. No key may contain a capital V, because the value is filled in after
// the key.
constexpr const char* kSecretKeys[] = {
    "access_token",
    "id_token",
    "device_token",
    "android_push_token",
    "accessToken",
    "X-Access-Token",
    "ACCESS_TOKEN",
    "otp",
    "otp_code",
    "OTP",
    "password",
    "newPassword",
    "passwd",
    "pin",
    "mpin",
    "PIN",
    "account_number",
    "accountNumber",
    "bank_account_number",
    "ifsc",
    "ifsc_code",
    "IFSCCode",
    "pan",
    "pan_number",
    "pan_card",
    "PAN",
    "aadhar",
    "aadhaar_number",
    "upi_id",
    "vpa",
    "card_number",
    "cvv",
    "client_secret",
};

// Lookalikes: a secret word inside another word, or a flag or metadata about a secret.
constexpr const char* kPlainKeys[] = {
    "shipping",
    "pincode",
    "spinner",
    "opinion",
    "panel",
    "span",
    "company",
    "token_type",
    "tokens",
    "is_otp_verified",
    "pan_number_verified",
    "upi_id_verified",
    "otp_resend",
    "can_move_token",
    "code",
    "responseCode",
    "bank_name",
    "pawn_id",
};

// The number form gets digits, as its value stands without quotes; the others get a text. That
// text has a capital V of its own, which Replace does not visit again.
std::string ValueFor(const Form& form) {
    return std::string_view(form.line).find("K\":4711") != std::string_view::npos ? "4711" : "s3cr3t.V4lue";
}

TEST(Redactor, MasksSecretValuesInEveryForm) {
    for (const Form& form : kForms) {
        for (const char* key : kSecretKeys) {
            // The number 4711 is first turned into V, so that form can be filled like the others.
            // With the key pin, the input {"pin":4711,"room":7} must become {"pin":***,"room":7}.
            const std::string templ = Replace(Replace(form.line, "4711", "V"), "K", key);
            const std::string line = Replace(templ, "V", ValueFor(form));
            const std::string expected = Replace(templ, "V", "***");
            EXPECT_EQ(Redact(line), expected) << form.name << " / " << key;
        }
    }
}

TEST(Redactor, LeavesLookalikeKeysAlone) {
    for (const Form& form : kForms) {
        for (const char* key : kPlainKeys) {
            const std::string line =
                Replace(Replace(Replace(form.line, "4711", "V"), "K", key), "V", ValueFor(form));
            EXPECT_EQ(Redact(line), line) << form.name << " / " << key;
        }
    }
}

TEST(Redactor, HandlesMixedAndAwkwardLines) {
    struct Case {
        const char* line;
        const char* expected;
    };
    // An escaped quote does not end a value, and a value that is cut off is masked to the end of
    // the line. Empty values, null, true, false and nested objects stay as they are. An
    // Authorization header loses its whole value, while a Bearer elsewhere keeps the word and
    // loses what follows. In the "nothing = secret" line the secret word is the value and not the
    // key, so nothing is masked.
    const Case cases[] = {
        {R"({"access_token":"a1","otp":"1234","name":"Asha","pan_number":"AB12F"} ?access_token=b2&pin=3)",
         R"({"access_token":"***","otp":"***","name":"Asha","pan_number":"***"} ?access_token=***&pin=***)"},
        {"Authorization: Bearer eyJ.abc-_~+/=", "Authorization: ***"},
        {"retrying with Bearer eyJ.abc now", "retrying with Bearer *** now"},
        {R"({"token_type":"bearer","expires_in":60})", R"({"token_type":"bearer","expires_in":60})"},
        {R"({"password":"a\"b,c","next":1})", R"({"password":"***","next":1})"},
        {R"({"password":"cut off)", R"({"password":"***)"},
        {R"({"otp":null,"access_token":true,"pin":false})",
         R"({"otp":null,"access_token":true,"pin":false})"},
        {"password=&user=bob", "password=&user=bob"},
        {R"({"access_token":{"nested":1}})", R"({"access_token":{"nested":1}})"},
        {"user.password = hunter2 for bob", "user.password = *** for bob"},
        {"otp: 551122, resend in 30 s", "otp: ***, resend in 30 s"},
        {"wss://127.0.0.1:8080/ws?access_token=tok#frag", "wss://127.0.0.1:8080/ws?access_token=***#frag"},
        {"12:30:00 plain line, nothing = secret", "12:30:00 plain line, nothing = secret"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Redact(c.line), c.expected) << c.line;
}

TEST(Redactor, SurvivesArbitraryBytesAndIsStable) {
    // The fixed seed repeats the same lines on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    using namespace std::string_literals;  // the alphabet holds a NUL byte
    // The s suffix keeps the full length; built from a plain literal, the string would end at the
    // NUL and lose its last three bytes.
    const std::string alphabet = "\"'\\:=&?{}[], \r\n\tpinotpaccess_token Bearer x9\0\xff\x80"s;
    std::uniform_int_distribution<int> length(0, 120);
    std::uniform_int_distribution<int> anyByte(0, 255);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    for (int round = 0; round < 3000; ++round) {
        std::string line;
        const int n = length(random);
        for (int i = 0; i < n; ++i) {
            // One round in three uses arbitrary bytes. The others draw from the alphabet, whose
            // quotes, separators and letters of secret words are likelier to form something close
            // to a key and value.
            line.push_back(round % 3 == 0 ? static_cast<char>(anyByte(random)) : alphabet[pick(random)]);
        }
        const std::string once = Redact(line);
        // Redacting a redacted line must leave it alone, so *** may not be taken for a new value
        // or shift where one ends. The line is printed escaped, as it may hold unprintable bytes.
        EXPECT_EQ(Redact(once), once) << testing::PrintToString(line);
    }
}

}  // namespace
}  // namespace Zorvik::Core
