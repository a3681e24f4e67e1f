#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Zorvik::Networking {

// The parameters of one request: names in the order they were first set, each with its text. Setting a
// name again replaces its value in place. The method path travels under "methodName".
class RequestParameters {
public:
    static constexpr std::string_view MethodName = "methodName";

    using Entry = std::pair<std::string, std::string>;

    void Set(std::string_view name, std::string value);
    void Set(std::string_view name, const char* value) { Set(name, std::string(value)); }
    template <class Number>
    requires std::is_integral_v<Number> &&
        (!std::is_same_v<Number, bool>)void Set(std::string_view name, Number value) {
        Set(name, std::to_string(value));
    }
    // "True" / "False", the server's spelling of flags.
    void Set(std::string_view name, bool value) { Set(name, std::string(value ? "True" : "False")); }

    std::optional<std::string> Get(std::string_view name) const;
    bool Contains(std::string_view name) const { return Get(name).has_value(); }
    // The value, now gone from the parameters; nullopt when it was not there.
    std::optional<std::string> Take(std::string_view name);
    void Clear() { entries_.clear(); }

    std::size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

}  // namespace Zorvik::Networking
