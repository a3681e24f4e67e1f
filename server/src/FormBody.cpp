/*
 * Converts between form text and name/value fields. ParseForm cuts the body at "&" and at the
 * first "=", then passes both halves through PercentDecode, which also checks the decoded bytes
 * with IsValidUtf8. The first problem ends the parse with an error text and no fields. FormEncode
 * goes the other way and escapes whatever is outside the unreserved set.
 */
#include "FormBody.h"

#include <algorithm>
#include <cstdint>

namespace Zorvik::Server {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// Works byte by byte, so a space becomes %20 and "é" becomes %C3%A9. As "+" is escaped too, the
// output decodes the same whichever way PercentDecode treats a plus.
void AppendEncoded(std::string& out, std::string_view text) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (IsUnreserved(b)) {
            out.push_back(c);
            continue;
        }
        out.push_back('%');
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 0x0f]);
    }
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if ((lead & 0xe0) == 0xc0) {
            length = 2;
            code = lead & 0x1f;
        } else if ((lead & 0xf0) == 0xe0) {
            length = 3;
            code = lead & 0x0f;
        } else if ((lead & 0xf8) == 0xf0) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) return false;
            code = (code << 6) | (next & 0x3f);
        }
        // A code point must use its shortest form: C0 AF would decode to 0x2F, which fits in one
        // byte, so it is refused. Surrogates and values above 0x10FFFF are refused as well.
        const bool overlong =
            (length == 2 && code < 0x80) || (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (overlong || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
        i += length;
    }
    return true;
}

std::optional<std::string> PercentDecode(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+' && plusIsSpace) {
            out.push_back(' ');
            continue;
        }
        if (c != '%') {
            out.push_back(c);
            continue;
        }
        // Both hex digits must be present: "%4" has size 2, so at i = 0 the test 2 >= 2 rejects
        // it, while "%41" passes.
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = HexValue(text[i + 1]);
        const int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    // The check waits for the whole output because one character can span several escapes, as in
    // %C3%A9.
    if (!IsValidUtf8(out)) return std::nullopt;
    return out;
}

FormParse ParseForm(std::string_view body) {
    FormFields fields;
    std::size_t start = 0;
    while (start <= body.size()) {
        // Without a further "&" the part runs to the end, and start then becomes size + 1, which
        // ends the loop. An empty body makes one pass with an empty part and yields no fields.
        const std::size_t end = std::min(body.find('&', start), body.size());
        const std::string_view part = body.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        const auto equals = part.find('=');
        if (equals == std::string_view::npos) {
            return {std::nullopt, "the body is not a form: a field has no \"=\""};
        }
        // Splitting comes before decoding, so %26 and %3D stay data, and "a=b=c" gives the value
        // "b=c".
        auto name = PercentDecode(part.substr(0, equals), true);
        auto value = PercentDecode(part.substr(equals + 1), true);
        if (!name || !value)
            return {std::nullopt, "the body is not a form: a field has a bad escape or is not UTF-8"};
        if (name->empty()) return {std::nullopt, "the body is not a form: a field has no name"};
        // Names are compared after decoding, so "a" and "%61" count as the same field.
        if (fields.contains(*name)) {
            return {std::nullopt, "the body is not a form: the field \"" + *name + "\" appears twice"};
        }
        fields.emplace(std::move(*name), std::move(*value));
    }
    return {std::move(fields), {}};
}

std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out.push_back('&');
        AppendEncoded(out, name);
        out.push_back('=');
        AppendEncoded(out, value);
    }
    return out;
}

}  // namespace Zorvik::Server
