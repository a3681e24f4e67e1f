#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace Zorvik::Core {

// Reads a record from JSON text through `read`, which fills it from the object. False, with the
// reason in `error`, when the text is not JSON, nests too deep, is not an object or `read` refuses
// it. Never throws.
bool ParseRecordWith(std::string_view text, std::string* error,
                     const std::function<void(const nlohmann::json& object)>& read);

}  // namespace Zorvik::Core
