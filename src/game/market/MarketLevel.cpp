/*
 * Describes the level's one authored field, the section data, which content must supply.
 */
#include "game/market/MarketLevel.h"

#include "engine/content/TypeDescription.h"

namespace Larkspur::Market {

void MarketLevel::Describe(Engine::Content::TypeDescription<MarketLevel>& d) {
    d.Field("sectionData", &MarketLevel::sectionData).Required();
}

} // namespace Larkspur::Market
