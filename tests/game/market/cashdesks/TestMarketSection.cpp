/*
 * Builds section and desk data in code and runs a market section component on it, so desk tests
 * need no authored content. The Make functions give the data, AddSection and AddDesk build the
 * objects, and Setup then joins the two. Desks must be added before Setup, which gathers them from
 * the hierarchy once and pairs them with the data by position. Accessors such as SectionId
 * dereference what Setup stores, so they must wait for it. TestClient plays the customer and
 * records what a desk tells it.
 */
#include "game/market/cashdesks/TestMarketSection.h"

#include "engine/scene/Transform.h"
#include "game/market/MarketSectionService.h"
#include "game/market/SectionObject.h"
#include "game/market/cashdesks/CashQueue.h"
#include "game/market/products/ProductService.h"
#include "game/upgrades/UpgradeService.h"
#include "game/upgrades/values/UpgradedValueData.h"

#include <algorithm>
#include <stdexcept>

namespace Larkspur::Market::Testing {
namespace {

// Takes the provider's place when no product service exists, so ProductProvider() still has an
// object to return after Setup.
class NoProducts final : public Products::IProductProvider {
public:
    Products::IProduct* GetProduct() override { return nullptr; }
};

// A step of 0 keeps the curve flat, which is what makes ConstantUpgrade constant; its cost uses a
// step of 10 instead.
std::shared_ptr<Upgrades::Values::AdditiveValueData> Line(double start, double step) {
    auto curve = std::make_shared<Upgrades::Values::AdditiveValueData>();
    curve->initialValue = start;
    curve->initialAdditive = step;
    return curve;
}

Upgrades::UpgradeDataSelector Selector(std::shared_ptr<Upgrades::UpgradeData> data) {
    Upgrades::UpgradeDataSelector selector;
    selector.upgradeData = std::move(data);
    return selector;
}

} // namespace

std::shared_ptr<Upgrades::UpgradeData> ConstantUpgrade(std::string id, double value, int maxLevel) {
    auto data = std::make_shared<Upgrades::UpgradeData>();
    data->id = std::move(id);
    data->maxLevel = maxLevel;
    data->valuePerLevel = Line(value, 0);
    data->costPerLevel = Line(10, 10);
    return data;
}

std::shared_ptr<MarketSectionData> MakeSectionData(std::string id, double priceMultiplier,
                                                   double sectionEarnings, bool unlocked) {
    auto data = std::make_shared<MarketSectionData>();
    data->id = std::move(id);
    data->isUnlockedAutomatically = unlocked;
    data->priceMultiplier.value = priceMultiplier;
    // The upgrade ids are fixed and not built from the section's id, so two sections made here
    // carry the same three ids.
    data->earningsUpgrade = Selector(ConstantUpgrade("UpgradeData_section-earnings", sectionEarnings));
    data->speedUpgrade = Selector(ConstantUpgrade("UpgradeData_section-speed", 1));
    data->customerCountUpgrade = Selector(ConstantUpgrade("UpgradeData_section-customers", 1));
    return data;
}

std::shared_ptr<CashDesks::CashDeskData> MakeDeskData(std::string id, double earnings, double speed,
                                                      int maxLevel, bool unlocked) {
    auto data = std::make_shared<CashDesks::CashDeskData>();
    // Copied, not moved, because the upgrade ids below are still built from it: the id "till"
    // gives "UpgradeData_till-earnings".
    data->id = id;
    data->isUnlockedAutomatically = unlocked;
    data->earningsUpgrade = Selector(ConstantUpgrade("UpgradeData_" + id + "-earnings", earnings, maxLevel));
    data->speedUpgrade = Selector(ConstantUpgrade("UpgradeData_" + id + "-speed", speed, maxLevel));
    return data;
}

void TestMarketSection::Setup(std::shared_ptr<MarketSectionData> sectionData) {
    data = std::move(sectionData);
    // The upgrades are built from *data, so data has to be stored first.
    upgrades = std::make_unique<MarketSectionUpgrades>(*data, *Upgrades::UpgradeService::GetInstance());
    if (Products::ProductService::Exists()) {
        productProvider =
            std::make_unique<Products::ProductProvider>(data->Id(), *Products::ProductService::GetInstance());
    } else {
        productProvider = std::make_unique<NoProducts>();
    }
    sectionObjects = GetSceneObject().GetComponentsInChildren<SectionObject>(true);
    cashDesks = GetSceneObject().GetComponentsInChildren<CashDesks::CashDesk>(true);
    for (std::size_t i = 0; i < cashDesks.size(); ++i) {
        // Desk i gets entry i, in the order the hierarchy search returned the desks. With two
        // desks and one entry, at(1) throws instead of leaving the second desk uninitialized;
        // surplus entries are ignored.
        cashDesks[i]->Initialize(data->cashDesks.at(i));
    }
    unlockState.Initialize(data->Id(), data->IsUnlockedAutomatically());
}

Customers::Interactions::InteractionPointsCollection& TestMarketSection::InteractionPoints() {
    // The interface wants a reference and there is no collection to give, so a call ends in an
    // exception.
    throw std::logic_error("the test section has no interaction points");
}

CashDesks::CashDesk* TestMarketSection::GetLeastCrowdedCashDesk() {
    CashDesks::CashDesk* best = nullptr;
    for (CashDesks::CashDesk* desk : cashDesks) {
        // The strict < keeps the earlier desk on a tie: with free slots and 2, 1 and 1 clients,
        // the second desk wins. Locked and full desks are passed over, and null comes back when no
        // other is left.
        if (desk->Unlocked().Value() && desk->ClientsCount() < desk->MaxClientsCount() &&
            (!best || desk->ClientsCount() < best->ClientsCount())) {
            best = desk;
        }
    }
    return best;
}

void TestMarketSection::OnEnable() {
    // The service is handed a plain pointer to this section, so OnDisable has to take it back.
    MarketSectionService::GetInstance()->RegisterEntity(this);
}

void TestMarketSection::OnDisable() {
    // At teardown the service may be gone before the section.
    if (MarketSectionService::Exists()) {
        MarketSectionService::GetInstance()->UnregisterEntity(this);
    }
}

TestMarketSection& AddSection(Engine::World& world, const std::string& name, Engine::SceneObject* parent) {
    return world.CreateObject(name, parent).AddComponent<TestMarketSection>();
}

CashDesks::CashDesk& AddDesk(Engine::World& world, TestMarketSection& section, const glm::vec3& queuePosition,
                             int queueSlots, float distanceBetweenSlots) {
    Engine::SceneObject& deskObject = world.CreateObject("Desk", &section.GetSceneObject());
    auto& desk = deskObject.AddComponent<CashDesks::CashDesk>();
    Engine::SceneObject& queueObject = world.CreateObject("Queue", &deskObject);
    // A world position, set after parenting, so it holds wherever the section stands.
    queueObject.GetTransform().SetPosition(queuePosition);
    auto& queue = queueObject.AddComponent<CashDesks::CashQueue>();
    queue.queueSlots = queueSlots;
    queue.distanceBetweenSlots = distanceBetweenSlots;
    desk.cashQueue = &queue;
    return desk;
}

void TestClient::OnCashServiceStarted(CashDesks::CashDesk& cashDesk) {
    ++servicesStarted;
    startFrame = cashDesk.GetWorld().GetTime().FrameCount();
}

void TestClient::OnCashServiceFinished(CashDesks::CashDesk& cashDesk) {
    ++servicesFinished;
    // Read during the call, because the queue may change once the desk goes on.
    indexWhenFinished = cashDesk.GetIndexInQueue(*this);
    finishFrame = cashDesk.GetWorld().GetTime().FrameCount();
}

} // namespace Larkspur::Market::Testing
