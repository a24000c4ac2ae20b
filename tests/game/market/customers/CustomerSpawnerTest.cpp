/*
 * Runs a customer spawner inside a simulated market, advanced frame by frame, and checks whom it
 * spawns, when, and what it logs. The fixture's Build makes the market, wires a spawner to a line
 * locator and, unless told otherwise, a shopper template, and must run before a test touches the
 * market or the spawner. Tests then adjust delays or the crowd limit, step the market, and compare
 * the spawner's customer list, active count and timer with the expected values. The list and the
 * active count are checked separately because a leaving customer stays in the first but not in the
 * second.
 */
#include "game/market/customers/CustomerSpawner.h"

#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentTemplate.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Ref.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/scene/Transform.h"
#include "game/GameContentTypes.h"
#include "game/foundation/Locator.h"
#include "game/foundation/VectorMath.h"
#include "game/market/customers/Customer.h"
#include "game/market/customers/CustomerClickBonusHandler.h"
#include "game/market/customers/CustomerExtensions.h"
#include "game/market/customers/CustomerTestMarket.h"
#include "game/market/customers/behaviors/CustomerCashDeskBehavior.h"
#include "support/LogExpectations.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Larkspur::Market::Customers {
namespace {

using Engine::Content::ContentDatabase;
using Engine::Content::ContentProblem;
using Engine::Content::TypeRegistry;
using Testing::CustomerTestMarket;
using Testing::kFramesPerSecond;
using Testing::MarketOptions;

const std::filesystem::path customersFolder = std::filesystem::path(LARKSPUR_TEST_DATA_DIR) / "customers";

// Customers that find no interaction point wait for one for ever, so none ever leaves unless a
// test sends it off.
MarketOptions WaitingMarket(double customerCount, double speed = 1) {
    // Having no shelves is what leaves customers without an interaction point, so the number
    // present depends on the spawner alone.
    MarketOptions options;
    options.shelves = 0;
    options.customerCount = customerCount;
    options.speed = speed;
    return options;
}

// Member order matters: the database keeps using the registry it is given, so the registry is
// declared first and destroyed last. The constructor registers the content types before Build
// loads any content.
class CustomerSpawnerTest : public ::testing::Test {
protected:
    CustomerSpawnerTest() { RegisterGameContentTypes(registry); }

    void Build(const MarketOptions& options, bool withTemplates = true) {
        // Load returns the problems it met, so an empty list means that the test content was read
        // without complaint.
        EXPECT_EQ(content.Load(customersFolder), std::vector<ContentProblem>{});
        market = std::make_unique<CustomerTestMarket>(options);
        Engine::World& world = market->World();
        Engine::SceneObject& object = world.CreateObject("Spawner", &market->SectionObject());
        // The object stays inactive until the locator and the template are in place, so the
        // spawner does not become active half wired.
        object.SetActive(false);
        spawner = &object.AddComponent<CustomerSpawner>();
        auto& line = world.CreateObject("Spawn line", &object).AddComponent<LineLocator>();
        line.pointA = &world.CreateObject("A", &line.GetSceneObject());
        line.pointB = &world.CreateObject("B", &line.GetSceneObject());
        line.pointA->GetTransform().SetPosition(CustomerTestMarket::SpawnA);
        line.pointB->GetTransform().SetPosition(CustomerTestMarket::SpawnB);
        spawner->spawnLocator = &line;
        if (withTemplates) {
            spawner->customerPrefabs.push_back(content.FindTemplate("templates/shopper.json"));
        }
        object.SetActive(true);
    }

    // Skips references whose customer has been destroyed, so the result can be shorter than the
    // spawner's own list. The raw pointers are good only until the customers are destroyed; fetch
    // them again after stepping.
    std::vector<Customer*> Customers() const {
        std::vector<Customer*> alive;
        for (const auto& ref : spawner->Customers()) {
            if (Customer* customer = ref.Get()) {
                alive.push_back(customer);
            }
        }
        return alive;
    }

    TypeRegistry registry;
    ContentDatabase content{registry};
    std::unique_ptr<CustomerTestMarket> market;
    // Not owned: the component belongs to an object in the market's world, and the pointer is null
    // until Build has run.
    CustomerSpawner* spawner = nullptr;
};

TEST_F(CustomerSpawnerTest, TheFirstCustomerComesInTheFirstFrameOnTheSpawnLineReadyToShop) {
    Build(WaitingMarket(3));
    // One step is enough because the first customer does not wait for a spawn delay.
    market->Step();
    const std::vector<Customer*> customers = Customers();
    ASSERT_EQ(customers.size(), 1u);
    Customer& customer = *customers[0];
    EXPECT_EQ(customer.GetSceneObject().Parent(), &spawner->GetSceneObject());
    EXPECT_EQ(customer.GetSceneObject().Name(), "Shopper");
    EXPECT_TRUE(customer.IsInitialized());
    EXPECT_EQ(customer.MarketSection(), &market->Section());
    EXPECT_EQ(customer.Behavior(), customer.behaviors.InteractionBehavior());
    EXPECT_EQ(CustomerTestMarket::ShownHeldItem(customer), "Basket");
    EXPECT_FLOAT_EQ(customer.behaviors.CashDeskBehavior()->maxWaitForCashDeskTime, 4.0f);
    // Authored curves reach the tap bonus.
    const auto* bonus = customer.GetComponent<CustomerClickBonusHandler>();
    ASSERT_NE(bonus, nullptr);
    EXPECT_FLOAT_EQ(bonus->clickSpeedBoostOverTime.Evaluate(1), 1.5f);
    EXPECT_FLOAT_EQ(bonus->clickCooldown, 0.5f);
    // Created on the line, with no rotation (the agent has walked at most a frame since).
    const glm::vec3 onLine = VectorMath::GetNearestPointOnLine(
        CustomerTestMarket::SpawnA, CustomerTestMarket::SpawnB, customer.Position());
    EXPECT_LT(Testing::HorizontalDistance(onLine, customer.Position()), 0.1f);
    EXPECT_EQ(market->Log().Count(Engine::LogLevel::Error), 0u);
}

// The count is a double because fractions matter: with 2.5, two customers are still below the
// value, so a third comes, and at three spawning stops.
struct CountCase {
    const char* name;
    double customerCount;
    std::size_t expectedCustomers;
};

// Test listings name the case, not its bytes.
void PrintTo(const CountCase& row, std::ostream* os) {
    *os << row.name;
}

class CustomerSpawnerCount : public CustomerSpawnerTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CustomerSpawnerCount, KeepsAsManyCustomersAsTheCustomerCountValueAllows) {
    const CountCase& row = GetParam();
    Build(WaitingMarket(row.customerCount));
    // Set after Build but before the first step. With at most 0.2 s between customers, ten seconds
    // leave far more time than three customers need, so a missing limit would show.
    spawner->minCustomerSpawnDelay = 0.1f;
    spawner->maxCustomerSpawnDelay = 0.2f;
    // Tracks the peak as well as the final size, so a brief overshoot is caught even if the number
    // drops back later.
    std::size_t most = 0;
    for (int frame = 0; frame < 10 * kFramesPerSecond; ++frame) {
        market->Step();
        most = std::max(most, Customers().size());
    }
    EXPECT_EQ(most, row.expectedCustomers);
    EXPECT_EQ(Customers().size(), row.expectedCustomers);
    EXPECT_EQ(spawner->ActiveCustomersCount(), static_cast<int>(row.expectedCustomers));
    EXPECT_FLOAT_EQ(spawner->SpawnTimer(), spawner->SpawnDelay()) << "the timer waits full at the maximum";
}

// The last argument turns each row's name into the test name suffix, so names must be unique
// within the suite and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Spawner, CustomerSpawnerCount,
                         ::testing::Values(CountCase{"One", 1, 1}, CountCase{"Three", 3, 3},
                                           CountCase{"TwoAndAHalfAllowsAThird", 2.5, 3}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(CustomerSpawnerTest, LeavingCustomersDoNotCountAndDestroyedOnesAreForgotten) {
    Build(WaitingMarket(2));
    // Delays here run up to 5 s, so the second customer comes within about 5 s and the timer has
    // about 5 s more to fill. That full timer is what lets a replacement come at once below.
    market->Step(10 * kFramesPerSecond);
    std::vector<Customer*> customers = Customers();
    ASSERT_EQ(customers.size(), 2u);

    // One starts leaving: a new one comes in that very frame's spawner update.
    Customer& leaving = *customers[0];
    leaving.SetBehavior(leaving.behaviors.ExitingBehavior());
    EXPECT_TRUE(CustomerExtensions::IsServicedOrResigned(leaving));
    market->Step();
    // Two waiting customers and the leaving one are listed, but only the two count as active.
    EXPECT_EQ(Customers().size(), 3u);
    EXPECT_EQ(spawner->ActiveCustomersCount(), 2);

    // A destroyed customer (gone at the end of the next frame) is dropped from the list in the frame
    // after.
    market->World().Destroy(customers[1]->GetSceneObject());
    market->Step(2);
    const auto& list = spawner->Customers();
    // Reads the spawner's own list, because the fixture's helper would hide the dead references
    // this looks for.
    EXPECT_TRUE(std::all_of(list.begin(), list.end(), [](const auto& ref) { return ref.Get() != nullptr; }));
    EXPECT_EQ(list.size(), 2u);
    // The leaving customer and its replacement remain listed, and only the replacement counts. No
    // further customer comes, since the timer restarted with that replacement and the shortest
    // delay is 1 s.
    EXPECT_EQ(spawner->ActiveCustomersCount(), 1);
}

TEST_F(CustomerSpawnerTest, AFullCrowdMakesNoCustomerWarnsOnceAndTheCountStaysTrue) {
    Build(WaitingMarket(5));
    spawner->minCustomerSpawnDelay = 0.1f;
    spawner->maxCustomerSpawnDelay = 0.2f;
    auto& navigation = market->World().GetSystem<Engine::NavigationSystem>();
    // The crowd has room for two agents while the section wants five, so the limit is met by the
    // crowd and not by the customer count.
    navigation.SetCrowdCapacityLimit(2);
    market->Step(10 * kFramesPerSecond);
    EXPECT_EQ(Customers().size(), 2u);
    EXPECT_EQ(spawner->ActiveCustomersCount(), 2);
    // Searches the whole world, not the spawner's list, so an object left over from a refused
    // spawn would be found.
    EXPECT_EQ(market->World().FindObjectsOfType<Customer>().size(), 2u) << "no customer left behind";
    // Counts afresh on each call, so the same check serves before and after the crowd limit is
    // raised.
    const auto warnings = [&] {
        return std::count_if(market->Log().Entries().begin(), market->Log().Entries().end(),
                             [](const auto& entry) {
                                 return entry.level == Engine::LogLevel::Warning &&
                                        entry.message.find("no room in the crowd") != std::string::npos;
                             });
    };
    // Ten seconds hold dozens of spawn intervals, so a warning repeated at each one would give a
    // far higher number.
    EXPECT_EQ(warnings(), 1);
    EXPECT_TRUE(market->Log().Contains(Engine::LogLevel::Warning, market->Section().SectionName()));
    for (Customer* customer : Customers()) {
        EXPECT_TRUE(customer->GetComponent<Engine::NavMeshAgent>()->IsOnNavMesh());
    }

    // With room again the section fills up to its count.
    navigation.SetCrowdCapacityLimit(100);
    market->Step(10 * kFramesPerSecond);
    EXPECT_EQ(Customers().size(), 5u);
    EXPECT_EQ(spawner->ActiveCustomersCount(), 5);
    EXPECT_EQ(warnings(), 1);
    EXPECT_EQ(market->Log().Count(Engine::LogLevel::Error), 0u);
}

struct DelayCase {
    const char* name;
    double speed;
    float minDelay;
    float maxDelay;
};

// Test listings name the case, not its bytes.
void PrintTo(const DelayCase& row, std::ostream* os) {
    *os << row.name;
}

class CustomerSpawnerDelay : public CustomerSpawnerTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(CustomerSpawnerDelay, IntervalsAreTheAuthoredBoundsDividedByTheSpeedValue) {
    const DelayCase& row = GetParam();
    // A count of 1000 is far above the 30 spawns sampled, so the limit never holds the timer back
    // and distorts a gap.
    Build(WaitingMarket(1000, row.speed));
    std::vector<float> delays;
    std::vector<int> gaps;
    // Zero means no spawn yet; frames are numbered from 1, so a spawn in the first frame is not
    // mistaken for it.
    int lastSpawnFrame = 0;
    std::size_t count = 0;
    for (int frame = 1; frame <= 120 * kFramesPerSecond && delays.size() < 30; ++frame) {
        market->Step();
        if (spawner->Customers().size() > count) {
            count = spawner->Customers().size();
            if (lastSpawnFrame > 0) {
                gaps.push_back(frame - lastSpawnFrame);
            }
            lastSpawnFrame = frame;
            // Read just after a spawn, this is the delay until the next customer. So delays[i]
            // pairs with gaps[i], and 30 delays give 29 gaps, the last delay having no gap yet.
            delays.push_back(spawner->SpawnDelay());
        }
    }
    // Must stop the test on failure, because the iterators dereferenced below would be invalid for
    // an empty list.
    ASSERT_EQ(delays.size(), 30u);
    const auto [shortest, longest] = std::minmax_element(delays.begin(), delays.end());
    EXPECT_GE(*shortest, row.minDelay);
    EXPECT_LE(*longest, row.maxDelay);
    // Spread over the range, not stuck at one end.
    EXPECT_LT(*shortest, row.minDelay + (row.maxDelay - row.minDelay) * 0.3f);
    // For 1 to 5 s the shortest must be below 2.2 and the longest above 3.8; for 0.5 to 2.5 s the
    // limits are 1.1 and 1.9.
    EXPECT_GT(*longest, row.maxDelay - (row.maxDelay - row.minDelay) * 0.3f);
    // Each delay is the time until the next customer, to within a frame.
    for (std::size_t i = 0; i < gaps.size(); ++i) {
        // Customers come on whole frames, so a gap can differ from its delay by up to a frame; the
        // extra half frame absorbs float rounding.
        EXPECT_NEAR(static_cast<float>(gaps[i]) * Testing::kFrame, delays[i], 1.5f * Testing::kFrame) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Spawner, CustomerSpawnerDelay,
                         ::testing::Values(DelayCase{"SpeedOne", 1, 1, 5},
                                           DelayCase{"SpeedTwo", 2, 0.5f, 2.5f}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(CustomerSpawnerTest, WithoutTemplatesEveryAttemptLogsAnErrorAndSpawnsNobody) {
    // Announced before anything runs, so the expectation is in place when the first step logs the
    // error.
    TestLog::ExpectError("There are no defined customers for this spawner");
    Build(WaitingMarket(3), false);
    // Equal bounds leave nothing to chance and make every interval one second, so the attempts can
    // be counted exactly.
    spawner->minCustomerSpawnDelay = 1;
    spawner->maxCustomerSpawnDelay = 1;
    // Attempts fall in the first frame and about 1, 2 and 3 s later, which makes four. The five
    // extra frames let the last one arrive despite rounding, yet are far too few for a fifth.
    market->Step(3 * kFramesPerSecond + 5);
    EXPECT_TRUE(spawner->Customers().empty());
    std::size_t attempts = 0;
    for (const Engine::LogEntry& entry : market->Log().Entries()) {
        if (entry.level == Engine::LogLevel::Error && entry.message == CustomerSpawner::NoCustomersMessage) {
            ++attempts;
            EXPECT_EQ(entry.context, "Market/Section/Spawner");
        }
    }
    // In the first frame and then every second (give or take a frame of float rounding): the timer
    // restarts as if a customer had come.
    EXPECT_EQ(attempts, 4u);
}

} // namespace
} // namespace Larkspur::Market::Customers
