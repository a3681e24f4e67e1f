// Boost.Asio's TLS code, compiled once here instead of in every unit that includes it.
#include <boost/asio/ssl/impl/src.hpp>
