#include "BeastConnectionTraffic.h"
#include "BeastTlsConnection.h"

namespace Zorvik::Platform {

template bool TlsConnection::Send(std::string);
template void TlsConnection::Close(std::uint16_t, const std::string&);
template void TlsConnection::ApplyOpenTimeouts();
template void TlsConnection::Read();
template void TlsConnection::WriteNext();
template void TlsConnection::Ended(beast::error_code);

}  // namespace Zorvik::Platform
