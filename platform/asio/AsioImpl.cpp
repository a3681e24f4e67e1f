// Boost.Asio's own code, compiled once here instead of in every unit that includes Asio.
#include <boost/asio/impl/src.hpp>
