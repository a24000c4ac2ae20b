#include "game/foundation/DataScriptableObject.h"

#include "engine/core/Guid.h"

namespace Larkspur {

void DataScriptableObject::RegenerateId() {
    id = std::string(TypeName()) + "_" + Engine::NewGuid();
}

} // namespace Larkspur
