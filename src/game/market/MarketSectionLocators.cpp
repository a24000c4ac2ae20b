/*
 * Ties the four walking targets of a section to their content names and marks each of them
 * required.
 */
#include "game/market/MarketSectionLocators.h"

#include "engine/content/TypeDescription.h"

namespace Larkspur::Market {

void MarketSectionLocators::Describe(Engine::Content::TypeDescription<MarketSectionLocators>& d) {
    // The string is the content key, so renaming the member alone leaves authored sections
    // untouched.
    d.Field("preCashDeskWaitLocator", &MarketSectionLocators::preCashDeskWaitLocator).Required();
    d.Field("sectionExit", &MarketSectionLocators::sectionExit).Required();
    d.Field("resignationExit", &MarketSectionLocators::resignationExit).Required();
    d.Field("interactionPointsWaitLocator", &MarketSectionLocators::interactionPointsWaitLocator).Required();
}

} // namespace Larkspur::Market
