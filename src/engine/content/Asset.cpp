/*
 * Makes asset ids by joining a type name to a fresh GUID.
 */
#include "engine/content/Asset.h"

#include "engine/core/Guid.h"

namespace Engine {

std::string NewAssetId(std::string_view typeName) {
    return std::string(typeName) + "_" + NewGuid();
}

} // namespace Engine
