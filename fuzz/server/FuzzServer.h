#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "Clock.h"
#include "FormBody.h"
#include "GameServer.h"
#include "ServerCore.h"
#include "ServerOptions.h"

namespace Zorvik::Server::Fuzz {

inline void Require(bool condition, const char* target, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "%s: %s\n", target, what);
    std::abort();
}

// Every answer of the server is an envelope: a JSON object with an integer "responseCode".
inline bool IsEnvelope(const HttpResponse& response) {
    const auto envelope = nlohmann::json::parse(response.body, nullptr, false);
    return envelope.is_object() && envelope.contains("responseCode") &&
           envelope["responseCode"].is_number_integer();
}

// Quick matches filled with bots at once, deterministic dice; the admin token is known.
inline ServerOptions Options() {
    ServerOptions options;
    options.port = 0;
    options.seed = 7;
    options.adminToken = "fuzz-admin-token";
    options.googleClientId = "fuzz-client";
    options.googleSigningKey = "fuzz-google-signing-key";
    options.fillWithBotsSeconds = 0;
    options.registrationSeconds = 1;
    options.botDelaySeconds = 0;
    return options;
}

// One server core on a manual clock, called directly as the listener calls it; pushes go nowhere.
struct FuzzServer {
    explicit FuzzServer(ServerOptions options = Options())
        : server(std::move(options), clock, [](auto&, auto&) {}) {}

    HttpResponse Post(std::string target, std::string body, std::string token = {}) {
        HttpRequest request;
        request.method = "POST";
        request.target = std::move(target);
        request.contentType = "application/x-www-form-urlencoded";
        request.accessToken = std::move(token);
        request.adminToken = server.AdminToken();
        request.body = std::move(body);
        return server.HandleHttp(request);
    }

    // The access token of a guest, none when the server refuses the device.
    std::optional<std::string> GuestLogin(const std::string& deviceId) {
        const HttpResponse answer =
            Post("/api/user/login", FormEncode({{"login_type", "4"}, {"device_id", deviceId}}));
        const auto envelope = nlohmann::json::parse(answer.body, nullptr, false);
        Require(IsEnvelope(answer), "FuzzServer", "a login was not answered with an envelope");
        if (envelope["responseCode"] != 100001) return std::nullopt;
        return envelope["data"]["access_token"].get<std::string>();
    }

    ConnectionId OpenSocket(const std::string& token) {
        HttpRequest upgrade;
        upgrade.method = "GET";
        upgrade.target = "/ws?access_token=" + token;
        const SocketAdmission admission = server.AdmitSocket(upgrade);
        Require(admission.accepted, "FuzzServer", "a socket of a signed-in guest was refused");
        return admission.id;
    }

    void Advance(std::chrono::milliseconds delta) {
        clock.Advance(delta);
        server.Tick();
    }

    ManualClock clock;
    GameServer server;
};

}  // namespace Zorvik::Server::Fuzz
