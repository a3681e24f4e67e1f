/*
 * Loads the certificates a TLS context checks servers against.
 */
#include "TlsTrust.h"

#include <boost/asio/ssl/context.hpp>

namespace Zorvik::Platform {

std::string LoadTrust(boost::asio::ssl::context& tls, const std::string& caBundlePath) {
    boost::system::error_code ec;
    if (caBundlePath.empty())
        tls.set_default_verify_paths(ec);
    else
        tls.load_verify_file(caBundlePath, ec);
    // Set even when loading failed, so an error never leaves the context accepting unverified
    // servers.
    tls.set_verify_mode(boost::asio::ssl::verify_peer);
    return ec ? "cannot load the certificates: " + ec.message() : std::string();
}

}  // namespace Zorvik::Platform
