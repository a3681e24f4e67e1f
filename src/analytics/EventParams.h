#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Zorvik::Analytics {

using AnalyticsValue = std::variant<std::string, bool, int, std::int64_t, float, double>;

// The properties of one event, in the order they were added.
class EventParams {
public:
    EventParams() = default;
    EventParams(std::initializer_list<std::pair<std::string, AnalyticsValue>> entries);

    // A key added again keeps its place and takes the new value.
    void Add(std::string key, AnalyticsValue value);
    void Add(std::string key, const char* value) { Add(std::move(key), AnalyticsValue(std::string(value))); }
    bool Contains(std::string_view key) const;
    const AnalyticsValue* Find(std::string_view key) const;
    void Remove(std::string_view key);
    void Clear() { entries_.clear(); }
    bool Empty() const { return entries_.empty(); }
    const std::vector<std::pair<std::string, AnalyticsValue>>& Entries() const { return entries_; }

private:
    std::vector<std::pair<std::string, AnalyticsValue>> entries_;
};

// The value's default text form: booleans "True" / "False", numbers in their shortest decimal form.
std::string ToText(const AnalyticsValue& value);

}  // namespace Zorvik::Analytics
