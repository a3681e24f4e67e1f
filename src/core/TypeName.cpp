#include "core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Zorvik::Core {

std::string QualifiedTypeName(const std::type_info& type) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string ShortTypeName(const std::type_info& type) {
    std::string name = QualifiedTypeName(type);
    // Template arguments may hold "::" of their own; only the part before them is the type's path.
    const std::size_t end = name.find('<');
    const std::size_t colons = name.rfind("::", end);
    if (colons != std::string::npos) name.erase(0, colons + 2);
    return name;
}

}  // namespace Zorvik::Core
