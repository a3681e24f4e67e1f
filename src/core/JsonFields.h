#pragma once

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/RecordText.h"
#include "engine/Log.h"

namespace Zorvik::Core {

// A member that is there but holds what its field cannot take (text for a number, a fraction or
// an out-of-range number for an integer, ...). Thrown only for members read with ReadStrictField.
class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace Detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

[[noreturn]] inline void Fail(const char* key, const char* expected) {
    throw RecordError(std::string("member \"") + key + "\" is not " + expected);
}

template <class T>
T ToInteger(const nlohmann::json& value, const char* key) {
    using Limits = std::numeric_limits<T>;
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (std::cmp_greater(number, Limits::max())) Fail(key, "a number in range");
        return static_cast<T>(number);
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (std::cmp_less(number, Limits::min()) || std::cmp_greater(number, Limits::max()))
            Fail(key, "a number in range");
        return static_cast<T>(number);
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // 2^digits is the first value above the range and exact as a double.
        if (!std::isfinite(number) || number != std::trunc(number) ||
            number < static_cast<double>(Limits::min()) || number >= std::ldexp(1.0, Limits::digits))
            Fail(key, "a whole number in range");
        return static_cast<T>(number);
    }
    Fail(key, "a whole number");
}

template <class T>
void ReadValue(const nlohmann::json& value, T& out, const char* key) {
    if constexpr (std::is_same_v<T, bool>) {
        if (value.is_boolean())
            out = value.get<bool>();
        else if (value.is_number())
            out = value.get<double>() != 0;
        else
            Fail(key, "a flag");
    } else if constexpr (std::is_integral_v<T>) {
        out = ToInteger<T>(value, key);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!value.is_number()) Fail(key, "a number");
        const double number = value.get<double>();
        if (std::fabs(number) > static_cast<double>(std::numeric_limits<T>::max()))
            Fail(key, "a number in range");
        out = static_cast<T>(number);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string()) Fail(key, "a text");
        out = value.get<std::string>();
    } else if constexpr (IsVector<T>::value) {
        if (!value.is_array()) Fail(key, "a list");
        T items;
        items.reserve(value.size());
        for (const nlohmann::json& element : value) {
            typename T::value_type item{};
            if (!element.is_null()) ReadValue(element, item, key);
            items.push_back(std::move(item));
        }
        out = std::move(items);
    } else {
        if (!value.is_object()) Fail(key, "an object");
        // Into a copy: a nested record refused half-way leaves the field as it was.
        T read = out;
        from_json(value, read);
        out = std::move(read);
    }
}

inline const nlohmann::json* MemberOf(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto member = object.find(key);
    return member == object.end() || member->is_null() ? nullptr : &*member;
}

}  // namespace Detail

// Copies member `key` into `field` when the member is there and not null, so a record keeps its
// defaults for what the server leaves out. A member of the wrong kind keeps the field as it was and
// logs one line (its name, never its value): the rest of the record still counts.
template <class T>
void ReadField(const nlohmann::json& object, const char* key, T& field) {
    const nlohmann::json* member = Core::Detail::MemberOf(object, key);
    if (!member) return;
    T read = field;
    try {
        Core::Detail::ReadValue(*member, read, key);
    } catch (const RecordError& error) {
        Engine::Log::Warning("Record ", error.what(), ": it keeps its default");
        return;
    }
    field = std::move(read);
}

// As ReadField, for a member the record cannot do without (an id, the settings of a file): one of the
// wrong kind throws RecordError and so refuses the whole record.
template <class T>
void ReadStrictField(const nlohmann::json& object, const char* key, T& field) {
    const nlohmann::json* member = Core::Detail::MemberOf(object, key);
    if (member) Core::Detail::ReadValue(*member, field, key);
}

// The record read from a JSON object, or nullopt (with the reason in `error`) when it is not one
// or a member it cannot do without is of the wrong kind. Never throws.
template <class T>
std::optional<T> DecodeRecord(const nlohmann::json& value, std::string* error = nullptr) {
    try {
        if (!value.is_object()) throw RecordError("not a JSON object");
        T record{};
        from_json(value, record);
        return record;
    } catch (const std::exception& failure) {
        if (error) *error = failure.what();
        return std::nullopt;
    }
}

// Answers and pushes of this protocol nest a few levels; deeper text is refused before it is built,
// so that no recursive copy, dump or destruction of it can run out of stack.
inline constexpr int MaxOutsideDepth = 256;

// The document of text from outside (an answer, a push), or a discarded value when the text is not
// JSON or nests deeper than MaxOutsideDepth. Never throws.
nlohmann::json ParseOutside(std::string_view text);

// As DecodeRecord, from JSON text.
template <class T>
std::optional<T> ParseRecord(std::string_view text, std::string* error = nullptr) {
    T record{};
    if (!ParseRecordWith(text, error, [&record](const nlohmann::json& value) { from_json(value, record); }))
        return std::nullopt;
    return record;
}

}  // namespace Zorvik::Core
