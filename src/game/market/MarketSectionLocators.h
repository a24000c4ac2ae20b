// Where a section's customers walk: to wait for a desk, to leave after paying, to leave after
// giving up, and to wait for a free interaction point.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Object.h"
#include "game/foundation/Locator.h"

namespace Larkspur::Market {

struct MarketSectionLocators {
    static void Describe(Engine::Content::TypeDescription<MarketSectionLocators>& d);

    Engine::Ref<Locator> preCashDeskWaitLocator;
    Engine::Ref<Locator> sectionExit;
    Engine::Ref<Locator> resignationExit;
    Engine::Ref<Locator> interactionPointsWaitLocator;

    Locator* PreCashDeskWaitLocator() const { return preCashDeskWaitLocator.Get(); }
    Locator* SectionExit() const { return sectionExit.Get(); }
    Locator* ResignationExit() const { return resignationExit.Get(); }
    Locator* InteractionPointsWaitLocator() const { return interactionPointsWaitLocator.Get(); }
};

} // namespace Larkspur::Market
