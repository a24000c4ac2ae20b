/*
 * Looks the market sections up in the world on each call and unlocks them one by one; no list is
 * kept between calls, so there is nothing to refresh when the scene changes.
 */
#include "game/debugutils/UnlockSectionsDebugAction.h"

#include "engine/World.h"
#include "engine/content/TypeDescription.h"
#include "game/market/MarketSection.h"

namespace Larkspur::DebugUtils {

void UnlockSectionsDebugAction::UnlockSections() {
    for (Market::MarketSection* section : GetWorld().FindObjectsOfType<Market::MarketSection>(true)) {
        section->Unlock();
    }
}

void UnlockSectionsDebugAction::Describe(Engine::Content::TypeDescription<UnlockSectionsDebugAction>& d) {
    d.Action("UnlockSections", &UnlockSectionsDebugAction::UnlockSections);
}

} // namespace Larkspur::DebugUtils
