/*
 * Binds a section object's price and display name to content; the required id is what purchases
 * are saved under.
 */
#include "game/market/SectionObjectData.h"

#include "engine/content/TypeDescription.h"

namespace Larkspur::Market {

void SectionObjectData::Describe(Engine::Content::TypeDescription<SectionObjectData>& d) {
    d.Base<DataScriptableObject>();
    d.Require("id");
    d.Field("unlockCost", &SectionObjectData::unlockCost);
    d.Field("objectName", &SectionObjectData::objectName);
}

} // namespace Larkspur::Market
