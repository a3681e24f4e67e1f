/*
 * Instantiates the sending, reading and closing methods of the TLS WebSocket connection, so their
 * templates are compiled here, apart from the opening.
 */
#include "BeastConnectionTraffic.h"
#include "BeastTlsConnection.h"

namespace Zorvik::Platform {

template bool BeastConnection<TlsStream>::Send(std::string);
template void BeastConnection<TlsStream>::Close(std::uint16_t, const std::string&);
template void BeastConnection<TlsStream>::ApplyOpenTimeouts();
template void BeastConnection<TlsStream>::Read();
template void BeastConnection<TlsStream>::WriteNext();
template void BeastConnection<TlsStream>::Ended(beast::error_code);

}  // namespace Zorvik::Platform
