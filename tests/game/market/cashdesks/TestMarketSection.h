// A stand-in for the market section component in tests of desks, products and section objects:
// it implements IMarketSection over authored data built in code, gathers the desks and section
// objects below it, pairs each desk with the data's desk entries, and registers with the
// repository of sections while enabled, as the real section does. Interaction points are not
// offered (none of these tests walk customers).
#pragma once

#include "engine/World.h"
#include "game/market/IMarketSection.h"
#include "game/market/MarketSectionData.h"
#include "game/market/cashdesks/CashDesk.h"
#include "game/market/cashdesks/ICashDeskClient.h"
#include "game/market/customers/CustomerSectionSettings.h"
#include "game/market/products/IProduct.h"
#include "game/market/unlocking/UnlockUpgradeData.h"
#include "game/upgrades/UpgradeData.h"

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Larkspur::Market::Testing {

// An upgrade definition whose value is the same at every level; costs 10, 20, 30, ...
std::shared_ptr<Upgrades::UpgradeData> ConstantUpgrade(std::string id, double value, int maxLevel = 3);

// Section data with constant upgrades: earnings value sectionEarnings, speed 1, customer count 1.
std::shared_ptr<MarketSectionData> MakeSectionData(std::string id, double priceMultiplier = 1,
                                                   double sectionEarnings = 1, bool unlocked = true);
// Desk data with constant upgrades of the given values, each with maxLevel levels.
std::shared_ptr<CashDesks::CashDeskData> MakeDeskData(std::string id, double earnings = 0, double speed = 1,
                                                      int maxLevel = 3, bool unlocked = true);

class TestMarketSection : public Engine::Component, public IMarketSection {
public:
    // Creation of the section: upgrades, product provider (when a product service exists), the
    // objects and desks below, the desks' initialization, then the unlock state.
    void Setup(std::shared_ptr<MarketSectionData> sectionData);

    const std::string& SectionId() const override { return data->Id(); }
    std::string SectionName() const override { return data->Id(); }
    Orlo::Modules::ReferenceVariables::DoubleVariable& PriceMultiplier() override {
        return data->priceMultiplier;
    }
    const MarketSectionLocators& Locators() const override { return locators; }
    MarketSectionUpgrades& Upgrades() override { return *upgrades; }
    Products::IProductProvider& ProductProvider() override { return *productProvider; }
    const Customers::CustomerSectionSettings& CustomerSectionSettings() const override { return settings; }
    const std::vector<CashDesks::CashDesk*>& CashDesks() const override { return cashDesks; }
    const std::vector<SectionObject*>& SectionObjects() const override { return sectionObjects; }
    Customers::Interactions::InteractionPointsCollection& InteractionPoints() override;
    CashDesks::CashDesk* GetLeastCrowdedCashDesk() override;
    const Unlocking::UnlockSettings& GetUnlockSettings() const override { return data->unlockSettings; }
    const Engine::IReadOnlyReactiveProperty<bool>& Unlocked() const override {
        return unlockState.Unlocked();
    }
    void Unlock() override { unlockState.Unlock(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<MarketSectionData> data;
    MarketSectionLocators locators;
    Customers::CustomerSectionSettings settings;
    std::unique_ptr<MarketSectionUpgrades> upgrades;
    std::unique_ptr<Products::IProductProvider> productProvider;
    std::vector<CashDesks::CashDesk*> cashDesks;
    std::vector<SectionObject*> sectionObjects;
    Unlocking::UnlockState unlockState;
};

// A section object below parent with a TestMarketSection, not yet set up.
TestMarketSection& AddSection(Engine::World& world, const std::string& name,
                              Engine::SceneObject* parent = nullptr);

// A desk object below the section with its queue on a child object at queuePosition (facing +z
// unless rotated); the desk is initialized by the section's Setup.
CashDesks::CashDesk& AddDesk(Engine::World& world, TestMarketSection& section, const glm::vec3& queuePosition,
                             int queueSlots = 3, float distanceBetweenSlots = 1);

// A client the test moves by hand; counts the desk's calls.
class TestClient : public CashDesks::ICashDeskClient {
public:
    glm::vec3 position{0, 0, 0};
    Products::IProduct* product = nullptr;
    bool alive = true;
    int servicesStarted = 0;
    int servicesFinished = 0;
    int productRequests = 0;
    // Queue index and service state seen by the last OnCashServiceFinished.
    int indexWhenFinished = -2;
    std::optional<std::int64_t> startFrame;
    std::optional<std::int64_t> finishFrame;

    glm::vec3 Position() const override { return position; }
    Products::IProduct* GetProduct() override {
        ++productRequests;
        return product;
    }
    void OnCashServiceStarted(CashDesks::CashDesk& cashDesk) override;
    void OnCashServiceFinished(CashDesks::CashDesk& cashDesk) override;
    bool IsAlive() const override { return alive; }
};

} // namespace Larkspur::Market::Testing
