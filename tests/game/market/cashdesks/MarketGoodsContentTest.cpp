// Desks, products and section objects authored as content: the game's type table accepts them and
// a scene that uses them builds with every field and reference in place.
#include "engine/content/ContentDatabase.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/TypeRegistry.h"
#include "game/GameContentTypes.h"
#include "game/market/SectionObject.h"
#include "game/market/SectionObjectsService.h"
#include "game/market/cashdesks/CashDesk.h"
#include "game/market/cashdesks/CashDeskAppearance.h"
#include "game/market/cashdesks/CashQueue.h"
#include "game/market/products/ProductDataSettings.h"
#include "game/market/products/ProductService.h"
#include "game/support/GameWorld.h"
#include "platform/posix/FileSystem.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Larkspur::Market {
namespace {

using Engine::Content::ContentDatabase;
using Engine::Content::ContentProblem;
using Engine::Content::TypeRegistry;

// Assets are referred to by position (#0, #1) or by id (#UpgradeData_desk). An entry inserted
// before the two curves would shift the positions and make the upgrade use the wrong ones, while
// references by id would still hold.
const char* const Curves = R"json({"assets": [
  {"type": "AdditiveValueData", "initialValue": 1, "initialAdditive": 0},
  {"type": "AdditiveValueData", "initialValue": 10, "initialAdditive": 10},
  {"type": "UpgradeData", "id": "UpgradeData_desk", "maxLevel": 5, "valuePerLevel": "data/curves.json#0",
   "costPerLevel": "data/curves.json#1"}
]})json";

// The settings asset has no id, so the scene refers to it as data/goods.json#2, the third entry
// counted from zero; keep it in that place. Both desk upgrades share one UpgradeData.
const char* const Goods = R"json({"assets": [
  {"type": "CashDeskData", "id": "CashDeskData_bakery-1", "isUnlockedAutomatically": true,
   "unlockSettings": {"requiredLevel": 4, "requirementReductionWithAd": 2},
   "earningsUpgrade": {"upgradeData": "data/curves.json#UpgradeData_desk"},
   "speedUpgrade": {"upgradeData": "data/curves.json#UpgradeData_desk", "dataType": "DerivedFromExisting"}},
  {"type": "SectionObjectData", "id": "SectionObjectData_fern", "unlockCost": {"value": 250},
   "objectName": "Potted fern"},
  {"type": "ProductDataSettings", "products": [], "productRewardCooldown": 600,
   "productRewardCooldownReductionPerAd": 300}
]})json";

// Scene references are full paths from the root object, so renaming or moving an object means
// changing the paths to it. Where a field holds a component, the path of its object is enough. The
// raw string needs its json delimiter: the text SetActive(bool) followed by a quote would end a
// raw string that had none.
const char* const Scene = R"json({"type": "Scene", "objects": [
  {"name": "Services", "children": [
    {"name": "ProductService",
     "components": [{"type": "ProductService", "settings": "data/goods.json#2"}]},
    {"name": "SectionObjectsService",
     "components": [{"type": "SectionObjectsService",
                     "earningsMultiplierPerUnlockedObject": {"value": 0.05}}]}
  ]},
  {"name": "Bakery", "children": [
    {"name": "Desk",
     "components": [
       {"type": "CashDesk", "cashierLocator": "Bakery/Desk/Cashier", "cashQueue": "Bakery/Desk/Queue",
        "serviceTime": 3},
       {"type": "CashDeskAppearance", "cashDesk": "Bakery/Desk", "showWhenLocked": ["Bakery/Desk/Padlock"],
        "showWhenUnlocked": ["Bakery/Desk/Till"]}],
     "children": [
       {"name": "Queue", "components": [{"type": "CashQueue", "queueSlots": 4, "distanceBetweenSlots": 1.5}]},
       {"name": "Cashier"}, {"name": "Padlock"}, {"name": "Till"}]},
    {"name": "Fern",
     "components": [{"type": "SectionObject", "data": "data/goods.json#SectionObjectData_fern",
                     "activeWhenUnlocked": ["Bakery/Fern/Leaves"], "activeWhenLocked": ["Bakery/Fern/Pot"],
                     "onPurchased": [{"target": "Bakery/Fern/Sparkle", "action": "SetActive(bool)",
                  "argument" : true
}]
}],
     "children": [{"name": "Leaves"}, {"name": "Pot"}, {"name": "Sparkle", "active": false}]
}
  ]
  }
]
})json";

// Check returns the mistakes as a list, and comparing it with an empty one makes a failure print
// them. The names are looked up as well, because a type that was left out is a different mistake
// from one registered wrongly.
TEST(MarketGoodsContentTest, TheGameTypeTableHasNoRegistrationMistakes) {
    TypeRegistry registry;
    RegisterGameContentTypes(registry);
    EXPECT_EQ(registry.Check(), std::vector<ContentProblem>{});
    for (const char* name : {"CashDesk", "CashQueue", "CashDeskAppearance", "CashDeskData", "UnlockSettings",
                             "ProductData", "ProductDataSettings", "ProductService", "SectionObject",
                             "SectionObjectData", "SectionObjectsService"}) {
        EXPECT_TRUE(registry.Find(name)) << name;
    }
}

// Follows the content from JSON text to live components: files on disk, then the database, then
// the scene in the world. Each stage builds on the one before, so the problem lists are asserted
// and a failure stops the test there.
TEST(MarketGoodsContentTest, AuthoredGoodsLoadWithTheirFieldsAndReferences) {
    Larkspur::Testing::GameWorld game;
    const auto folder = game.Folder() / "content";
    // The paths below the content folder must match those written inside the JSON, such as
    // data/curves.json#0, or the references would not resolve.
    Larkspur::Platform::Posix::Files::WriteFileAtomic(folder / "data/curves.json", Curves);
    Larkspur::Platform::Posix::Files::WriteFileAtomic(folder / "data/goods.json", Goods);
    Larkspur::Platform::Posix::Files::WriteFileAtomic(folder / "scenes/market.json", Scene);
    TypeRegistry registry;
    // The types have to be registered before Load, which looks up the type names found in the
    // files.
    RegisterGameContentTypes(registry);
    ContentDatabase content(registry);
    ASSERT_EQ(content.Load(folder), std::vector<ContentProblem>{});

    const auto deskData = content.FindById<CashDesks::CashDeskData>("CashDeskData_bakery-1");
    ASSERT_TRUE(deskData);
    EXPECT_TRUE(deskData->isUnlockedAutomatically);
    // The required level of 4 less the authored reduction of 2.
    EXPECT_EQ(deskData->unlockSettings.RequirementLevelWithAd(), 2);
    EXPECT_EQ(deskData->speedUpgrade.dataType, Upgrades::UpgradeDataType::DerivedFromExisting);

    game.BuildGame();
    const auto scene = Engine::Content::LoadScene(game.World(), content, "scenes/market.json");
    ASSERT_EQ(scene.problems, std::vector<ContentProblem>{});
    Engine::World& world = game.World();

    auto* desk = world.FindObject("Bakery/Desk")->GetComponent<CashDesks::CashDesk>();
    ASSERT_TRUE(desk);
    EXPECT_EQ(desk->serviceTime, 3);
    ASSERT_TRUE(desk->cashQueue);
    EXPECT_EQ(desk->cashQueue->queueSlots, 4);
    EXPECT_EQ(desk->cashQueue->distanceBetweenSlots, 1.5f);
    // Comparing addresses shows that the path led to the transform of this very object.
    EXPECT_EQ(desk->CashierLocator(), &world.FindObject("Bakery/Desk/Cashier")->GetTransform());
    EXPECT_EQ(world.FindObject("Bakery/Desk")->GetComponent<CashDesks::CashDeskAppearance>()->cashDesk.Get(),
              desk);

    auto* fern = world.FindObject("Bakery/Fern")->GetComponent<SectionObject>();
    ASSERT_TRUE(fern);
    EXPECT_EQ(fern->Id(), "SectionObjectData_fern");
    EXPECT_EQ(fern->UnlockCost(), 250);
    EXPECT_EQ(fern->OnPurchased().Size(), 1u);
    // Sparkle is authored inactive and is in neither of the fern's lists, so only the onPurchased
    // call can switch it on. Pot is listed under activeWhenLocked and goes off through the
    // unlocking itself.
    fern->UnlockAfterPurchase();
    EXPECT_TRUE(world.FindObject("Bakery/Fern/Sparkle")->ActiveSelf()) << "the authored call ran";
    EXPECT_FALSE(world.FindObject("Bakery/Fern/Pot")->ActiveSelf());

    // The value is the one authored in the scene, which shows that GetInstance returns the service
    // the scene created.
    EXPECT_EQ(SectionObjectsService::GetInstance()->earningsMultiplierPerUnlockedObject.Value(), 0.05);
    // Reading 600 through the service also proves that the reference by position reached the
    // settings asset.
    EXPECT_EQ(Products::ProductService::GetInstance()->settings->ProductRewardCooldown(), 600);
}

} // namespace
} // namespace Larkspur::Market
