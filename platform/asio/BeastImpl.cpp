// Boost.Beast's own code, compiled once here instead of in every unit that includes Beast.
#include <boost/beast/src.hpp>
