#pragma once

#include <boost/asio/ssl.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "BeastConnection.h"

namespace Zorvik::Platform {

// Its opening is compiled in BeastTlsOpening.cpp, its traffic in BeastTlsTraffic.cpp.
using TlsStream = beast::ssl_stream<beast::tcp_stream>;
using TlsConnection = BeastConnection<TlsStream>;

}  // namespace Zorvik::Platform
