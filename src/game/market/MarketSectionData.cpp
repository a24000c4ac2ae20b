/*
 * Binds the authored fields of a section's data to the names that content uses for them, on top of
 * what the base data class describes.
 */
#include "game/market/MarketSectionData.h"

#include "engine/content/TypeDescription.h"

namespace Larkspur::Market {

void MarketSectionData::Describe(Engine::Content::TypeDescription<MarketSectionData>& d) {
    d.Base<DataScriptableObject>();
    d.Require("id");
    d.Field("isUnlockedAutomatically", &MarketSectionData::isUnlockedAutomatically);
    d.Field("unlockSettings", &MarketSectionData::unlockSettings);
    d.Field("priceMultiplier", &MarketSectionData::priceMultiplier);
    d.Field("cashDesks", &MarketSectionData::cashDesks);
    // MarketSectionUpgrades throws if any of these three selectors yields no upgrade, so a section
    // cannot be built without them.
    d.Field("earningsUpgrade", &MarketSectionData::earningsUpgrade).Required();
    d.Field("speedUpgrade", &MarketSectionData::speedUpgrade).Required();
    d.Field("customerCountUpgrade", &MarketSectionData::customerCountUpgrade).Required();
    d.Field("nameTerm", &MarketSectionData::nameTerm);
}

} // namespace Larkspur::Market
