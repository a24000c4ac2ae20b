/*
 * Exercises the service that holds the game's products, unlocks them as rewards and keeps the
 * cooldown until the next one. Build makes the products and sections of a game; a save file
 * written before it is merged into the authored state, where a product is unlocked if either side
 * says so. Unlocking also stamps the game time from which the cooldown counts. Results are read
 * from the service, from the save file, or from a second game after PauseAndRestart, where Build
 * must run again before the service is used.
 */
#include "game/market/products/ProductService.h"

#include "game/market/SectionObjectsService.h"
#include "game/market/products/ProductsFixture.h"
#include "game/persistence/PersistenceService.h"
#include "game/support/SaveFiles.h"
#include "game/timetracking/GameTimeService.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace Larkspur::Market::Products {
namespace {

using Persistence::PersistenceService;
using Testing::ProductEntry;
using Testing::ProductsTest;
using Testing::SectionEntry;

const std::vector<ProductEntry> FourBakeryProducts = {
    {"ProductData_bread", "MarketSectionData_bakery", true},
    {"ProductData_cake", "MarketSectionData_bakery", false},
    {"ProductData_bun", "MarketSectionData_bakery", true},
    {"ProductData_pie", "MarketSectionData_bakery", false},
};
const std::vector<SectionEntry> Bakery = {{"MarketSectionData_bakery"}};

// Makes the record that a test writes into a save file ahead of a load. Without a lastUnlockTime
// it says that no reward was ever taken.
std::shared_ptr<ProductService::SaveData>
Record(std::vector<std::pair<std::string, bool>> entries,
       std::optional<Engine::DateTime> lastUnlockTime = std::nullopt) {
    auto record = std::make_shared<ProductService::SaveData>();
    for (auto& [id, unlocked] : entries) {
        auto entry = std::make_shared<ProductService::ProductSaveData>();
        entry->Id = id;
        entry->Unlocked = unlocked;
        record->Products.push_back(entry);
    }
    record->LastUnlockTime = lastUnlockTime;
    return record;
}

std::vector<std::pair<std::string, bool>> States(const ProductService& service) {
    std::vector<std::pair<std::string, bool>> states;
    for (const IProduct* product : service.Products()) {
        states.emplace_back(product->Id(), product->Unlocked());
    }
    return states;
}

using ProductServiceTest = ProductsTest;

TEST_F(ProductServiceTest, OneProductPerDataInOrderWithTheAuthoredUnlockState) {
    Build(FourBakeryProducts, Bakery);
    EXPECT_EQ(States(*service), (std::vector<std::pair<std::string, bool>>{{"ProductData_bread", true},
                                                                           {"ProductData_cake", false},
                                                                           {"ProductData_bun", true},
                                                                           {"ProductData_pie", false}}));
    EXPECT_EQ(Find("ProductData_cake")->MarketSectionId(), "MarketSectionData_bakery");
    EXPECT_EQ(service->RemainingUnlockCooldown(), 0) << "no reward ever taken";
    EXPECT_FALSE(service->LastUnlockTime().has_value());
}

TEST_F(ProductServiceTest, LoadingOnlyEverUnlocksAndIgnoresUnknownIds) {
    // A saved false never locks an automatic product; a saved true unlocks an authored-locked one.
    Larkspur::Testing::WriteSaveFile(
        *game,
        Larkspur::Testing::SaveWith(
            ProductService::ProductServiceSaveDataKey,
            Record({{"ProductData_bread", false}, {"ProductData_gone", true}, {"ProductData_cake", true}})));
    Build(FourBakeryProducts, Bakery);
    // bread stays unlocked against its saved false, cake is unlocked by its saved true, bun has no
    // entry and keeps its authored state, and ProductData_gone adds no product.
    EXPECT_EQ(States(*service), (std::vector<std::pair<std::string, bool>>{{"ProductData_bread", true},
                                                                           {"ProductData_cake", true},
                                                                           {"ProductData_bun", true},
                                                                           {"ProductData_pie", false}}));

    // A later load (the store's Loaded event) merges the same way.
    Larkspur::Testing::WriteSaveFile(
        *game, Larkspur::Testing::SaveWith(ProductService::ProductServiceSaveDataKey,
                                           Record({{"ProductData_pie", true}, {"ProductData_cake", false}})));
    // The products already exist at this load, so the file is merged into their present state:
    // cake, unlocked by the first file, stays unlocked although this one says false.
    PersistenceService::GetInstance()->LoadGame();
    EXPECT_TRUE(Find("ProductData_pie")->Unlocked());
    EXPECT_TRUE(Find("ProductData_cake")->Unlocked());

    // The next save lists exactly the products of the game, in order: the unknown id is dropped.
    PersistenceService::GetInstance()->SaveGame();
    // The saved list includes bun, which neither written file mentioned, so it is made from the
    // products in the game and not from the loaded record.
    const auto saved =
        Larkspur::Testing::ReadSaveFile(*game).at("ProductServiceData").at("Products").at("$values");
    std::vector<std::string> ids;
    for (const auto& entry : saved) {
        ids.push_back(entry.at("Id").get<std::string>());
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"ProductData_bread", "ProductData_cake", "ProductData_bun",
                                             "ProductData_pie"}));
}

// The key holds a record of another service's type. It counts as no record at all: cake keeps its
// authored lock and, with no unlock time, the cooldown is 0.
TEST_F(ProductServiceTest, AForeignRecordUnderTheKeyGivesTheAuthoredStateWithNoCooldown) {
    Larkspur::Testing::WriteSaveFile(
        *game, Larkspur::Testing::SaveWith(ProductService::ProductServiceSaveDataKey,
                                           std::make_shared<SectionObjectsService::SaveData>()));
    Build(FourBakeryProducts, Bakery);
    EXPECT_FALSE(Find("ProductData_cake")->Unlocked());
    EXPECT_EQ(service->RemainingUnlockCooldown(), 0);
}

TEST_F(ProductServiceTest, RewardOffersTheUnlockedSectionWithTheHighestPriceMultiplierFirst) {
    // The price multipliers are 3 for a, 5 for b and 10 for c, but c is locked. So b is offered
    // first, then a once b has nothing left, and c1 does not come up despite the highest value. b3
    // is unlocked from the start and is therefore no candidate.
    Build(
        {
            {"ProductData_a1", "MarketSectionData_a", false},
            {"ProductData_b1", "MarketSectionData_b", false},
            {"ProductData_a2", "MarketSectionData_a", false},
            {"ProductData_b2", "MarketSectionData_b", false},
            {"ProductData_b3", "MarketSectionData_b", true},
            {"ProductData_c1", "MarketSectionData_c", false},
            {"ProductData_d1", "MarketSectionData_d", false},
        },
        {{"MarketSectionData_a", 3}, {"MarketSectionData_b", 5}, {"MarketSectionData_c", 10, false}});
    // d has no section in the scene at all; c is there but locked.
    const auto offered = [&] {
        std::set<std::string> ids;
        // The pick is random, so many tries collect the candidates; with two equally likely ones
        // the chance to miss one is 2 * (1/2)^200. A null pick is skipped, so it would show as a
        // missing id.
        for (int i = 0; i < 200; ++i) {
            if (IProduct* product = service->GetRandomUnlockableProduct()) {
                ids.insert(product->Id());
            }
        }
        return ids;
    };
    EXPECT_EQ(offered(), (std::set<std::string>{"ProductData_b1", "ProductData_b2"}));
    service->UnlockProduct(*Find("ProductData_b1"));
    EXPECT_EQ(offered(), (std::set<std::string>{"ProductData_b2"}));
    service->UnlockProduct(*Find("ProductData_b2"));
    EXPECT_EQ(offered(), (std::set<std::string>{"ProductData_a1", "ProductData_a2"}));
    service->UnlockProduct(*Find("ProductData_a1"));
    service->UnlockProduct(*Find("ProductData_a2"));
    // c1 and d1 are still locked at this point, so null means that no candidate is left, not that
    // all products are unlocked.
    EXPECT_EQ(service->GetRandomUnlockableProduct(), nullptr) << "locked sections are never offered";
    EXPECT_FALSE(Find("ProductData_c1")->Unlocked());
}

TEST_F(ProductServiceTest, CanUnlockAnyProductIsRefreshedOnTheFirstFrameAndAfterEachUnlockOnly) {
    Build({{"ProductData_bread", "MarketSectionData_bakery", true},
           {"ProductData_cake", "MarketSectionData_bakery", false},
           {"ProductData_fish", "MarketSectionData_fish", false}},
          {{"MarketSectionData_bakery"}, {"MarketSectionData_fish", 2, false}});
    // The flag is a stored value: it is false here although cake is already a candidate, and turns
    // true with the first frame.
    EXPECT_FALSE(service->CanUnlockAnyProduct().Value()) << "not before the first frame";
    game->Step(0.02f);
    EXPECT_TRUE(service->CanUnlockAnyProduct().Value());

    service->UnlockProduct(*Find("ProductData_cake"));
    EXPECT_FALSE(service->CanUnlockAnyProduct().Value()) << "the last product of the unlocked sections";
    sections["MarketSectionData_fish"]->Unlock();
    game->Step(0.02f);
    EXPECT_FALSE(service->CanUnlockAnyProduct().Value()) << "unlocking a section does not refresh it";
    // GetRandomUnlockableProduct goes by the sections as they are at the call, so it finds fish
    // while the stored flag still says false. Code that needs the present answer right after a
    // section unlock cannot rely on the flag.
    EXPECT_EQ(service->GetRandomUnlockableProduct(), Find("ProductData_fish"));

    // The next start does.
    game->PauseAndRestart();
    Build({{"ProductData_bread", "MarketSectionData_bakery", true},
           {"ProductData_cake", "MarketSectionData_bakery", false},
           {"ProductData_fish", "MarketSectionData_fish", false}},
          {{"MarketSectionData_bakery"}, {"MarketSectionData_fish", 2, false}});
    EXPECT_TRUE(Find("ProductData_cake")->Unlocked()) << "the reward was saved";
    game->Step(0.02f);
    // fish is the one product still locked, and its section was again entered as locked, so true
    // here means that the section's own unlock was carried over as well.
    EXPECT_TRUE(service->CanUnlockAnyProduct().Value());
}

TEST_F(ProductServiceTest, CooldownCountsGameTimeAndAdsShortenIt) {
    // The remaining time is 3600 - elapsed - 1800 * reductions. Two actions and ten minutes give
    // 3600 - 600 - 3600 = -600, so callers must expect values below 0.
    struct Case {
        const char* name;
        double elapsed; // game seconds after the reward
        int reductions;
        float remaining;
    };
    // Default settings: 3600 s cooldown, 1800 s per reward action; not clamped at 0.
    const Case cases[] = {
        {"right after a reward", 0, 0, 3600},
        {"ten minutes later", 600, 0, 3000},
        {"one reward action", 0, 1, 1800},
        {"two reward actions", 0, 2, 0},
        {"two actions and ten minutes: negative", 600, 2, -600},
        {"long passed", 7200, 0, -3600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old world is destroyed first. Assigning straight away would construct the new one
        // while the old still existed, and the services are reached through shared instances.
        game.reset();
        game = std::make_unique<Larkspur::Testing::GameWorld>();
        Build(FourBakeryProducts, Bakery);
        // An early reduction must not be credited to a later reward: in the first case below the
        // cooldown is still the full 3600, not 1800.
        service->ReduceUnlockCooldownByAd();
        EXPECT_FALSE(service->LastUnlockTime().has_value()) << "reducing before any reward changes nothing";
        EXPECT_EQ(service->RemainingUnlockCooldown(), 0);

        service->UnlockProduct(*Find("ProductData_cake"));
        EXPECT_EQ(service->LastUnlockTime(), TimeTracking::GameTimeService::GetInstance()->GameTime());
        if (c.elapsed > 0) {
            game->Step(static_cast<float>(c.elapsed));
        }
        for (int i = 0; i < c.reductions; ++i) {
            service->ReduceUnlockCooldownByAd();
        }
        EXPECT_NEAR(service->RemainingUnlockCooldown(), c.remaining, 1e-3);
    }
}

TEST_F(ProductServiceTest, RecordHoldsTheProductListAndTheLastUnlockTimeOrNull) {
    Build(FourBakeryProducts, Bakery);
    PersistenceService::GetInstance()->SaveGame();
    auto record = Larkspur::Testing::ReadSaveFile(*game).at("ProductServiceData");
    EXPECT_EQ(record.at("$type"), "Larkspur.Market.Products.ProductService+SaveData, Larkspur");
    EXPECT_TRUE(record.at("LastUnlockTime").is_null());
    const auto& products = record.at("Products");
    EXPECT_EQ(products.at("$type"),
              "System.Collections.Generic.List`1[[Larkspur.Market.Products.ProductService+"
              "ProductSaveData, Larkspur]], mscorlib");
    ASSERT_EQ(products.at("$values").size(), 4u);
    // Index 1 is cake because the list keeps the order of the product data. The whole text is
    // compared, so an extra or missing member fails too.
    EXPECT_EQ(products.at("$values")[1].dump(),
              R"({"$type":"Larkspur.Market.Products.ProductService+ProductSaveData, Larkspur",)"
              R"("Id":"ProductData_cake","Unlocked":false})");

    service->UnlockProduct(*Find("ProductData_cake"));
    // A copy, because the value is still needed after the second Build below has replaced the
    // service.
    const Engine::DateTime unlockedAt = *service->LastUnlockTime();
    PersistenceService::GetInstance()->SaveGame();
    record = Larkspur::Testing::ReadSaveFile(*game).at("ProductServiceData");
    EXPECT_EQ(record.at("LastUnlockTime"), unlockedAt.ToIso8601());
    EXPECT_EQ(record.at("Products").at("$values")[1].at("Unlocked"), true);

    // Game time runs on while the game is closed, and so does the cooldown.
    game->PauseAndRestart();
    game->BootClock().Advance(1000);
    game->WallClock().Advance(1000);
    Build(FourBakeryProducts, Bakery);
    // Equality requires that the saved text keeps the full precision of the game time.
    EXPECT_EQ(service->LastUnlockTime(), unlockedAt);
    // Of the 3600 s, 1000 passed while the game was closed, which leaves 2600.
    EXPECT_NEAR(service->RemainingUnlockCooldown(), 2600, 1);
}

} // namespace
} // namespace Larkspur::Market::Products
