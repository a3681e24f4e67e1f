#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Zorvik::Server {

namespace ResponseCode {
constexpr int Success = 100001;
constexpr int OtpSent = 1005;
constexpr int AuthenticationInvalid = 202;
constexpr int BadRequest = 400;
constexpr int Forbidden = 403;
constexpr int UnknownMethod = 404;
constexpr int MethodNotAllowed = 405;
constexpr int Conflict = 409;
constexpr int TooManyAttempts = 429;
constexpr int InternalError = 500;
constexpr int Maintenance = 503;
constexpr int LoggedInOtherDevice = 1004;
constexpr int InvalidOtp = 1006;
constexpr int InsufficientBalance = 1017;
constexpr int GuestDataAlreadyPresent = 1058;
constexpr int UsernameTaken = 235;
constexpr int UsernameNotAlphanumeric = 245;
}  // namespace ResponseCode

// Thrown inside a request handler and turned into a non-success envelope by the dispatcher.
class ApiError : public std::runtime_error {
public:
    ApiError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    int Code() const { return code_; }

private:
    int code_;
};

struct ApiResult {
    int code = ResponseCode::Success;
    std::string message = "Success";
    nlohmann::json data = nlohmann::json::object();
};

// Invalid UTF-8 from a client never throws while writing an answer.
std::string DumpJson(const nlohmann::json& value);
std::string EnvelopeText(const ApiResult& result);

}  // namespace Zorvik::Server
