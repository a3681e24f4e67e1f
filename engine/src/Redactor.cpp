/*
 * Copies a line of text and replaces the values of secret keys and bearer tokens with a mask.
 * Redact walks over runs of key characters; each run is tried as the bearer keyword and then as a
 * key followed by ':' or '='. A key is judged by splitting it into lower-case words and matching
 * them against the lists in words_. Ranges are half-open byte offsets into the line, and text
 * outside the masked ones is copied unchanged.
 */
#include "engine/Redactor.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace Zorvik::Engine {
namespace {

constexpr std::string_view kMask = "***";

// These tests cover ASCII alone and ignore the locale, so bytes of multi-byte UTF-8 characters are
// never letters and end a key.
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) { return IsLower(c) || IsUpper(c) || IsDigit(c); }
// A dot is not included, so in "user.token=x" the key that stands before the separator is "token".
bool IsKeyChar(char c) { return IsAlnum(c) || c == '_' || c == '-'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsSpace(char c) { return IsBlank(c) || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
char ToLower(char c) { return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

// Characters of an RFC 6750 bearer token.
bool IsBearerChar(char c) {
    return IsAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '+' || c == '/' || c == '=';
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return ToLower(x) == ToLower(y); });
}

bool OneOf(std::string_view word, std::span<const std::string_view> list) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

// Words arrive in lower case from SplitWords and are compared exactly, so list entries with
// capitals would not match.
bool IsSecretWord(const SecretWords& secret, const std::vector<std::string>& words, std::size_t i) {
    const std::string_view word = words[i];
    const std::string_view next = i + 1 < words.size() ? std::string_view(words[i + 1]) : std::string_view();
    if (OneOf(word, secret.words)) return true;
    const auto any = [&](std::span<const std::string_view> list, auto matches) {
        return std::any_of(list.begin(), list.end(), matches);
    };
    if (any(secret.prefixes, [&](std::string_view p) { return word.starts_with(p); })) return true;
    if (any(secret.suffixes, [&](std::string_view p) { return word.ends_with(p); })) return true;
    if (any(secret.fragments, [&](std::string_view p) { return word.find(p) != std::string_view::npos; }))
        return true;
    // A pair counts only when its second word follows directly: with "card" and "number" paired,
    // cardNumber matches and cardColor does not. For the last word, next is empty.
    return std::any_of(secret.pairs.begin(), secret.pairs.end(), [&](const SecretWordPair& pair) {
        return word == pair.word && OneOf(next, pair.next);
    });
}

// "accessToken" → access, token; "IFSCCode" → ifsc, code; "X-Pan_number" → x, pan, number.
std::vector<std::string> SplitWords(std::string_view key) {
    std::vector<std::string> words;
    std::string current;
    const auto flush = [&] {
        if (!current.empty()) words.push_back(std::move(current));
        // A moved-from string has an unspecified value, so it is emptied explicitly.
        current.clear();
    };
    for (std::size_t i = 0; i < key.size(); ++i) {
        const char c = key[i];
        if (!IsAlnum(c)) {
            flush();
            continue;
        }
        if (IsUpper(c) && !current.empty()) {
            // In range: a non-empty current means that the character before this one was added to
            // it.
            const char previous = key[i - 1];
            const char next = i + 1 < key.size() ? key[i + 1] : '\0';
            // A capital starts a word after a lower-case letter or digit, or when it follows a
            // capital and precedes a lower-case letter. In "IFSCCode" the second C comes before
            // 'o' and splits there; "key2Value" gives key2 and value.
            if (IsLower(previous) || IsDigit(previous) || (IsUpper(previous) && IsLower(next))) flush();
        }
        current += ToLower(c);
    }
    flush();
    return words;
}

struct Range {
    std::size_t begin;
    std::size_t end;
};

struct Value {
    Range range;
    // Tells a quoted "true", which Redact masks, from a bare true, which it leaves.
    bool quoted;
};

// End of a quoted value starting after its opening quote at `p`, or npos when the line ends first.
std::size_t FindClosingQuote(std::string_view s, std::size_t p, char quote, bool escapedQuote) {
    while (p < s.size()) {
        const char c = s[p];
        // Here the closing quote is written as a backslash and a quote, as in JSON held inside a
        // string. The position returned is that of the backslash, so both characters stay outside
        // the value.
        if (escapedQuote) {
            if (c == '\\' && p + 1 < s.size() && s[p + 1] == '\\') {
                p += 2;
                continue;
            }
            if (c == '\\' && p + 1 < s.size() && s[p + 1] == quote) return p;
        } else {
            if (c == '\\') {
                // Skips the escaped character too, so an escaped quote does not end the value.
                // This may step past the end, which the loop condition handles.
                p += 2;
                continue;
            }
            if (c == quote) return p;
        }
        if (c == '\n') return std::string_view::npos;
        ++p;
    }
    return std::string_view::npos;
}

std::size_t LineEnd(std::string_view s, std::size_t p) {
    const std::size_t newline = s.find('\n', p);
    return newline == std::string_view::npos ? s.size() : newline;
}

// Where an unquoted value stops depends on how its key was written. After a quoted key or '='
// white space ends it; after a bare key and ':' blanks belong to it, so "password: a b, c" yields
// "a b".
bool EndsBareValue(char c, bool jsonKey, char separator) {
    if (jsonKey) return c == ',' || c == '}' || c == ']' || c == '"' || c == '\'' || c == '\\' || IsSpace(c);
    if (separator == '=') {
        return c == '&' || c == ';' || c == ',' || c == '"' || c == '\'' || c == ')' || c == ']' ||
               c == '}' || c == '#' || c == '<' || c == '>' || IsSpace(c);
    }
    return c == '\r' || c == '\n' || c == ',' || c == ';' || c == '&' || c == '}' || c == ']' || c == '"' ||
           c == '\'' || c == '<' || c == '>';
}

// The value that the word s[start, end) introduces as a key, if it is followed by ':' or '='.
std::optional<Value> FindValue(std::string_view s, std::size_t start, std::size_t end) {
    const std::size_t n = s.size();
    std::size_t p = end;
    bool jsonKey = false;
    // A key counts as quoted when the same quote stands on both sides, either plain or as a
    // backslash and double quote on each side.
    if (start > 0 && (s[start - 1] == '"' || s[start - 1] == '\'')) {
        const char quote = s[start - 1];
        if (p < n && s[p] == quote) {
            jsonKey = true;
            p += 1;
        } else if (quote == '"' && start >= 2 && s[start - 2] == '\\' && p + 1 < n && s[p] == '\\' &&
                   s[p + 1] == '"') {
            jsonKey = true;
            p += 2;
        }
    }
    while (p < n && IsBlank(s[p])) ++p;
    if (p >= n || (s[p] != ':' && s[p] != '=')) return std::nullopt;
    const char separator = s[p++];
    while (p < n && IsBlank(s[p])) ++p;
    // The line ends after the separator; the empty range tells Redact that there is nothing to
    // mask.
    if (p >= n) return Value{{p, p}, false};

    const char first = s[p];
    // An object or array is not one value. Redact goes on scanning inside it and judges the inner
    // keys by their own names.
    if (first == '{' || first == '[') return std::nullopt;
    const bool escapedQuote = first == '\\' && p + 1 < n && s[p + 1] == '"';
    if (first == '"' || first == '\'' || escapedQuote) {
        const char quote = escapedQuote ? '"' : first;
        const std::size_t open = p + (escapedQuote ? 2 : 1);
        const std::size_t close = FindClosingQuote(s, open, quote, escapedQuote);
        // Without a closing quote, as in a line cut short, the value runs to the end of the line.
        return Value{{open, close == std::string_view::npos ? LineEnd(s, open) : close}, true};
    }
    std::size_t q = p;
    while (q < n && !EndsBareValue(s[q], jsonKey, separator)) ++q;
    // Blanks before the terminator are left out, so they survive after the mask.
    std::size_t valueEnd = q;
    while (valueEnd > p && IsBlank(s[valueEnd - 1])) --valueEnd;
    return Value{{p, valueEnd}, false};
}

bool IsLiteral(std::string_view value) {
    return EqualsIgnoreCase(value, "true") || EqualsIgnoreCase(value, "false") ||
           EqualsIgnoreCase(value, "null");
}

// The token after "Bearer ", or nothing when `word` is not that keyword.
std::optional<Range> BearerToken(std::string_view s, std::string_view word, std::size_t end) {
    if (!EqualsIgnoreCase(word, "bearer")) return std::nullopt;
    std::size_t p = end;
    while (p < s.size() && IsBlank(s[p])) ++p;
    // At least one blank must follow the keyword; "bearer=x" is left to the key and value rule.
    if (p == end) return std::nullopt;
    const std::size_t begin = p;
    while (p < s.size() && IsBearerChar(s[p])) ++p;
    if (p == begin) return std::nullopt;
    return Range{begin, p};
}

}  // namespace

bool Redactor::IsSecretKey(std::string_view key) const {
    const std::vector<std::string> words = SplitWords(key);
    if (words.empty()) return false;
    // These lists win over the secret words, but only for keys of two or more words, so a key that
    // is just one listed word is still tested below.
    if (words.size() > 1 && (OneOf(std::string_view(words.front()), words_.flagPrefixes) ||
                             OneOf(std::string_view(words.back()), words_.metadataSuffixes)))
        return false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (IsSecretWord(words_, words, i)) return true;
    }
    return false;
}

std::string Redactor::Redact(std::string_view line) const {
    std::string out;
    out.reserve(line.size());
    std::size_t copied = 0;
    // Ranges must come in rising order without overlap, since each call first copies the text
    // between the previous range and this one.
    const auto mask = [&](Range range) {
        out.append(line.substr(copied, range.begin - copied));
        out.append(kMask);
        copied = range.end;
    };

    std::size_t i = 0;
    while (i < line.size()) {
        if (!IsKeyChar(line[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < line.size() && IsKeyChar(line[i])) ++i;
        const std::string_view word = line.substr(start, i - start);

        // Tried at each word, so when Authorization is not a secret key, "Authorization: Bearer
        // abc" still becomes "Authorization: Bearer ***".
        if (const auto token = BearerToken(line, word, i)) {
            mask(*token);
            i = token->end;
            continue;
        }
        const auto value = FindValue(line, start, i);
        // i stays just behind the key, so the value is scanned for keys as well: in
        // "url=a?token=b" the scan goes on to reach token.
        if (!value || !IsSecretKey(word)) continue;
        const Range range = value->range;
        const std::string_view text = line.substr(range.begin, range.end - range.begin);
        // With password as a secret key, "password=abc&x=1" has the value range 9 to 12 and
        // becomes "password=***&x=1". Empty values and a bare true, false or null stay as they
        // are.
        if (!text.empty() && (value->quoted || !IsLiteral(text))) mask(range);
        // Continues behind the value, so its text is not read as keys and later ranges cannot
        // overlap it.
        i = std::max(i, range.end);
    }
    out.append(line.substr(copied));
    return out;
}

}  // namespace Zorvik::Engine
