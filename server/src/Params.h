/*
 * Gives request handlers typed, range-checked values from one request's form fields, which the
 * object owns and never changes after construction. A missing field yields nullopt from the
 * Optional methods and an error from the Require ones, while a present but bad value is an error
 * in both.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FormBody.h"

namespace Zorvik::Server {

// Typed access to a request's form fields; a missing or malformed value throws ApiError(BadRequest) naming
// it.
class Params {
public:
    Params() = default;
    explicit Params(FormFields fields) : fields_(std::move(fields)) {}

    // Tells only that the field was sent; its value may still be empty.
    bool Has(std::string_view name) const { return fields_.contains(name); }
    std::optional<std::string> Find(std::string_view name) const;

    std::string RequireText(std::string_view name, std::size_t maxLength = 256) const;
    std::optional<std::string> OptionalText(std::string_view name, std::size_t maxLength = 256) const;
    std::int64_t RequireInt(std::string_view name, std::int64_t min, std::int64_t max) const;
    std::optional<std::int64_t> OptionalInt(std::string_view name, std::int64_t min, std::int64_t max) const;
    std::vector<int> RequireIntList(std::string_view name, std::size_t maxItems) const;

private:
    FormFields fields_;
};

}  // namespace Zorvik::Server
