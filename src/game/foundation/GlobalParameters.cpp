/*
 * Serves the assigned tuning asset, or a default-constructed one when none is assigned.
 */
#include "game/foundation/GlobalParameters.h"

#include "engine/content/TypeDescription.h"

namespace Larkspur {

const GlobalParametersData& GlobalParameters::Parameters() const {
    // Static because the returned reference must outlive the call.
    static const GlobalParametersData defaults;
    return globalParametersData ? *globalParametersData : defaults;
}

void GlobalParameters::Describe(Engine::Content::TypeDescription<GlobalParameters>& d) {
    d.Field("globalParametersData", &GlobalParameters::globalParametersData).Required();
}

} // namespace Larkspur
