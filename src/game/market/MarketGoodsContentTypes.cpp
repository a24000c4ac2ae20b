/*
 * Registers the cash desk, product and section object types in three groups, which
 * RegisterMarketGoods calls in turn. The unlock settings and the cash desk data are shared with
 * the sections' data, so they are looked up first and added only when absent. The other types are
 * added without a lookup and count on not being registered yet.
 */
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

using Engine::Content::TypeRegistry;

void RegisterCashDesks(TypeRegistry& registry) {
    using namespace CashDesks;
    // Shared with the sections' data, which may have registered it first.
    if (!registry.Find(typeid(Unlocking::UnlockSettings))) {
        registry.AddStruct<Unlocking::UnlockSettings>("UnlockSettings");
    }
    if (!registry.Find(typeid(CashDeskData))) {
        registry.AddAsset<CashDeskData>("CashDeskData");
    }
    registry.AddComponent<CashQueue>("CashQueue");
    registry.AddComponent<CashDesk>("CashDesk");
    registry.AddComponent<CashDeskAppearance>("CashDeskAppearance");
}

void RegisterProducts(TypeRegistry& registry) {
    using namespace Products;
    registry.AddAsset<ProductData>("ProductData");
    registry.AddAsset<ProductDataSettings>("ProductDataSettings");
    registry.AddComponent<ProductService>("ProductService");
}

void RegisterSectionObjects(TypeRegistry& registry) {
    registry.AddAsset<SectionObjectData>("SectionObjectData");
    registry.AddComponent<SectionObject>("SectionObject");
    registry.AddComponent<SectionObjectsService>("SectionObjectsService");
}

} // namespace

// The three helpers are private to this file, so a new group of goods needs its call here.
void RegisterMarketGoods(TypeRegistry& registry) {
    RegisterCashDesks(registry);
    RegisterProducts(registry);
    RegisterSectionObjects(registry);
}

} // namespace Larkspur::Market
