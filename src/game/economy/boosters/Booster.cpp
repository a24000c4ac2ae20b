/*
 * Ties the authored names of a booster's property, multiplier and duration to the members that
 * BoosterService copies on activation.
 */
#include "game/economy/boosters/Booster.h"

#include "engine/content/TypeDescription.h"

namespace Larkspur::Economy::Boosters {

void BoosterConfig::Describe(Engine::Content::TypeDescription<BoosterConfig>& d) {
    d.Field("propertyType", &BoosterConfig::propertyType);
    d.Field("multiplier", &BoosterConfig::multiplier);
    d.Field("duration", &BoosterConfig::duration);
}

} // namespace Larkspur::Economy::Boosters
