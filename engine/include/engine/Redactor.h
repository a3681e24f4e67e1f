#pragma once

#include <span>
#include <string>
#include <string_view>

namespace Zorvik::Engine {

// A word that makes a field name secret when one of `next` follows it ("account" then "number").
struct SecretWordPair {
    std::string_view word;
    std::span<const std::string_view> next;
};

// Which field names hold secrets: the app's policy. Names are split into lower-case words at '_',
// '-' and camelCase humps; one secret word makes the name secret, unless the name is a flag (its
// first word one of flagPrefixes) or metadata about a secret (its last word one of
// metadataSuffixes). The lists are not copied: they must outlive every redactor that uses them.
struct SecretWords {
    std::span<const std::string_view> words;      // a whole word
    std::span<const std::string_view> prefixes;   // a word that starts so
    std::span<const std::string_view> suffixes;   // a word that ends so
    std::span<const std::string_view> fragments;  // a word that contains it
    std::span<const SecretWordPair> pairs;
    std::span<const std::string_view> flagPrefixes;
    std::span<const std::string_view> metadataSuffixes;
};

// Replaces the values of secret fields in a log line with "***" and keeps everything else.
// Recognised forms: key=value (form fields, URL queries), "key":"value" and "key":123 (JSON, also
// escaped inside a JSON string), key: value (headers) and "Bearer <token>". Safe on arbitrary bytes.
// Without secret words only bearer tokens are masked.
class Redactor {
public:
    Redactor() = default;
    explicit Redactor(SecretWords words) : words_(words) {}

    std::string Redact(std::string_view line) const;
    // True for field names that hold secrets; a secret word inside another word ("pincode") is not one.
    bool IsSecretKey(std::string_view key) const;

private:
    SecretWords words_;
};

}  // namespace Zorvik::Engine
