/*
 * Reads single values out of saved JSON and throws rather than repair or clamp a bad one.
 * SavedInt, SavedAmount and SavedIdNumber check the range themselves and throw DamagedState;
 * SavedText and SavedFlag rely on nlohmann's own type check, so code that loads a state has to
 * expect both kinds of exception.
 */
#include "SavedValue.h"

#include <charconv>
#include <cmath>

namespace Zorvik::Server {

namespace {

[[noreturn]] void Refuse(const char* name, const std::string& what) {
    throw DamagedState(std::string("\"") + name + "\" " + what);
}

}  // namespace

std::int64_t SavedInt(const nlohmann::json& object, const char* name, std::int64_t min, std::int64_t max) {
    const nlohmann::json& value = object.at(name);
    // The unsigned case comes first because is_number_integer is also true for unsigned values.
    // Read as signed, 18446744073709551615 would become -1 and could pass a negative min, so it is
    // compared with max while still unsigned. A fraction is refused, and so is 5.0, which nlohmann
    // parses as a float.
    const bool inRange =
        value.is_number_unsigned() ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(max) &&
                                         static_cast<std::int64_t>(value.get<std::uint64_t>()) >= min
        : value.is_number_integer() ? value.get<std::int64_t>() >= min && value.get<std::int64_t>() <= max
                                    : false;
    if (!inRange) {
        Refuse(name, "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                         ", not " + value.dump());
    }
    return value.get<std::int64_t>();
}

double SavedAmount(const nlohmann::json& object, const char* name, double min, double max) {
    const nlohmann::json& value = object.at(name);
    // Anything but a number becomes NAN and fails the finite check below, so a wrong type and a
    // bad amount share one error. Whole numbers are accepted.
    const double amount = value.is_number() ? value.get<double>() : NAN;
    if (!std::isfinite(amount) || amount < min || amount > max)
        Refuse(name, "is out of range: " + value.dump());
    return amount;
}

std::string SavedText(const nlohmann::json& object, const char* name) {
    return object.at(name).get<std::string>();
}

bool SavedFlag(const nlohmann::json& object, const char* name) { return object.at(name).get<bool>(); }

std::int64_t SavedIdNumber(const std::string& id) {
    std::int64_t number = 0;
    const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), number);
    // An empty id fails the first test, which keeps front() from being called on an empty string.
    // "12x" fails on end, "007" on its leading zero, and "-5", which from_chars does read, on
    // number < 1. Each number thus has a single accepted spelling.
    if (ec != std::errc() || end != id.data() + id.size() || id.front() == '0' || number < 1 ||
        number > kMaxSavedId) {
        throw DamagedState("\"" + id + "\" is not an id this server gives out");
    }
    return number;
}

}  // namespace Zorvik::Server
