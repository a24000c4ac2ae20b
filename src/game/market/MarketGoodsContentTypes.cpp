#include "game/market/MarketGoodsContentTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/market/SectionObject.h"
#include "game/market/SectionObjectData.h"
#include "game/market/SectionObjectsService.h"
#include "game/market/cashdesks/CashDesk.h"
#include "game/market/cashdesks/CashDeskAppearance.h"
#include "game/market/cashdesks/CashDeskData.h"
#include "game/market/cashdesks/CashQueue.h"
#include "game/market/products/ProductData.h"
#include "game/market/products/ProductDataSettings.h"
#include "game/market/products/ProductService.h"
#include "game/market/unlocking/UnlockSettings.h"

namespace Larkspur::Market {
namespace {

using Engine::Content::TypeDescription;
using Engine::Content::TypeRegistry;

void RegisterCashDesks(TypeRegistry& registry) {
    using namespace CashDesks;
    // Shared with the sections' data, which may have registered it first.
    if (!registry.Find(typeid(Unlocking::UnlockSettings))) {
        registry.AddStruct<Unlocking::UnlockSettings>(
            "UnlockSettings", [](TypeDescription<Unlocking::UnlockSettings>& d) {
                d.Field("requiredLevel", &Unlocking::UnlockSettings::requiredLevel);
                d.Field("requirementReductionWithAd", &Unlocking::UnlockSettings::requirementReductionWithAd);
            });
    }
    if (!registry.Find(typeid(CashDeskData))) {
        registry.AddAsset<CashDeskData>("CashDeskData", [](TypeDescription<CashDeskData>& d) {
            d.Field("id", &CashDeskData::id).Required();
            d.Field("isUnlockedAutomatically", &CashDeskData::isUnlockedAutomatically);
            d.Field("unlockSettings", &CashDeskData::unlockSettings);
            d.Field("earningsUpgrade", &CashDeskData::earningsUpgrade).Required();
            d.Field("speedUpgrade", &CashDeskData::speedUpgrade).Required();
        });
    }
    registry.AddComponent<CashQueue>("CashQueue", [](TypeDescription<CashQueue>& d) {
        d.Field("queueSlots", &CashQueue::queueSlots);
        d.Field("distanceBetweenSlots", &CashQueue::distanceBetweenSlots);
    });
    registry.AddComponent<CashDesk>("CashDesk", [](TypeDescription<CashDesk>& d) {
        d.Field("cashierLocator", &CashDesk::cashierLocator);
        d.Field("cashQueue", &CashDesk::cashQueue).Required();
        d.Field("serviceTime", &CashDesk::serviceTime);
        d.Action("Unlock", &CashDesk::Unlock);
    });
    registry.AddComponent<CashDeskAppearance>(
        "CashDeskAppearance", [](TypeDescription<CashDeskAppearance>& d) {
            d.Field("cashDesk", &CashDeskAppearance::cashDesk).Required();
            d.Field("showWhenLocked", &CashDeskAppearance::showWhenLocked);
            d.Field("showWhenUnlocked", &CashDeskAppearance::showWhenUnlocked);
        });
}

void RegisterProducts(TypeRegistry& registry) {
    using namespace Products;
    registry.AddAsset<ProductData>("ProductData", [](TypeDescription<ProductData>& d) {
        d.Field("id", &ProductData::id).Required();
        d.Field("marketSection", &ProductData::marketSection).Required();
        d.Field("baseValueMultiplier", &ProductData::baseValueMultiplier);
        d.Field("unlockedAutomatically", &ProductData::unlockedAutomatically);
        d.Field("nameTerm", &ProductData::nameTerm);
        d.Field("icon", &ProductData::icon);
    });
    registry.AddAsset<ProductDataSettings>(
        "ProductDataSettings", [](TypeDescription<ProductDataSettings>& d) {
            d.Field("products", &ProductDataSettings::products);
            d.Field("productRewardCooldown", &ProductDataSettings::productRewardCooldown);
            d.Field("productRewardCooldownReductionPerAd",
                    &ProductDataSettings::productRewardCooldownReductionPerAd);
        });
    registry.AddComponent<ProductService>("ProductService", [](TypeDescription<ProductService>& d) {
        d.Field("settings", &ProductService::settings).Required();
    });
}

void RegisterSectionObjects(TypeRegistry& registry) {
    registry.AddAsset<SectionObjectData>("SectionObjectData", [](TypeDescription<SectionObjectData>& d) {
        d.Field("id", &SectionObjectData::id).Required();
        d.Field("unlockCost", &SectionObjectData::unlockCost);
        d.Field("objectName", &SectionObjectData::objectName);
    });
    registry.AddComponent<SectionObject>("SectionObject", [](TypeDescription<SectionObject>& d) {
        d.Field("data", &SectionObject::data).Required();
        d.Field("activeWhenUnlocked", &SectionObject::activeWhenUnlocked);
        d.Field("activeWhenLocked", &SectionObject::activeWhenLocked);
        d.Field("onPurchased", &SectionObject::onPurchased);
    });
    registry.AddComponent<SectionObjectsService>(
        "SectionObjectsService", [](TypeDescription<SectionObjectsService>& d) {
            d.Field("earningsMultiplierPerUnlockedObject",
                    &SectionObjectsService::earningsMultiplierPerUnlockedObject);
        });
}

} // namespace

void RegisterMarketGoods(TypeRegistry& registry) {
    RegisterCashDesks(registry);
    RegisterProducts(registry);
    RegisterSectionObjects(registry);
}

} // namespace Larkspur::Market
