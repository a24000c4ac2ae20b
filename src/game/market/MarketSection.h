// MarketSection: the component that makes a section of the scene work. When created it takes its
// data from the market level above it, builds its upgrades, product provider and interaction
// points, pairs the i-th cash desk below it with the i-th desk data, and creates its unlock state.
// It registers with the section repository while enabled, shows its locked or unlocked objects,
// unlocks on request (sending the "reached_section_<parent name>" analytics event once), and picks
// the least crowded desk for a customer.
//
// Everything is built in Awake, so other components may use the section from their own Start on.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/scene/Component.h"
#include "game/market/IMarketSection.h"
#include "game/market/MarketSectionData.h"
#include "game/market/customers/CustomerSectionSettings.h"
#include "game/market/unlocking/UnlockUpgradeData.h"

#include <memory>
#include <string>
#include <vector>

namespace Larkspur::Market {

namespace Products {
class ProductProvider;
}

class MarketSection : public Engine::Component, public IMarketSection {
public:
    static void Describe(Engine::Content::TypeDescription<MarketSection>& d);

    MarketSection();
    ~MarketSection() override;

    std::string sectionNameTerm;
    Customers::CustomerSectionSettings customerSectionSettings;
    MarketSectionLocators locators;
    std::vector<Engine::Ref<Engine::SceneObject>> activeWhenUnlocked;
    std::vector<Engine::Ref<Engine::SceneObject>> activeWhenLocked;

    const std::string& SectionId() const override;
    std::string SectionName() const override;
    Orlo::Modules::ReferenceVariables::DoubleVariable& PriceMultiplier() override;
    const MarketSectionLocators& Locators() const override { return locators; }
    MarketSectionUpgrades& Upgrades() override { return *upgrades; }
    Products::IProductProvider& ProductProvider() override;
    const Customers::CustomerSectionSettings& CustomerSectionSettings() const override {
        return customerSectionSettings;
    }
    const std::vector<CashDesks::CashDesk*>& CashDesks() const override { return cashDesks; }
    const std::vector<SectionObject*>& SectionObjects() const override { return sectionObjects; }
    Customers::Interactions::InteractionPointsCollection& InteractionPoints() override {
        return *interactionPoints;
    }
    CashDesks::CashDesk* GetLeastCrowdedCashDesk() override;

    const Unlocking::UnlockSettings& GetUnlockSettings() const override;
    const Engine::IReadOnlyReactiveProperty<bool>& Unlocked() const override { return unlock.Unlocked(); }
    void Unlock() override;

    const std::shared_ptr<MarketSectionData>& SectionData() const { return sectionData; }
    // False when the section could not be built (missing data): it then stays inert.
    bool IsReady() const { return upgrades != nullptr; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ResolveUnlockedState();

    std::shared_ptr<MarketSectionData> sectionData;
    std::vector<CashDesks::CashDesk*> cashDesks;
    std::vector<SectionObject*> sectionObjects;
    std::unique_ptr<MarketSectionUpgrades> upgrades;
    std::unique_ptr<Products::ProductProvider> productProvider;
    std::unique_ptr<Customers::Interactions::InteractionPointsCollection> interactionPoints;
    Unlocking::UnlockState unlock;
};

} // namespace Larkspur::Market
