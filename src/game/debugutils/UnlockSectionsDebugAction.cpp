#include "game/debugutils/UnlockSectionsDebugAction.h"

#include "engine/World.h"
#include "game/market/MarketSection.h"

namespace Larkspur::DebugUtils {

void UnlockSectionsDebugAction::UnlockSections() {
    for (Market::MarketSection* section : GetWorld().FindObjectsOfType<Market::MarketSection>(true)) {
        section->Unlock();
    }
}

} // namespace Larkspur::DebugUtils
