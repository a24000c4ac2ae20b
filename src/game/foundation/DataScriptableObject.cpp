/*
 * Builds a new id from the asset's concrete type name and a fresh guid, and describes the id field
 * to content.
 */
#include "game/foundation/DataScriptableObject.h"

#include "engine/content/TypeDescription.h"
#include "engine/core/Guid.h"

namespace Larkspur {

void DataScriptableObject::RegenerateId() {
    id = std::string(TypeName()) + "_" + Engine::NewGuid();
}

void DataScriptableObject::Describe(Engine::Content::TypeDescription<DataScriptableObject>& d) {
    d.Field("id", &DataScriptableObject::id);
}

} // namespace Larkspur
