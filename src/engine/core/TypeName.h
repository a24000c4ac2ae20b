// The unqualified name of a C++ type as a person reads it ("PersistenceService", not
// "Larkspur::Persistence::PersistenceService" or a mangled name), for messages and object names.
#pragma once

#include <string>
#include <typeinfo>

namespace Engine {

std::string UnqualifiedTypeName(const std::type_info& type);

template <class T> const std::string& UnqualifiedTypeName() {
    static const std::string name = UnqualifiedTypeName(typeid(T));
    return name;
}

} // namespace Engine
