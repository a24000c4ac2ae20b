/*
 * Exposes the two unlock levels as authored fields; with requiredLevel 5 and a reduction of 1, the
 * ad level is 4.
 */
#include "game/market/unlocking/UnlockSettings.h"

#include "engine/content/TypeDescription.h"

namespace Larkspur::Market::Unlocking {

void UnlockSettings::Describe(Engine::Content::TypeDescription<UnlockSettings>& d) {
    d.Field("requiredLevel", &UnlockSettings::requiredLevel);
    d.Field("requirementReductionWithAd", &UnlockSettings::requirementReductionWithAd);
}

} // namespace Larkspur::Market::Unlocking
