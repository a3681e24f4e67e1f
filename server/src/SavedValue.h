#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace Zorvik::Server {

// A state file holds a value this server could not have written; the whole file is refused.
class DamagedState : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// No id or count this server writes comes near this; what grows from it cannot overflow.
inline constexpr std::int64_t kMaxSavedId = 1'000'000'000'000'000;
// Rupees; far beyond any balance, and still exact in a double.
inline constexpr double kMaxSavedAmount = 1e12;

// The member `name` of `object`, checked: a whole number from min to max, an amount from min to max (finite),
// text, a flag. Anything else throws DamagedState (or nlohmann's exception for a missing member).
std::int64_t SavedInt(const nlohmann::json& object, const char* name, std::int64_t min, std::int64_t max);
double SavedAmount(const nlohmann::json& object, const char* name, double min, double max);
std::string SavedText(const nlohmann::json& object, const char* name);
bool SavedFlag(const nlohmann::json& object, const char* name);
// An id the server gives out: decimal digits without a leading zero, from 1 to kMaxSavedId.
std::int64_t SavedIdNumber(const std::string& id);

}  // namespace Zorvik::Server
