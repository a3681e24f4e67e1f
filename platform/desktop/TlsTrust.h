#pragma once

#include <string>

namespace boost::asio::ssl {
class context;
}

namespace Zorvik::Platform {

// Makes the context verify servers against the PEM bundle, or the system's roots when the path is
// empty. Returns why the certificates could not be read, empty when they were; without them nothing
// is trusted, so every secure connection fails.
std::string LoadTrust(boost::asio::ssl::context& tls, const std::string& caBundlePath);

}  // namespace Zorvik::Platform
