#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zorvik::Server {

using FormFields = std::map<std::string, std::string, std::less<>>;

struct FormParse {
    std::optional<FormFields> fields;
    std::string error;
};

// Strict application/x-www-form-urlencoded: a bad escape, a field without "=", a repeated name or text that
// is not UTF-8 rejects the whole body rather than guessing what was meant.
FormParse ParseForm(std::string_view body);

std::optional<std::string> PercentDecode(std::string_view text, bool plusIsSpace);
std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields);
bool IsValidUtf8(std::string_view text);

}  // namespace Zorvik::Server
