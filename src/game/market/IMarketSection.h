// How everything in the market reaches a section: its identity and name, price multiplier,
// locators, upgrades, products, customer settings, cash desks, section objects and interaction
// points, and the least crowded desk for a new customer. Components below a section find it by
// searching upward for the first component implementing this interface.
#pragma once

#include "game/foundation/ReferenceVariables.h"
#include "game/market/MarketSectionLocators.h"
#include "game/market/MarketSectionUpgrades.h"
#include "game/market/unlocking/IUnlockableSectionObject.h"

#include <string>
#include <vector>

namespace Larkspur::Market {

namespace CashDesks {
class CashDesk;
}
namespace Products {
class IProductProvider;
}
namespace Customers {
struct CustomerSectionSettings;
namespace Interactions {
class InteractionPointsCollection;
}
} // namespace Customers
class SectionObject;

class IMarketSection : public Unlocking::IUnlockableSectionObject {
public:
    virtual const std::string& SectionId() const = 0;
    virtual std::string SectionName() const = 0;
    virtual Orlo::Modules::ReferenceVariables::DoubleVariable& PriceMultiplier() = 0;
    virtual const MarketSectionLocators& Locators() const = 0;
    virtual MarketSectionUpgrades& Upgrades() = 0;
    virtual Products::IProductProvider& ProductProvider() = 0;
    virtual const Customers::CustomerSectionSettings& CustomerSectionSettings() const = 0;
    virtual const std::vector<CashDesks::CashDesk*>& CashDesks() const = 0;
    virtual const std::vector<SectionObject*>& SectionObjects() const = 0;
    virtual Customers::Interactions::InteractionPointsCollection& InteractionPoints() = 0;
    // The unlocked desk with a free queue slot and the fewest clients, or null.
    virtual CashDesks::CashDesk* GetLeastCrowdedCashDesk() = 0;
};

} // namespace Larkspur::Market
