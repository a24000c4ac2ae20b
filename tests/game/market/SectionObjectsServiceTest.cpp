/*
 * Checks how bought section objects change their looks, raise the earnings multiplier and survive
 * a save and a restart. Build creates the game, a section with its fittings and then the service;
 * looks and restored states settle on the first Step, while the multiplier is right as soon as the
 * service exists. Saved ids are written to the save file before Build, because the service reads
 * its record once at set-up. Order matters throughout: ids are kept in the order of purchase, and
 * scene objects are listed section by section.
 */
#include "game/market/SectionObjectsService.h"

#include "game/market/SectionObject.h"
#include "game/market/cashdesks/TestMarketSection.h"
#include "game/persistence/PersistenceService.h"
#include "game/support/GameWorld.h"
#include "game/support/SaveFiles.h"
#include "game/upgrades/UpgradeService.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Larkspur::Market {
namespace {

using Larkspur::Testing::GameWorld;
using Market::Testing::AddSection;
using Market::Testing::MakeSectionData;
using Market::Testing::TestMarketSection;
using Persistence::PersistenceService;

constexpr float Dt = 0.02f;

// A section object with one object shown when bought and one shown until then, which counts its
// onPurchased calls.
struct Fitting {
    // These three pointers refer to objects owned by the world and are good only until it is
    // rebuilt.
    SectionObject* object = nullptr;
    Engine::SceneObject* boughtLook = nullptr;
    Engine::SceneObject* lockedLook = nullptr;
    // Shared with the onPurchased callback, so the count stays the same one when the Fitting is
    // copied into a vector.
    std::shared_ptr<int> purchases = std::make_shared<int>(0);
};

class SectionObjectsServiceTest : public ::testing::Test {
protected:
    // Writes a save that holds only this service's record. For the ids to count, it must run
    // before Build.
    void WriteBought(std::vector<std::string> ids) {
        auto record = std::make_shared<SectionObjectsService::SaveData>();
        record->UnlockedObjects = std::move(ids);
        Larkspur::Testing::WriteSaveFile(*game,
                                         Larkspur::Testing::SaveWith(SectionObjectsService::DataKey, record));
    }

    // The game with one section holding the given objects; the service is created with it.
    void Build(const std::vector<std::string>& objectIds) {
        game->BuildGame();
        // After a restart the old entries point into the previous world, and keeping them would
        // also shift the indexes that tests use.
        fittings.clear();
        section = &AddSection(game->World(), "Bakery");
        for (const std::string& id : objectIds) {
            fittings.push_back(AddFitting(*section, id));
        }
        // Set-up comes after the fittings are in place, so that the section has its objects when
        // the service is created.
        section->Setup(MakeSectionData("MarketSectionData_bakery"));
        service = SectionObjectsService::GetInstance();
    }

    // Places the object below a shelf and not directly under the section, so finding it takes a
    // search through deeper levels.
    Fitting AddFitting(TestMarketSection& owner, const std::string& id) {
        Engine::World& world = game->World();
        Engine::SceneObject& shelf = world.CreateObject("Shelf", &owner.GetSceneObject());
        Engine::SceneObject& holder = world.CreateObject(id, &shelf);
        Fitting fitting;
        fitting.object = &holder.AddComponent<SectionObject>();
        fitting.object->data = std::make_shared<SectionObjectData>();
        fitting.object->data->id = id;
        fitting.object->data->unlockCost.value = 250;
        fitting.object->data->objectName = "Potted fern";
        fitting.boughtLook = &world.CreateObject("Bought", &holder);
        fitting.lockedLook = &world.CreateObject("ForSale", &holder);
        fitting.object->activeWhenUnlocked.push_back(fitting.boughtLook);
        fitting.object->activeWhenLocked.push_back(fitting.lockedLook);
        // The callback holds its own copy of the shared pointer, so it can still count after the
        // local Fitting is gone.
        fitting.object->onPurchased.Add("Bakery", "Count()", [count = fitting.purchases] { ++*count; });
        return fitting;
    }

    // Ids(2) gives "SectionObjectData_0" and "SectionObjectData_1", so an id's number is also its
    // index in fittings.
    std::vector<std::string> Ids(int count) {
        std::vector<std::string> ids;
        for (int i = 0; i < count; ++i) {
            ids.push_back("SectionObjectData_" + std::to_string(i));
        }
        return ids;
    }

    // Saves first, then reads the file back, so the result is what a later start would load. A
    // missing record makes at() throw, which fails the test.
    nlohmann::ordered_json SavedRecord() {
        PersistenceService::GetInstance()->SaveGame();
        return Larkspur::Testing::ReadSaveFile(*game).at(SectionObjectsService::DataKey);
    }

    // Held by pointer so that one test can replace the whole world for each of its cases.
    std::unique_ptr<GameWorld> game = std::make_unique<GameWorld>();
    TestMarketSection* section = nullptr;
    SectionObjectsService* service = nullptr;
    std::vector<Fitting> fittings;
};

TEST_F(SectionObjectsServiceTest, EachBoughtObjectAddsItsBonusToTheEarningsMultiplier) {
    struct Case {
        int bought;
        double expected;
    };
    const Case cases[] = {{0, 1.0}, {1, 1.01}, {10, 1.1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bought);
        // The old world is destroyed before the new one is made. Assigning directly would build
        // the second while the first still lived, and two games would exist at once.
        game.reset();
        game = std::make_unique<GameWorld>();
        Build(Ids(10));
        game->Step(Dt);
        for (int i = 0; i < c.bought; ++i) {
            fittings[static_cast<std::size_t>(i)].object->UnlockAfterPurchase();
        }
        if (c.bought == 0) {
            EXPECT_EQ(service->GetEarningsMultiplier(), 1.0) << "exactly 1";
        }
        // The bonus is 0.01 in single precision: 10 objects are 1.1 within that error.
        EXPECT_NEAR(service->GetEarningsMultiplier(), c.expected, 1e-6);
        // As a double, 0.01f is about 0.00999999978, so ten objects give about 1.0999999978. Exact
        // equality asks for one multiplication by the count; adding the bonus ten times could
        // differ in the last bits.
        EXPECT_EQ(service->GetEarningsMultiplier(), 1 + c.bought * static_cast<double>(0.01f));
    }
}

TEST_F(SectionObjectsServiceTest, BuyingShowsTheBoughtLookInvokesOnPurchasedAndCountsOnce) {
    Build(Ids(2));
    EXPECT_TRUE(fittings[0].boughtLook->ActiveSelf()) << "looks are untouched before the first frame";
    game->Step(Dt);
    EXPECT_FALSE(fittings[0].boughtLook->ActiveSelf());
    EXPECT_TRUE(fittings[0].lockedLook->ActiveSelf());

    // No frame runs between the purchase and these expectations: the state, both looks, the
    // callback and the service's list must all change within the call.
    fittings[0].object->UnlockAfterPurchase();
    EXPECT_TRUE(fittings[0].object->Unlocked().Value());
    EXPECT_TRUE(fittings[0].boughtLook->ActiveSelf());
    EXPECT_FALSE(fittings[0].lockedLook->ActiveSelf());
    EXPECT_EQ(*fittings[0].purchases, 1);
    EXPECT_FALSE(fittings[1].object->Unlocked().Value());
    EXPECT_EQ(service->UnlockedObjects(), std::vector<std::string>{"SectionObjectData_0"});

    // Buying again must not add the id a second time, or the bonus would be counted twice.
    fittings[0].object->UnlockAfterPurchase();
    EXPECT_EQ(service->UnlockedObjects(), std::vector<std::string>{"SectionObjectData_0"});
    EXPECT_DOUBLE_EQ(service->GetEarningsMultiplier(), 1 + static_cast<double>(0.01f)) << "no change";
}

TEST_F(SectionObjectsServiceTest, AfterARestartBoughtObjectsAreRestoredWithoutOnPurchased) {
    Build(Ids(2));
    game->Step(Dt);
    fittings[1].object->UnlockAfterPurchase();
    game->PauseAndRestart();

    // The second Build makes new fittings with counters at zero, so a count of 0 later on means
    // that restoring did not invoke onPurchased.
    Build(Ids(2));
    // Until the first frame the two views differ: the service already counts the saved id in its
    // multiplier, while the object itself still reads as locked.
    EXPECT_FALSE(fittings[1].object->Unlocked().Value()) << "restored on the service's first frame";
    EXPECT_DOUBLE_EQ(service->GetEarningsMultiplier(), 1 + static_cast<double>(0.01f))
        << "counted from the load";
    game->Step(Dt);
    EXPECT_TRUE(fittings[1].object->Unlocked().Value());
    EXPECT_TRUE(fittings[1].boughtLook->ActiveSelf());
    EXPECT_FALSE(fittings[1].lockedLook->ActiveSelf());
    EXPECT_EQ(*fittings[1].purchases, 0);
    EXPECT_FALSE(fittings[0].object->Unlocked().Value());
    EXPECT_FALSE(fittings[0].boughtLook->ActiveSelf());

    // The object that was not restored is watched from the first frame on.
    fittings[0].object->UnlockAfterPurchase();
    // The restored id comes first and the new purchase is appended, so the list keeps the order of
    // buying and not that of the scene.
    EXPECT_EQ(service->UnlockedObjects(),
              (std::vector<std::string>{"SectionObjectData_1", "SectionObjectData_0"}));
}

TEST_F(SectionObjectsServiceTest, SavedIdsOfObjectsNotInTheSceneStayCountedAndAreSavedAgain) {
    // The unknown id is put first on purpose: dropping it or moving it to the end would both show
    // up in the saved list below.
    WriteBought({"SectionObjectData_gone", "SectionObjectData_0"});
    Build(Ids(1));
    game->Step(Dt);
    EXPECT_TRUE(fittings[0].object->Unlocked().Value());
    // Two saved ids count although only one object is in the scene, so the multiplier follows the
    // record and not the objects found. Players keep a bonus whose object is absent.
    EXPECT_DOUBLE_EQ(service->GetEarningsMultiplier(), 1 + 2 * static_cast<double>(0.01f));
    EXPECT_EQ(SavedRecord().at("UnlockedObjects").at("$values"),
              nlohmann::ordered_json({"SectionObjectData_gone", "SectionObjectData_0"}));
}

TEST_F(SectionObjectsServiceTest, NothingBoughtSavesARecordWithAnEmptyList) {
    Build(Ids(1));
    game->Step(Dt);
    // Comparing the dumped text makes the order of the keys count as well: ordered_json keeps
    // insertion order, so "$type" has to come before the data in both objects.
    EXPECT_EQ(SavedRecord().dump(),
              nlohmann::ordered_json(
                  {{"$type", "Larkspur.Market.SectionObjectsService+SaveData, Larkspur"},
                   {"UnlockedObjects",
                    {{"$type", "System.Collections.Generic.List`1[[System.String, mscorlib]], mscorlib"},
                     {"$values", nlohmann::ordered_json::array()}}}})
                  .dump());
}

// The file holds another service's record type under this service's key. That must read as an
// empty list and not stop set-up.
TEST_F(SectionObjectsServiceTest, TheRecordIsReadOnceAtSetUpAndAForeignOneMeansNothingBought) {
    Larkspur::Testing::WriteSaveFile(
        *game, Larkspur::Testing::SaveWith(SectionObjectsService::DataKey,
                                           std::make_shared<Upgrades::UpgradeService::SaveData>()));
    Build(Ids(1));
    game->Step(Dt);
    EXPECT_EQ(service->GetEarningsMultiplier(), 1.0);

    WriteBought({"SectionObjectData_0"});
    // The file now names an object that is in the scene, yet neither the multiplier nor the object
    // changes, because the record was taken during Build.
    PersistenceService::GetInstance()->LoadGame();
    EXPECT_EQ(service->GetEarningsMultiplier(), 1.0) << "later loads are not followed";
    EXPECT_FALSE(fittings[0].object->Unlocked().Value());
}

TEST_F(SectionObjectsServiceTest, ObjectsInSceneGoSectionBySectionInTheirOrder) {
    // Two sections are needed, so this test repeats the steps of Build by hand: game, sections,
    // fittings, then Setup for each section.
    game->BuildGame();
    auto& bakery = AddSection(game->World(), "Bakery");
    auto& fish = AddSection(game->World(), "Fish");
    const Fitting b1 = AddFitting(bakery, "SectionObjectData_b1");
    const Fitting f1 = AddFitting(fish, "SectionObjectData_f1");
    // Created after the fish object on purpose. Plain creation order would give b1, f1, b2, while
    // grouping by section gives b1, b2, f1.
    const Fitting b2 = AddFitting(bakery, "SectionObjectData_b2");
    bakery.Setup(MakeSectionData("MarketSectionData_bakery"));
    fish.Setup(MakeSectionData("MarketSectionData_fish"));
    EXPECT_EQ(SectionObjectsService::GetInstance()->GetSectionObjectsInScene(),
              (std::vector<SectionObject*>{b1.object, b2.object, f1.object}));
    EXPECT_EQ(b2.object->Section(), &bakery);
    EXPECT_EQ(f1.object->Section(), &fish);
    EXPECT_EQ(b1.object->Id(), "SectionObjectData_b1");
    EXPECT_EQ(b1.object->UnlockCost(), 250);
    EXPECT_EQ(b1.object->Name(), "Potted fern");
}

} // namespace
} // namespace Larkspur::Market
