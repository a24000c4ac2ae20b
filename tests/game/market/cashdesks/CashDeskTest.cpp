/*
 * Drives a cash desk through a simulated game: test clients register at the desk, the world is
 * stepped in fixed frames, and the checks cover queue order, service timing, payment, unlocking
 * and saving. The fixture builds one section with one desk per game, and a test must call Build
 * before it touches the desk, the section or the resources. Clients do not walk by themselves, so
 * a test moves them by writing their position. Sales are seen in two ways: as money in
 * PlayerResources and as the amounts the ServiceFinished event reports.
 */
#include "game/market/cashdesks/CashDesk.h"

#include "engine/scene/Transform.h"
#include "game/economy/PlayerResources.h"
#include "game/economy/boosters/BoosterService.h"
#include "game/market/SectionObjectsService.h"
#include "game/market/cashdesks/CashDeskAppearance.h"
#include "game/market/cashdesks/CashDeskExtensions.h"
#include "game/market/cashdesks/TestMarketSection.h"
#include "game/market/products/Product.h"
#include "game/persistence/PersistenceService.h"
#include "game/support/GameWorld.h"
#include "game/support/SaveFiles.h"
#include "game/upgrades/UpgradeService.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Larkspur::Market::CashDesks {
namespace {

using Economy::PlayerResources;
using Economy::Boosters::BoosterPropertyType;
using Economy::Boosters::BoosterService;
using Larkspur::Testing::GameWorld;
using Market::Testing::AddDesk;
using Market::Testing::AddSection;
using Market::Testing::MakeDeskData;
using Market::Testing::MakeSectionData;
using Market::Testing::TestClient;
using Market::Testing::TestMarketSection;

// 50 frames per second of scaled time.
constexpr float Dt = 0.02f;
// The test of a client without a product also looks for this id in the log, so the desk's warning
// has to name its section by it.
const std::string SectionId = "MarketSectionData_bakery";

// The caller must keep the returned pointer while a client may still be served, because clients
// are given only the bare pointer from get(). A multiplier of 1 leaves the base of 12 unchanged.
std::shared_ptr<Products::Product> MakeProduct(double multiplier) {
    auto data = std::make_shared<Products::ProductData>();
    data->id = "ProductData_bread";
    data->baseValueMultiplier = multiplier;
    return std::make_shared<Products::Product>(data);
}

// With these defaults a sale of bread comes to (12 + 3) x 2 = 30, with nothing to round. Changing
// one of the first three numbers shifts the payments that the tests expect.
struct DeskSetup {
    double deskEarnings = 3;
    double sectionPriceMultiplier = 1;
    double sectionEarnings = 2;
    int queueSlots = 3;
    bool unlocked = true;
    // Ids of bought section objects in the save the game starts from.
    std::vector<std::string> boughtObjects;
};

// Differs from the default only in the unlock flag of the desk data. A saved unlock level still
// wins over that flag, as the unlock test shows after its restart.
DeskSetup Locked() {
    DeskSetup setup;
    setup.unlocked = false;
    return setup;
}
// A single registered client already fills this desk.
DeskSetup OneSlot() {
    DeskSetup setup;
    setup.queueSlots = 1;
    return setup;
}
// One bought section object: a multiplier of 1.01 on every sale.
DeskSetup WithOnePlant() {
    DeskSetup setup;
    setup.boughtObjects = {"SectionObjectData_plant"};
    return setup;
}

// Each test gets its own fixture and so its own game. Members are destroyed in reverse order of
// declaration, so the subscription goes before the game, which is declared first; keep that order
// when adding members that refer to the world.
class CashDeskTest : public ::testing::Test {
protected:
    // The order matters. The save has to be on disk before BuildGame, and the desk must exist and
    // its data must be in the section's list before Setup, the call that hands the data to the
    // desk.
    void Build(const DeskSetup& setup = {}) {
        // Without bought objects no save is written here, so a Build after PauseAndRestart starts
        // from what the earlier session saved instead of overwriting it.
        if (!setup.boughtObjects.empty()) {
            auto record = std::make_shared<SectionObjectsService::SaveData>();
            record->UnlockedObjects = setup.boughtObjects;
            Larkspur::Testing::WriteSaveFile(
                *game, Larkspur::Testing::SaveWith(SectionObjectsService::DataKey, record));
        }
        game->BuildGame();
        section = &AddSection(game->World(), "Bakery");
        desk = &AddDesk(game->World(), *section, {0, 0, 0}, setup.queueSlots);
        auto data = MakeSectionData(SectionId, setup.sectionPriceMultiplier, setup.sectionEarnings);
        deskData = MakeDeskData("CashDeskData_bakery-1", setup.deskEarnings, 1, 3, setup.unlocked);
        data->cashDesks.push_back(deskData);
        section->Setup(data);
        resources = PlayerResources::GetInstance();
        // The handler captures the fixture and stays connected until the subscription is disposed
        // of, which NewGame does before it drops the game.
        finished = desk->ServiceFinished.Subscribe([this](CashDesk& from, double amount) {
            EXPECT_EQ(&from, desk);
            earned.push_back(amount);
        });
    }

    // Sets both levels directly, without spending money. The upgrade values do not grow with the
    // level here: the expected 4 s and 31 come from the elite factor of 1.25 alone, with speed
    // still 1 and earnings still 3.
    void MakeFullyUpgraded() {
        desk->Upgrades().EarningsUpgrade().Level().SetValue(desk->Upgrades().EarningsUpgrade().MaxLevel());
        desk->Upgrades().SpeedUpgrade().Level().SetValue(desk->Upgrades().SpeedUpgrade().MaxLevel());
    }

    // Steps until the client's service finished; false if it did not within maxFrames.
    bool StepUntilFinished(const TestClient& client, int maxFrames = 1000) {
        // Compared with the count on entry, so a client that was served before has to finish once
        // more. The default limit of 1000 frames is 20 s, four times the longest service expected
        // here.
        const int before = client.servicesFinished;
        for (int i = 0; i < maxFrames && client.servicesFinished == before; ++i) {
            game->Step(Dt);
        }
        return client.servicesFinished > before;
    }

    double Money() const { return resources->Money().Value(); }

    // A fresh session, for table rows that each need their own game.
    void NewGame() {
        // The explicit reset destroys the old world first; assigning directly would construct the
        // new one while the old one still existed. The section, desk and resources pointers are
        // stale from here until Build sets them again.
        finished.Dispose();
        earned.clear();
        game.reset();
        game = std::make_unique<GameWorld>();
    }

    std::unique_ptr<GameWorld> game = std::make_unique<GameWorld>();
    std::shared_ptr<CashDeskData> deskData;
    // These three pointers do not own anything. They are null until the first Build and are good
    // only for the game that Build ran in.
    TestMarketSection* section = nullptr;
    CashDesk* desk = nullptr;
    PlayerResources* resources = nullptr;
    std::shared_ptr<Products::Product> bread = MakeProduct(1);
    // One entry per paid sale, in order; a service that ends without a sale adds nothing.
    std::vector<double> earned;
    Engine::Subscription finished;
};

// The desk is built locked so that a false Unlocked can only come from the data, as the default
// setup would give true. The 3 and 1 are the starting upgrade values passed in through
// MakeDeskData.
TEST_F(CashDeskTest, InitializationTakesTheDataUpgradesSectionAndUnlockState) {
    Build(Locked());
    EXPECT_TRUE(desk->IsInitialized());
    EXPECT_EQ(desk->MarketSection(), section);
    EXPECT_FALSE(desk->Unlocked().Value());
    EXPECT_FALSE(desk->IsFullyUpgraded().Value());
    EXPECT_EQ(desk->Upgrades().EarningsUpgrade().Value(), 3);
    EXPECT_EQ(desk->Upgrades().SpeedUpgrade().Value(), 1);
    EXPECT_EQ(desk->ClientsCount(), 0);
    EXPECT_EQ(desk->MaxClientsCount(), 3);
    EXPECT_FALSE(desk->IsServiceInProgress());
    EXPECT_EQ(desk->ServiceProgress(), 0);
    EXPECT_EQ(desk->CashierLocator(), nullptr);
    // The desk's upgrades are the upgrade service's, under an empty instance name.
    auto* upgrades = Upgrades::UpgradeService::GetInstance();
    // Addresses are compared, not values: a private copy with equal numbers would not see level
    // changes made through the service.
    EXPECT_EQ(&desk->Upgrades().EarningsUpgrade(), upgrades->GetUpgrade(deskData->EarningsUpgrade()).get());
    EXPECT_EQ(&desk->Upgrades().SpeedUpgrade(), upgrades->GetUpgrade(deskData->SpeedUpgrade(), "").get());
}

// Only the horizontal distance counts and the limit is exclusive. The offset (0.08, 0.08) has a
// squared length of 0.0128, which is 0.113, and stays out, while three units of height make no
// difference.
TEST_F(CashDeskTest, ServiceStartsWithinATenthOfTheFirstPositionIgnoringHeight) {
    struct Case {
        const char* name;
        glm::vec3 offset;
        bool starts;
    };
    const Case cases[] = {
        {"0.09 to the side", {0.09f, 0, 0}, true},
        {"exactly 0.1", {0.1f, 0, 0}, false},
        {"0.09 behind", {0, 0, -0.09f}, true},
        {"diagonal 0.113", {0.08f, 0, 0.08f}, false},
        {"0.09 and three units up", {0.09f, 3, 0}, true},
        {"only two units below", {0, -2, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Some rows leave a service running, so each one starts in a new game.
        NewGame();
        Build();
        TestClient client;
        client.position = c.offset;
        desk->RegisterCustomer(client);
        game->Step(Dt);
        EXPECT_EQ(desk->IsServiceInProgress(), c.starts);
        EXPECT_EQ(client.servicesStarted, c.starts ? 1 : 0);
        if (c.starts) {
            EXPECT_EQ(desk->ServicedClient(), &client);
            // One frame of 0.02 s in a 5 s service is a progress of 0.004. Zero here would mean
            // that starting a service costs a frame.
            EXPECT_FLOAT_EQ(desk->ServiceProgress(), Dt / desk->serviceTime)
                << "first increment in the start frame";
        }
    }
}

TEST_F(CashDeskTest, QueueOrderComparesTruncatedDifferencesOfSquaredDistances) {
    struct Case {
        const char* name;
        float firstSquared;
        float secondSquared;
        bool secondGoesFirst;
    };
    const Case cases[] = {
        {"2.9 then 2.2 compare equal and keep their order", 2.9f, 2.2f, false},
        {"3.3 then 2.2: the nearer goes first", 3.3f, 2.2f, true},
        {"2.2 then 3.3 stay", 2.2f, 3.3f, false},
        {"9 then 1", 9, 1, true},
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestClient a;
        TestClient b;
        // The square roots turn the squared distances of the row into positions. One client is put
        // on the queue's axis and the other to its side, so they do not stand in each other's way.
        a.position = {0, 0, -std::sqrt(c.firstSquared)};
        b.position = {std::sqrt(c.secondSquared), 0, 0};
        desk->RegisterCustomer(a);
        desk->RegisterCustomer(b);
        const int expectedA = c.secondGoesFirst ? 1 : 0;
        EXPECT_EQ(desk->GetIndexInQueue(a), expectedA) << "sorted at registration";
        game->Step(Dt);
        EXPECT_EQ(desk->GetIndexInQueue(a), expectedA) << "and every frame";
        EXPECT_EQ(desk->GetIndexInQueue(b), 1 - expectedA);
        // All rows share one desk, so both clients must be dropped before they go out of scope.
        // The step makes the desk remove clients that are no longer alive; leftovers would take up
        // slots and take part in the next row's order.
        a.alive = false;
        b.alive = false;
        game->Step(Dt);
        EXPECT_EQ(desk->ClientsCount(), 0);
    }
}

// Every pair here ties under the truncated distance rule, so registration order alone would
// decide. In the first row a must get from 0.9 to slot 0 and b from 0.3 to slot 1, straight
// through each other, and trading slots frees both. In the second row they are sqrt(0.95 x 0.95 +
// 0.9 x 0.9) = 1.31 apart, so neither blocks the other.
TEST_F(CashDeskTest, ClientsCrossedNearTheHeadTradeSlotsOnlyWhenTheyBlockEachOther) {
    // The queue runs from the origin along -z, a slot every metre; a is registered first.
    struct Case {
        const char* name;
        glm::vec3 a;
        glm::vec3 b;
        bool trade;
    };
    const Case cases[] = {
        {"head-on between the first two slots: the tie would hold them forever",
         {0, 0, -0.9f},
         {0, 0, -0.3f},
         true},
        {"crossed but more than a slot apart keep the tie", {0, 0, -0.95f}, {0.9f, 0, 0}, false},
        {"b nearer the head but a nearer its own slot", {0, 0, -0.2f}, {0.1f, 0, -0.1f}, false},
        {"b behind a", {0, 0, -0.3f}, {0, 0, -0.9f}, false},
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestClient a;
        TestClient b;
        a.position = c.a;
        desk->RegisterCustomer(a);
        b.position = c.b;
        desk->RegisterCustomer(b);
        // Several frames are needed to show that the result is stable: a pair that swapped back on
        // the next frame would fail here.
        for (int frame = 0; frame < 3; ++frame) {
            game->Step(Dt);
            EXPECT_EQ(desk->GetIndexInQueue(a), c.trade ? 1 : 0);
            EXPECT_EQ(desk->GetIndexInQueue(b), c.trade ? 0 : 1);
        }
        a.alive = false;
        b.alive = false;
        game->Step(Dt);
    }
}

// Distance alone would let the newcomer in. At (1.2, 0, 0) its squared distance is 1.44 against 4
// for the client on slot 2, and the difference of 2.56 truncates to 2, not to a tie. Clients
// standing on their slots must keep them all the same.
TEST_F(CashDeskTest, AClientWalkingToTheEndOfTheLineNeverGoesBeforeThoseInIt) {
    // The queue runs from the origin along -z, a slot every metre: the head being served, a client
    // on slot 1 and one on slot 2. A fourth client registers nearer the head than the one on slot
    // 2, as one coming round the counter from the far side does on its way to the end of the line.
    struct Case {
        const char* name;
        glm::vec3 newcomer;
        int place;
    };
    const Case cases[] = {
        {"beside the head, nearer than slot 2", {1.2f, 0, 0}, 3},
        {"beside slot 1, nearer than slot 2", {0.8f, 0, -1}, 3},
        {"behind the line", {0, 0, -4}, 3},
    };
    // The default of three slots would leave no place for the fourth client.
    DeskSetup setup;
    setup.queueSlots = 4;
    Build(setup);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestClient head;
        TestClient second;
        TestClient third;
        TestClient newcomer;
        second.position = {0, 0, -1};
        third.position = {0, 0, -2};
        for (TestClient* client : {&head, &second, &third}) {
            desk->RegisterCustomer(*client);
        }
        // Starts the service of the head before the newcomer registers, so the first place is held
        // by a client being served.
        game->Step(Dt);
        ASSERT_EQ(desk->ServicedClient(), &head);
        newcomer.position = c.newcomer;
        desk->RegisterCustomer(newcomer);
        // Walking along the line to its slot, passing nearer the head than the third client.
        const glm::vec3 slot = desk->GetPositionInQueue(newcomer);
        // Eleven frames take the newcomer in a straight line from its starting point (0/10) to its
        // slot (10/10). The order is checked at each point because the queue is sorted again every
        // frame.
        for (int frame = 0; frame <= 10; ++frame) {
            newcomer.position = glm::mix(c.newcomer, slot, static_cast<float>(frame) / 10);
            game->Step(Dt);
            EXPECT_EQ(desk->GetIndexInQueue(third), 2) << "frame " << frame;
            EXPECT_EQ(desk->GetIndexInQueue(newcomer), c.place) << "frame " << frame;
        }
        for (TestClient* client : {&head, &second, &third, &newcomer}) {
            client->alive = false;
        }
        game->Step(Dt);
    }
}

// The difference 1.96 - 1.06 = 0.9 truncates to 0, a tie that keeps a first. Standing in the line
// protects a client from being passed, but does not lift it over one that registered earlier.
TEST_F(CashDeskTest, AClientInTheLineKeepsTheDistanceOrderWithOneWalkingAheadOfIt) {
    // a walks to the head and is not there yet; b stands on slot 1, no nearer the head by the
    // queue's tie rule (squared distances 1.06 and 1.96): a stays first.
    Build();
    TestClient a;
    TestClient b;
    a.position = {0.9f, 0, -0.5f};
    b.position = {0, 0, -1.4f};
    desk->RegisterCustomer(a);
    desk->RegisterCustomer(b);
    for (int frame = 0; frame < 3; ++frame) {
        game->Step(Dt);
        EXPECT_EQ(desk->GetIndexInQueue(a), 0) << "frame " << frame;
        EXPECT_EQ(desk->GetIndexInQueue(b), 1) << "frame " << frame;
    }
    a.alive = false;
    b.alive = false;
    game->Step(Dt);
}

TEST_F(CashDeskTest, TheClientBeingServedKeepsItsPlaceToAClientCrossingIt) {
    Build();
    TestClient served;
    TestClient pushing;
    desk->RegisterCustomer(served);
    game->Step(Dt);
    ASSERT_EQ(desk->ServicedClient(), &served);
    // Pushed back past the middle of the first two slots while being served.
    served.position = {0, 0, -0.6f};
    pushing.position = {0, 0, -0.1f};
    desk->RegisterCustomer(pushing);
    game->Step(Dt);
    EXPECT_EQ(desk->GetIndexInQueue(served), 0);
    EXPECT_EQ(desk->ServicedClient(), &served);
}

// No frame is stepped, so the slots must follow the queue's transform and spacing at the time of
// the call. With forward along +x the line runs back along -x: 4, then 4 - 1.5 = 2.5, then 4 - 3 =
// 1.
TEST_F(CashDeskTest, ClientsWalkToTheirSlotsBehindTheFirstPosition) {
    Build();
    desk->cashQueue->distanceBetweenSlots = 1.5f;
    desk->cashQueue->GetTransform().SetPosition({4, 0, 2});
    desk->cashQueue->GetTransform().SetEulerAngles({0, 90, 0}); // forward is +x
    TestClient head;
    TestClient second;
    TestClient stranger;
    head.position = {1, 0, 2};
    second.position = {-3, 0, 2};
    desk->RegisterCustomer(head);
    desk->RegisterCustomer(second);

    // The 90 degree turn is computed in floating point, so positions are compared within a small
    // distance instead of exactly.
    const auto near = [](glm::vec3 a, glm::vec3 b) { return glm::distance(a, b) < 1e-5f; };
    EXPECT_TRUE(near(desk->cashQueue->FirstPosition(), {4, 0, 2}));
    EXPECT_TRUE(near(desk->GetPositionInQueue(head), {4, 0, 2}));
    EXPECT_TRUE(near(desk->GetPositionInQueue(second), {2.5f, 0, 2}));
    // A client that is not in the queue has index -1, whether it never registered or has already
    // left.
    EXPECT_EQ(desk->GetIndexInQueue(stranger), -1);
    EXPECT_TRUE(near(desk->cashQueue->GetPositionForIndexInQueue(2), {1, 0, 2}));
}

// The service time is divided by the speed factors: 5 / 1.25 = 4 s with the elite factor and 5 / 2
// = 2.5 s with the booster.
TEST_F(CashDeskTest, ServiceTakesServiceTimeScaledBySpeedBoosterAndEliteFactor) {
    struct Case {
        const char* name;
        bool fullyUpgraded;
        float speedBooster; // 1: none
        float seconds;
    };
    const Case cases[] = {
        {"speed 1, no booster", false, 1, 5.0f},
        {"fully upgraded, elite 1.25", true, 1, 4.0f},
        {"speed booster x2", false, 2, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewGame();
        Build();
        if (c.fullyUpgraded) {
            MakeFullyUpgraded();
        }
        if (c.speedBooster != 1) {
            // Activated before the client registers, so that the whole service runs at the boosted
            // speed.
            BoosterService::GetInstance()->ActivateBooster(
                "speed", {BoosterPropertyType::Speed, c.speedBooster, 1000});
        }
        TestClient client;
        client.product = bread.get();
        desk->RegisterCustomer(client);
        ASSERT_TRUE(StepUntilFinished(client));
        // Measured between the client's own start and finish calls, so frames spent before the
        // service began do not count.
        const float seconds = static_cast<float>(*client.finishFrame - *client.startFrame) * Dt;
        // The lower bound allows only for float rounding. The upper one leaves two frames of room
        // because a service can end only on a frame: 5 s is 250 of them.
        EXPECT_GE(seconds, c.seconds - 1e-4f);
        EXPECT_LE(seconds, c.seconds + 2 * Dt);
        EXPECT_EQ(desk->ServiceProgress(), 1);
        EXPECT_FALSE(desk->IsServiceInProgress());
    }
}

// The amount is floored after the factors are applied: (12 + 3.75) x 2 x 1.01 = 31.815 pays 31.
// Flooring the sum to 15 first would give 30.3 and pay 30, so the elite row would catch it.
TEST_F(CashDeskTest, SalePaysTheFormulaFlooredAndAnnouncesWhatWasEarned) {
    struct Case {
        const char* name;
        bool fullyUpgraded;
        double sectionPriceMultiplier;
        double productMultiplier;
        float earningsBooster; // 1: none
        double expected;
    };
    const Case cases[] = {
        // (12 + 3) x 2 x 1.01
        {"worked example", false, 1, 1, 1, 30},
        // (12 + 1.25 x 3) x 2 x 1.01: the elite factor applies to the desk's added part only
        {"fully upgraded", true, 1, 1, 1, 31},
        // (12 x 3 x 1.5 + 3) x 2 x 1.01 = 115.14
        {"section and product multipliers", false, 3, 1.5, 1, 115},
        // (12 + 3) x 2 x 1.01 x 2 = 60.6
        {"earnings booster x2", false, 1, 1, 2, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewGame();
        DeskSetup setup = WithOnePlant();
        setup.sectionPriceMultiplier = c.sectionPriceMultiplier;
        Build(setup);
        // The bonus is a float widened to double, about 2e-10 away from the double 0.01.
        // ASSERT_DOUBLE_EQ allows only four units in the last place, so a plain 1.01 would fail
        // here.
        ASSERT_DOUBLE_EQ(SectionObjectsService::GetInstance()->GetEarningsMultiplier(), 1 + double(0.01f));
        if (c.fullyUpgraded) {
            MakeFullyUpgraded();
        }
        if (c.earningsBooster != 1) {
            BoosterService::GetInstance()->ActivateBooster(
                "earn", {BoosterPropertyType::Earnings, c.earningsBooster, 1000});
        }
        auto product = MakeProduct(c.productMultiplier);
        TestClient client;
        client.product = product.get();
        desk->RegisterCustomer(client);
        ASSERT_TRUE(StepUntilFinished(client));
        EXPECT_EQ(earned, std::vector<double>{c.expected});
        EXPECT_EQ(Money(), c.expected);
        EXPECT_EQ(client.productRequests, 1);
        EXPECT_EQ(client.indexWhenFinished, -1) << "out of the queue before being told";
    }
}

// Speed and pay are settled at different moments: the duration when the service starts, the elite
// factor when it ends. The upgrade comes after 0.2 s; if the new speed applied to the rest, the
// service would end after about 4.04 s and miss the lower bound.
TEST_F(CashDeskTest, BecomingFullyUpgradedDuringAServicePaysEliteAtTheOldSpeed) {
    Build(WithOnePlant());
    TestClient client;
    client.product = bread.get();
    desk->RegisterCustomer(client);
    game->Step(Dt, 10);
    ASSERT_TRUE(desk->IsServiceInProgress());
    MakeFullyUpgraded();
    EXPECT_TRUE(desk->IsFullyUpgraded().Value());
    ASSERT_TRUE(StepUntilFinished(client));
    const float seconds = static_cast<float>(*client.finishFrame - *client.startFrame) * Dt;
    EXPECT_GE(seconds, 5.0f - 1e-4f);
    EXPECT_EQ(earned, std::vector<double>{31});
}

TEST_F(CashDeskTest, ServedClientLeavesTheQueueAndTheNextOneIsServedWhenItArrives) {
    Build();
    TestClient first;
    TestClient second;
    first.product = bread.get();
    second.product = bread.get();
    second.position = {0, 0, -1};
    desk->RegisterCustomer(first);
    desk->RegisterCustomer(second);
    ASSERT_TRUE(StepUntilFinished(first));
    EXPECT_EQ(desk->GetIndexInQueue(first), -1);
    EXPECT_EQ(desk->GetIndexInQueue(second), 0);
    // The second client is now first in the queue but still stands a metre away, outside the 0.1
    // at which a service starts.
    game->Step(Dt, 5);
    EXPECT_FALSE(desk->IsServiceInProgress()) << "not yet at the first position";
    EXPECT_EQ(second.servicesStarted, 0);

    // Its index is 0 by now, so this is the first position and not the slot it had when it
    // registered.
    second.position = desk->GetPositionInQueue(second);
    ASSERT_TRUE(StepUntilFinished(second));
    EXPECT_EQ(earned, (std::vector<double>{30, 30}));
    EXPECT_EQ(Money(), 60);
}

// A client being served still takes up its slot, so the section has no desk to offer until the
// service is over.
TEST_F(CashDeskTest, OneQueueSlotHoldsOnlyTheClientBeingServed) {
    Build(OneSlot());
    TestClient client;
    client.product = bread.get();
    desk->RegisterCustomer(client);
    EXPECT_EQ(desk->MaxClientsCount(), 1);
    EXPECT_EQ(desk->ClientsCount(), 1);
    EXPECT_EQ(section->GetLeastCrowdedCashDesk(), nullptr) << "a full desk is not offered";
    ASSERT_TRUE(StepUntilFinished(client));
    EXPECT_EQ(section->GetLeastCrowdedCashDesk(), desk);
}

// The first client is left without a product. Its service still runs to the end and frees the
// slot; the payment and the ServiceFinished event are skipped, and a warning that names the
// section is logged.
TEST_F(CashDeskTest, ClientWithoutProductPaysNothingAndFreesTheDesk) {
    Build();
    TestClient empty;
    TestClient next;
    next.product = bread.get();
    next.position = {0, 0, -1};
    desk->RegisterCustomer(empty);
    desk->RegisterCustomer(next);
    ASSERT_TRUE(StepUntilFinished(empty));
    EXPECT_EQ(empty.servicesFinished, 1) << "the customer still leaves normally";
    EXPECT_EQ(Money(), 0);
    EXPECT_TRUE(earned.empty()) << "no sale is announced";
    EXPECT_TRUE(game->Log().Contains(Engine::LogLevel::Warning, SectionId));
    EXPECT_FALSE(desk->IsServiceInProgress());
    EXPECT_EQ(desk->GetIndexInQueue(empty), -1);

    next.position = {0, 0, 0};
    ASSERT_TRUE(StepUntilFinished(next));
    EXPECT_EQ(earned, std::vector<double>{30});
}

// A client that is a component of a scene object. Since IsAlive stays true, only the destruction
// of the object can make the desk drop it.
class ClientObject : public Engine::Component, public ICashDeskClient {
public:
    glm::vec3 Position() const override { return GetTransform().Position(); }
    Products::IProduct* GetProduct() override { return nullptr; }
    void OnCashServiceStarted(CashDesk&) override {}
    void OnCashServiceFinished(CashDesk&) override {}
    // Never asked once the object is gone: the desk watches the object's life itself.
    bool IsAlive() const override { return true; }
};

// The two ways of disappearing take effect a frame apart. The first step sees the cleared alive
// flag and goes from 3 to 2; the object is destroyed only at the end of that frame, after the desk
// has refreshed, so the second step goes from 2 to 1.
TEST_F(CashDeskTest, DestroyedClientsAreDroppedAtTheNextRefresh) {
    Build();
    TestClient waiting;
    waiting.position = {0, 0, -2};
    TestClient gone;
    gone.position = {0, 0, -3};
    Engine::SceneObject& object = game->World().CreateObject("Customer");
    object.GetTransform().SetPosition({0, 0, -4});
    auto& component = object.AddComponent<ClientObject>();
    desk->RegisterCustomer(waiting);
    desk->RegisterCustomer(gone);
    desk->RegisterCustomer(component);
    EXPECT_EQ(desk->ClientsCount(), 3);

    gone.alive = false;
    game->World().Destroy(object);
    game->Step(Dt); // destroyed at the end of this frame
    EXPECT_EQ(desk->ClientsCount(), 2);
    game->Step(Dt);
    EXPECT_EQ(desk->ClientsCount(), 1);
    EXPECT_EQ(desk->GetIndexInQueue(waiting), 0);
}

// Twenty frames are 0.4 s of a 5 s service. The client that is gone must get no finish call and
// must not be asked for its product, and the next client moves up in the same step.
TEST_F(CashDeskTest, ClientDestroyedDuringItsServiceEndsItWithoutPayment) {
    Build();
    TestClient client;
    client.product = bread.get();
    TestClient next;
    next.product = bread.get();
    next.position = {0, 0, -1};
    desk->RegisterCustomer(client);
    desk->RegisterCustomer(next);
    game->Step(Dt, 20);
    ASSERT_TRUE(desk->IsServiceInProgress());
    client.alive = false;
    game->Step(Dt);
    EXPECT_FALSE(desk->IsServiceInProgress());
    EXPECT_EQ(client.servicesFinished, 0);
    EXPECT_EQ(client.productRequests, 0);
    EXPECT_EQ(Money(), 0);
    EXPECT_EQ(desk->GetIndexInQueue(next), 0);

    next.position = {0, 0, 0};
    ASSERT_TRUE(StepUntilFinished(next));
    EXPECT_EQ(Money(), 30);
}

// The 400 frames are 8 s, so a 5 s service that kept running on a disabled desk would have
// finished by then. The client keeps its place, and enabling the desk starts a second service, of
// which only one is paid.
TEST_F(CashDeskTest, DisablingTheDeskStopsTheServiceAndItStartsAgainWhenEnabled) {
    Build();
    TestClient client;
    client.product = bread.get();
    desk->RegisterCustomer(client);
    game->Step(Dt, 20);
    ASSERT_TRUE(desk->IsServiceInProgress());
    desk->SetEnabled(false);
    EXPECT_FALSE(desk->IsServiceInProgress());
    game->Step(Dt, 400);
    EXPECT_EQ(client.servicesFinished, 0);
    EXPECT_EQ(desk->GetIndexInQueue(client), 0);

    desk->SetEnabled(true);
    ASSERT_TRUE(StepUntilFinished(client));
    EXPECT_EQ(client.servicesStarted, 2);
    EXPECT_EQ(Money(), 30);
}

TEST_F(CashDeskTest, UnlockIsIdempotentAndSavedWithTheUpgrades) {
    Build(Locked());
    int notified = 0;
    const auto watch = desk->Unlocked().Subscribe([&](const bool&) { ++notified; });
    // Subscribing calls the handler at once with the current value, so the count is 1 before
    // anything has changed.
    EXPECT_EQ(notified, 1);
    desk->Unlock();
    EXPECT_TRUE(desk->Unlocked().Value());
    EXPECT_EQ(notified, 2);
    desk->Unlock();
    EXPECT_TRUE(desk->Unlocked().Value());
    EXPECT_EQ(notified, 2) << "unlocking an unlocked desk raises nothing";

    // The second Build passes the same locked data, so a true value afterwards can only come from
    // the save.
    game->PauseAndRestart();
    Build(Locked());
    EXPECT_TRUE(desk->Unlocked().Value()) << "the unlock level came back from the save";
}

// The flag needs both levels at their maximum and is not a latch: it falls back to false when
// either level drops.
TEST_F(CashDeskTest, FullyUpgradedFollowsBothUpgradeLevels) {
    Build();
    auto& earnings = desk->Upgrades().EarningsUpgrade();
    auto& speed = desk->Upgrades().SpeedUpgrade();
    earnings.Level().SetValue(earnings.MaxLevel());
    EXPECT_FALSE(desk->IsFullyUpgraded().Value());
    speed.Level().SetValue(speed.MaxLevel());
    EXPECT_TRUE(desk->IsFullyUpgraded().Value());
    earnings.Level().SetValue(0);
    EXPECT_FALSE(desk->IsFullyUpgraded().Value());
}

// One upgrade that can be bought is enough, and money equal to the cost suffices. Leaving level 2
// costs 10 + 10 x 2 = 30, so 29 is one short; at level 3 nothing is left to buy.
TEST_F(CashDeskTest, CanPurchaseAnyUpgradeNeedsOneUpgradeBelowMaxAndAffordable) {
    struct Case {
        const char* name;
        int earningsLevel;
        int speedLevel;
        double money;
        bool expected;
    };
    // Max level 3; leaving level L costs 10 + 10 L.
    const Case cases[] = {
        {"no money", 0, 0, 0, false},
        {"exactly the first cost", 0, 0, 10, true},
        {"earnings at max, speed affordable", 3, 0, 10, true},
        {"speed at max, earnings affordable", 0, 3, 10, true},
        {"earnings one short", 2, 3, 29, false},
        {"both at max, whatever the money", 3, 3, 1e12, false},
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row sets both levels and the money outright, so the rows do not depend on each
        // other and can share one desk.
        desk->Upgrades().EarningsUpgrade().Level().SetValue(c.earningsLevel);
        desk->Upgrades().SpeedUpgrade().Level().SetValue(c.speedLevel);
        resources->Money().SetValue(c.money);
        EXPECT_EQ(CashDeskExtensions::CanPurchaseAnyUpgrade(*desk, *resources), c.expected);
    }
}

// The component's fields are filled in after AddComponent, which works because the lock state is
// first applied in the first frame. From then on it follows the desk directly: Unlock switches the
// objects without another step.
TEST_F(CashDeskTest, AppearanceShowsTheLockStateFromTheFirstFrame) {
    Build(Locked());
    // New objects start active, so the first frame has to hide the till of the locked desk.
    Engine::SceneObject& locked = game->World().CreateObject("Padlock", &desk->GetSceneObject());
    Engine::SceneObject& open = game->World().CreateObject("Till", &desk->GetSceneObject());
    auto& appearance = desk->GetSceneObject().AddComponent<CashDeskAppearance>();
    appearance.cashDesk = desk;
    appearance.showWhenLocked.push_back(&locked);
    appearance.showWhenUnlocked.push_back(&open);
    EXPECT_TRUE(open.ActiveSelf()) << "nothing is shown before the first frame";

    game->Step(Dt);
    EXPECT_TRUE(locked.ActiveSelf());
    EXPECT_FALSE(open.ActiveSelf());
    desk->Unlock();
    EXPECT_FALSE(locked.ActiveSelf());
    EXPECT_TRUE(open.ActiveSelf());
}

} // namespace
} // namespace Larkspur::Market::CashDesks
