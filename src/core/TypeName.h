#pragma once

#include <string>
#include <typeinfo>

namespace Zorvik::Core {

// The readable, namespace-qualified name of a type ("Zorvik::Core::SceneInitializer").
std::string QualifiedTypeName(const std::type_info& type);
// The same without the namespaces ("SceneInitializer").
std::string ShortTypeName(const std::type_info& type);

template <class T>
std::string QualifiedTypeName() {
    return QualifiedTypeName(typeid(T));
}

template <class T>
std::string ShortTypeName() {
    return ShortTypeName(typeid(T));
}

}  // namespace Zorvik::Core
