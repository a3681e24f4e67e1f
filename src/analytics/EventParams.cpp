/*
 * Holds one event's properties as an ordered list with unique keys, and turns single values into
 * text. New entries come in through Add alone, from the constructor too, which is what keeps the
 * keys unique. Lookups walk the list from the front.
 */
#include "analytics/EventParams.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Zorvik::Analytics {

namespace {

// Without a format, to_chars gives the shortest text that reads back as the same number, whatever
// the locale: 0.1f becomes "0.1". That form fits easily into 64 characters. Non-finite values are
// handled first, as to_chars would write them "nan" and "inf".
template <class Number>
std::string DecimalText(Number number) {
    if (std::isnan(number)) return "NaN";
    if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return {buffer, result.ptr};
}

}  // namespace

EventParams::EventParams(std::initializer_list<std::pair<std::string, AnalyticsValue>> entries) {
    for (const auto& [key, value] : entries) Add(key, value);
}

void EventParams::Add(std::string key, AnalyticsValue value) {
    const auto found =
        std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == key; });
    // With a = 1 and b = 2 held, adding a = 3 gives a = 3, b = 2.
    if (found != entries_.end()) {
        found->second = std::move(value);
        return;
    }
    entries_.emplace_back(std::move(key), std::move(value));
}

bool EventParams::Contains(std::string_view key) const { return Find(key) != nullptr; }

// The pointer leads into the entries and holds only until the next Add, Remove or Clear.
const AnalyticsValue* EventParams::Find(std::string_view key) const {
    for (const auto& [name, value] : entries_)
        if (name == key) return &value;
    return nullptr;
}

void EventParams::Remove(std::string_view key) {
    std::erase_if(entries_, [key](const auto& e) { return e.first == key; });
}

std::string ToText(const AnalyticsValue& value) {
    struct Visitor {
        std::string operator()(const std::string& text) const { return text; }
        std::string operator()(bool flag) const { return flag ? "True" : "False"; }
        std::string operator()(int number) const { return std::to_string(number); }
        std::string operator()(std::int64_t number) const { return std::to_string(number); }
        std::string operator()(float number) const { return DecimalText(number); }
        std::string operator()(double number) const { return DecimalText(number); }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace Zorvik::Analytics
