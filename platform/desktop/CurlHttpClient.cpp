/*
 * Carries HTTP requests over libcurl's multi interface, on the thread that calls Send and Poll.
 * Send sets up an easy handle, pairs it with a Transfer and lets Drive push it as far as it goes
 * without waiting; Poll drives again, collects the finished handles and then calls the
 * completions. A Transfer owns the memory libcurl points into, such as the body, header list and
 * error buffer, so an easy handle is cleaned up before its Transfer is destroyed.
 */
#include <curl/curl.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Http.h"

namespace Zorvik::Platform {

namespace {

struct Transfer {
    HttpRequestId id = 0;
    std::size_t maxBodyBytes = 0;
    bool tooLarge = false;
    HttpCompletion completion;
    // libcurl reads this in place while sending, so it must stay as it is until the transfer ends.
    std::string requestBody;
    std::string responseBody;
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    char error[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        curl_slist_free_all(headers);
        curl_mime_free(mime);
    }
};

size_t AppendBody(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // Returning less than was given makes libcurl abort the transfer.
    if (bytes > transfer.maxBodyBytes - transfer.responseBody.size()) {
        transfer.tooLarge = true;
        return 0;
    }
    transfer.responseBody.append(data, bytes);
    return bytes;
}

// A certificate or handshake failure is told apart as NotSecure; whatever is not listed counts as
// ConnectionError.
HttpState StateOf(CURLcode result) {
    switch (result) {
        case CURLE_OPERATION_TIMEDOUT:
            return HttpState::TimedOut;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
            return HttpState::NotSecure;
        default:
            return HttpState::ConnectionError;
    }
}

std::string EncodeFields(const std::vector<HttpFormField>& fields) {
    std::string text;
    for (const HttpFormField& field : fields) {
        if (!text.empty()) text += '&';
        text += FormEncode(field.name);
        text += '=';
        text += FormEncode(field.value);
    }
    return text;
}

// Keeps the libcurl global state alive while any client lives.
class CurlGlobal {
public:
    // libcurl counts these calls, so each init needs its own cleanup.
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};

class CurlHttpClient final : public HttpClient {
public:
    explicit CurlHttpClient(HttpSettings settings)
        : settings_(std::move(settings)), multi_(curl_multi_init()) {}

    ~CurlHttpClient() override {
        // Requests still running end without their completions. Each handle leaves the multi
        // handle before it is cleaned up, and the multi handle goes last.
        for (auto& [easy, transfer] : transfers_) {
            curl_multi_remove_handle(multi_, easy);
            curl_easy_cleanup(easy);
        }
        transfers_.clear();
        curl_multi_cleanup(multi_);
    }

    HttpRequestId Send(HttpRequest request, HttpCompletion completion) override {
        auto transfer = std::make_unique<Transfer>();
        transfer->id = ++lastId_;
        transfer->completion = std::move(completion);
        CURL* easy = curl_easy_init();
        if (!easy || !Configure(easy, request, *transfer)) {
            if (easy) curl_easy_cleanup(easy);
            // Kept for the next Poll, which reports it, so a completion never runs inside Send.
            failedAtOnce_.push_back(std::move(transfer));
            return lastId_;
        }
        curl_multi_add_handle(multi_, easy);
        // The Transfer sits on the heap, so the pointers Configure gave to libcurl stay good when
        // its owner moves into the map.
        transfers_.emplace(easy, std::move(transfer));
        // On the wire at once, so the answer can be there by the next frame; it is read in Poll.
        Drive();
        return lastId_;
    }

    void Poll() override {
        std::vector<std::pair<std::unique_ptr<Transfer>, HttpResponse>> finished;
        for (auto& transfer : failedAtOnce_)
            finished.emplace_back(std::move(transfer),
                                  HttpResponse{HttpState::ConnectionError, 0, {}, "bad request"});
        failedAtOnce_.clear();

        Drive();
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            // Handle and result are copied first, because the message is no longer valid once the
            // handle is removed.
            CURL* easy = message->easy_handle;
            const CURLcode result = message->data.result;
            auto it = transfers_.find(easy);
            curl_multi_remove_handle(multi_, easy);
            if (it == transfers_.end()) {
                curl_easy_cleanup(easy);
                continue;
            }
            std::unique_ptr<Transfer> transfer = std::move(it->second);
            transfers_.erase(it);
            HttpResponse response;
            if (result == CURLE_OK) {
                response.state = HttpState::Ok;
                curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
                response.body = std::move(transfer->responseBody);
            } else if (transfer->tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
                // A declared length past the limit gives CURLE_FILESIZE_EXCEEDED; an undeclared
                // one is caught by AppendBody, which sets tooLarge.
                response.error =
                    "the answer is larger than " + std::to_string(settings_.maxBodyBytes) + " bytes";
            } else {
                response.state = StateOf(result);
                // The buffer may be left empty, and the general text for the code then stands in.
                response.error = transfer->error[0] ? transfer->error : curl_easy_strerror(result);
            }
            curl_easy_cleanup(easy);
            finished.emplace_back(std::move(transfer), std::move(response));
        }
        // Completions may send again, so they run after the bookkeeping is done.
        for (auto& [transfer, response] : finished)
            if (transfer->completion) transfer->completion(response);
    }

    std::size_t InFlight() const override { return transfers_.size() + failedAtOnce_.size(); }

private:
    // Keeps a steady stream of data from holding the caller's frame.
    static constexpr int MaxDriveRounds = 16;

    // Moves the transfers on as long as a socket is ready, never waiting: connecting, sending and
    // reading what has arrived take one call instead of one frame each.
    void Drive() {
        for (int round = 0; round < MaxDriveRounds; ++round) {
            int running = 0;
            if (curl_multi_perform(multi_, &running) != CURLM_OK || running == 0) return;
            int ready = 0;
            // With a timeout of 0 this only looks: no socket ready means the rest waits for the
            // next Drive.
            if (curl_multi_wait(multi_, nullptr, 0, 0, &ready) != CURLM_OK || ready == 0) return;
        }
    }

    bool Configure(CURL* easy, const HttpRequest& request, Transfer& transfer) {
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.error);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, AppendBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
        transfer.maxBodyBytes = settings_.maxBodyBytes;
        // A declared length past the limit fails before any of the body is read.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings_.maxBodyBytes));
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_TCP_NODELAY, 1L);
        curl_easy_setopt(easy, CURLOPT_TCP_KEEPALIVE, 1L);
        // 0 sets no limit on the whole transfer, whereas a connect timeout of 0 means libcurl's
        // default.
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout.count()));
        // Only web addresses, and no redirect may lead the request elsewhere.
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        // The first checks the certificate's chain, the second that it names the host asked for.
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        // Without a path libcurl keeps its own default certificates.
        if (!settings_.caBundlePath.empty())
            curl_easy_setopt(easy, CURLOPT_CAINFO, settings_.caBundlePath.c_str());

        for (const auto& [name, value] : request.headers) {
            const std::string line = name + ": " + value;
            // libcurl copies the line, so the local string may go.
            transfer.headers = curl_slist_append(transfer.headers, line.c_str());
        }
        // Bodies go at once, without waiting for a 100-continue the server may never send.
        transfer.headers = curl_slist_append(transfer.headers, "Expect:");

        if (!request.uploadParts.empty()) {
            transfer.mime = curl_mime_init(easy);
            for (const HttpUploadPart& part : request.uploadParts) {
                curl_mimepart* field = curl_mime_addpart(transfer.mime);
                // Names and data are copied here, so the parts need not outlive Send.
                curl_mime_name(field, part.name.c_str());
                curl_mime_data(field, part.data.data(), part.data.size());
                if (!part.fileName.empty()) curl_mime_filename(field, part.fileName.c_str());
                curl_mime_type(field, part.contentType.c_str());
            }
            curl_easy_setopt(easy, CURLOPT_MIMEPOST, transfer.mime);
        } else {
            transfer.requestBody =
                request.formFields.empty() ? request.body : EncodeFields(request.formFields);
            transfer.headers =
                curl_slist_append(transfer.headers, "Content-Type: application/x-www-form-urlencoded");
            // The size is given because the body may hold zero bytes, where a length taken from
            // the text would stop.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(transfer.requestBody.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer.requestBody.data());
        }
        // The body options above make it a POST; this changes only the method word, so a GET still
        // carries its body.
        if (request.method == HttpMethod::Get) curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "GET");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
        return true;
    }

    // First member, so libcurl is set up before multi_ is made and cleaned up after it is gone.
    CurlGlobal global_;
    HttpSettings settings_;
    CURLM* multi_;
    // Keyed by the easy handle, which is what a finished message brings back.
    std::map<CURL*, std::unique_ptr<Transfer>> transfers_;
    std::vector<std::unique_ptr<Transfer>> failedAtOnce_;
    HttpRequestId lastId_ = 0;
};

}  // namespace

std::unique_ptr<HttpClient> CreateCurlHttpClient(const HttpSettings& settings) {
    return std::make_unique<CurlHttpClient>(settings);
}

// Gives the same result as in BeastHttpClient.cpp, so change both together: letters, digits and -
// . _ ~ stay, and "a b&c" becomes a%20b%26c.
std::string FormEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            out += c;
            continue;
        }
        out += '%';
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
    }
    return out;
}

}  // namespace Zorvik::Platform
