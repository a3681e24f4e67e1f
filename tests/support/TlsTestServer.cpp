/*
 * Answers TLS connections on loopback with a certificate made at construction, one connection at a
 * time, using blocking calls on one thread. The constructor loads the new credentials into the TLS
 * context, writes the certificate to a temporary file for clients to verify against, and starts
 * the loop that accepts a socket and hands it to Serve. Serve answers a plain request once and
 * closes, or echoes messages if the request asks for a WebSocket upgrade. The port and path are
 * set before the thread starts and not changed afterwards, so they are read without a lock.
 */
#include "TlsTestServer.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>

#include <boost/asio/buffer.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <utility>

namespace Zorvik::Testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

struct Credentials {
    std::string certificate;
    std::string key;
};

std::string ToPem(int (*write)(BIO*, void*), void* object) {
    BIO* bio = BIO_new(BIO_s_mem());
    write(bio, object);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // data points into memory the BIO owns, so it is copied before BIO_free.
    std::string pem(data, static_cast<std::size_t>(size));
    BIO_free(bio);
    return pem;
}

Credentials MakeSelfSigned() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    // The field counts from zero, so 2 means X.509 version 3, which extensions require.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from 60 seconds ago to an hour ahead; the early start tolerates a small clock
    // difference.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    // Issuer and subject are the same name, which makes the certificate self-signed.
    X509_set_issuer_name(cert, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    // Clients that connect by address compare it with the IP entry in the alternative name.
    // CA:TRUE lets the certificate stand as its own root during verification.
    const std::pair<int, const char*> extensions[] = {{NID_subject_alt_name, "IP:127.0.0.1"},
                                                      {NID_basic_constraints, "critical,CA:TRUE"}};
    for (const auto& [nid, value] : extensions) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
        X509_add_ext(cert, extension, -1);
        // X509_add_ext stores a copy, so this one is still ours to free.
        X509_EXTENSION_free(extension);
    }
    // The signature covers the fields and extensions above, so a change made after this point
    // would invalidate it.
    X509_sign(cert, key, EVP_sha256());
    Credentials credentials{
        ToPem([](BIO* bio, void* object) { return PEM_write_bio_X509(bio, static_cast<X509*>(object)); },
              cert),
        ToPem(
            [](BIO* bio, void* object) {
                // The null cipher writes the key unencrypted, so loading it needs no passphrase.
                return PEM_write_bio_PrivateKey(bio, static_cast<EVP_PKEY*>(object), nullptr, nullptr, 0,
                                                nullptr, nullptr);
            },
            key)};
    X509_free(cert);
    EVP_PKEY_free(key);
    return credentials;
}

}  // namespace

struct TlsTestServer::State {
    asio::io_context io;
    asio::ssl::context tls{asio::ssl::context::tls_server};
    tcp::acceptor acceptor{io};
    std::thread thread;
    std::string certificatePath;
    std::uint16_t port = 0;

    // Runs on the accept thread, so the next client waits until this one is finished. Errors just
    // end the connection.
    void Serve(tcp::socket socket) {
        beast::error_code ec;
        beast::ssl_stream<tcp::socket> stream(std::move(socket), tls);
        stream.handshake(asio::ssl::stream_base::server, ec);
        if (ec) return;  // the client refused the certificate
        beast::flat_buffer buffer;
        http::request<http::string_body> request;
        http::read(stream, buffer, request, ec);
        if (ec) return;
        if (!websocket::is_upgrade(request)) {
            http::response<http::string_body> response{http::status::ok, request.version()};
            response.set(http::field::content_type, "application/json");
            response.body() = R"({"responseCode":100001,"responseMessage":"OK","data":{}})";
            response.prepare_payload();
            // Tells the client not to reuse the connection, since only one request is read from
            // it.
            response.keep_alive(false);
            http::write(stream, response, ec);
            // Sends the TLS close notice, by which the client can tell a finished answer from a
            // cut one.
            stream.shutdown(ec);
            return;
        }
        // Wraps the stream by reference because the TLS handshake is already done on it; stream is
        // declared earlier and so outlives ws.
        websocket::stream<beast::ssl_stream<tcp::socket>&> ws(stream);
        // The upgrade request has already been read off the stream, so it is passed in rather than
        // read again.
        ws.accept(request, ec);
        while (!ec) {
            beast::flat_buffer message;
            ws.read(message, ec);
            if (ec) break;
            // Echoes go out as text, whatever type the message came in as.
            ws.text(true);
            ws.write(message.data(), ec);
        }
    }
};

TlsTestServer::TlsTestServer() : state_(std::make_shared<State>()) {
    const Credentials credentials = MakeSelfSigned();
    state_->tls.use_certificate_chain(asio::buffer(credentials.certificate));
    state_->tls.use_private_key(asio::buffer(credentials.key), asio::ssl::context::pem);
    char pattern[] = "/tmp/tls-test-cert-XXXXXX";
    // mkstemp creates the file and replaces the X characters in pattern, which then holds the real
    // path.
    const int fd = mkstemp(pattern);
    if (fd < 0) throw std::runtime_error("cannot write the test certificate");
    FILE* file = fdopen(fd, "w");
    std::fputs(credentials.certificate.c_str(), file);
    // Flushes the certificate and closes fd along with the stream, so the file is complete before
    // a client can be given its path.
    std::fclose(file);
    state_->certificatePath = pattern;

    tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
    state_->acceptor.open(endpoint.protocol());
    state_->acceptor.bind(endpoint);
    state_->acceptor.listen();
    state_->port = state_->acceptor.local_endpoint().port();
    state_->thread = std::thread([state = state_] {
        for (;;) {
            beast::error_code ec;
            tcp::socket socket = state->acceptor.accept(ec);
            // The destructor's shutdown makes accept fail, which is how the loop ends.
            if (ec) return;
            state->Serve(std::move(socket));
        }
    });
}

TlsTestServer::~TlsTestServer() {
    // Shutting the listening socket down wakes the blocking accept; closing alone would not.
    ::shutdown(state_->acceptor.native_handle(), SHUT_RDWR);
    // Waits for Serve as well: a WebSocket client that stays connected keeps it in its read loop,
    // so clients must disconnect first.
    if (state_->thread.joinable()) state_->thread.join();
    beast::error_code ignored;
    state_->acceptor.close(ignored);
    // Selects the overload of remove that reports errors instead of throwing, as a destructor must
    // not throw.
    std::error_code kept;
    std::filesystem::remove(state_->certificatePath, kept);
}

std::uint16_t TlsTestServer::Port() const { return state_->port; }

const std::string& TlsTestServer::CertificatePath() const { return state_->certificatePath; }

}  // namespace Zorvik::Testing
