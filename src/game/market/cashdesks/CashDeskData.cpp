/*
 * Registers the content fields of a cash desk's data on top of its base type's, making the id and
 * both upgrade selectors mandatory.
 */
#include "game/market/cashdesks/CashDeskData.h"

#include "engine/content/TypeDescription.h"

namespace Larkspur::Market::CashDesks {

void CashDeskData::Describe(Engine::Content::TypeDescription<CashDeskData>& d) {
    d.Base<DataScriptableObject>();
    // Both upgrade selectors are resolved with this id as owner.
    d.Require("id");
    d.Field("isUnlockedAutomatically", &CashDeskData::isUnlockedAutomatically);
    d.Field("unlockSettings", &CashDeskData::unlockSettings);
    d.Field("earningsUpgrade", &CashDeskData::earningsUpgrade).Required();
    d.Field("speedUpgrade", &CashDeskData::speedUpgrade).Required();
}

} // namespace Larkspur::Market::CashDesks
