#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Zorvik::Platform {

enum class HttpMethod { Get, Post };

struct HttpFormField {
    std::string name;
    std::string value;
};

// One part of a multipart/form-data body.
struct HttpUploadPart {
    std::string name;
    std::string fileName;
    std::string contentType = "application/octet-stream";
    std::string data;
};

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    // Sent as it stands, typed application/x-www-form-urlencoded; GET requests carry it too.
    std::string body;
    // When not empty, replaces body with the url-encoded fields ("a=1&b=2").
    std::vector<HttpFormField> formFields;
    // When not empty, replaces everything above with a multipart/form-data body.
    std::vector<HttpUploadPart> uploadParts;
    std::chrono::milliseconds timeout{std::chrono::seconds(60)};
    std::chrono::milliseconds connectTimeout{std::chrono::seconds(60)};
};

// NotSecure: the TLS handshake failed (the certificate was not trusted, or no secure channel
// could be agreed); error holds the reason.
enum class HttpState { Ok, TimedOut, ConnectionError, NotSecure };

struct HttpResponse {
    HttpState state = HttpState::ConnectionError;
    // The HTTP status, 0 when no answer was read.
    long status = 0;
    std::string body;
    // The transport's reason when state is not Ok.
    std::string error;
};

using HttpCompletion = std::function<void(const HttpResponse&)>;
using HttpRequestId = std::uint64_t;

// Asynchronous HTTP on the main thread: Send starts the transfer, Poll (once per frame) moves the
// transfers on as far as they go without waiting and runs the completions of finished ones. Every sent
// request completes exactly once, unless the client is destroyed first, which drops the completions of
// requests still in flight.
class HttpClient {
public:
    virtual ~HttpClient() = default;

    virtual HttpRequestId Send(HttpRequest request, HttpCompletion completion) = 0;
    virtual void Poll() = 0;
    virtual std::size_t InFlight() const = 0;
};

struct HttpSettings {
    // PEM bundle that verifies servers; empty: the system's. Verification itself is never off.
    std::string caBundlePath;
    // An answer body past this size is not received further: the request fails as a connection error.
    std::size_t maxBodyBytes = std::size_t{4} << 20;
};

// The desktop client: HTTP/1.1 over plain and TLS connections, kept alive per server.
std::unique_ptr<HttpClient> CreateHttpClient(const HttpSettings& settings = {});

// "a b&c" → "a%20b%26c": letters, digits and "-._~" stay, every other byte becomes %XX (upper case).
std::string FormEncode(std::string_view text);

}  // namespace Zorvik::Platform
