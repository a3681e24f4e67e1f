/*
 * Stores parameters as a list searched by name from the front, which keeps the order of first
 * setting that the request text follows. Names stay unique because Set overwrites an existing
 * entry.
 */
#include "net/RequestParameters.h"

#include <algorithm>

namespace Zorvik::Networking {

void RequestParameters::Set(std::string_view name, std::string value) {
    const auto it = std::ranges::find(entries_, name, &Entry::first);
    if (it != entries_.end()) {
        it->second = std::move(value);
        return;
    }
    entries_.emplace_back(std::string(name), std::move(value));
}

std::optional<std::string> RequestParameters::Get(std::string_view name) const {
    const auto it = std::ranges::find(entries_, name, &Entry::first);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> RequestParameters::Take(std::string_view name) {
    const auto it = std::ranges::find(entries_, name, &Entry::first);
    if (it == entries_.end()) return std::nullopt;
    // The text is moved out first, because erasing the entry destroys it and invalidates the
    // iterator.
    std::string value = std::move(it->second);
    entries_.erase(it);
    return value;
}

}  // namespace Zorvik::Networking
