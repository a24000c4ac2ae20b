/*
 * Ties the authored names of the global tuning values to their members; a value added to the class
 * needs its own line here.
 */
#include "game/foundation/GlobalParametersData.h"

#include "engine/content/TypeDescription.h"

namespace Larkspur {

void GlobalParametersData::Describe(Engine::Content::TypeDescription<GlobalParametersData>& d) {
    d.Field("baseProductPrice", &GlobalParametersData::baseProductPrice);
    d.Field("eliteCashierSpeedMultiplier", &GlobalParametersData::eliteCashierSpeedMultiplier);
    d.Field("eliteCashierEarningsMultiplier", &GlobalParametersData::eliteCashierEarningsMultiplier);
}

} // namespace Larkspur
