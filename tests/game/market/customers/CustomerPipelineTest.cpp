/*
 * Runs whole customers through a small market, frame by frame, and checks what they do from
 * arrival to exit. Each test builds its own CustomerTestMarket, adds customers and then steps
 * until a state is reached, within a frame budget. One pipeline shops first and then pays, the
 * other pays first and then eats; customers who find no desk resign and leave by another exit. The
 * remaining tests cover held items, an unknown behavior type and behavior lookup. StepUntil gives
 * a positive frame count when its condition came true, so waits are checked with a
 * greater-than-zero test.
 */
#include "engine/core/Ref.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/scene/Transform.h"
#include "game/market/customers/Customer.h"
#include "game/market/customers/CustomerExtensions.h"
#include "game/market/customers/CustomerTestMarket.h"
#include "game/market/customers/behaviors/CustomerCashDeskBehavior.h"
#include "game/market/customers/behaviors/CustomerExitingBehavior.h"
#include "game/market/customers/behaviors/CustomerInteractionBehavior.h"
#include "game/market/customers/interactions/DefaultInteraction.h"
#include "game/market/customers/interactions/EatingInteraction.h"
#include "game/market/customers/interactions/InteractableTarget.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace Larkspur::Market::Customers {
namespace {

using Behaviors::CustomerCashDeskBehavior;
using Behaviors::CustomerInteractionBehavior;
using Testing::CustomerTestMarket;
using Testing::EatingMarket;
using Testing::HorizontalDistance;
using Testing::kFramesPerSecond;
using Testing::MarketOptions;

using InteractionState = CustomerInteractionBehavior::InternalState;
using DeskState = CustomerCashDeskBehavior::InternalState;

// Twenty seconds of market time, or 1200 frames at 60 per second. It only bounds the wait, so a
// stuck customer fails the test instead of hanging it.
constexpr int kWalkBudget = 20 * kFramesPerSecond;

bool Contains(const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// Index of the first occurrence, or -1.
int IndexOf(const std::vector<std::string>& calls, const std::string& call) {
    const auto found = std::find(calls.begin(), calls.end(), call);
    // The -1 sorts before every real index, so an order check that expects a missing call to come
    // later fails.
    return found == calls.end() ? -1 : static_cast<int>(found - calls.begin());
}

bool IsProductOfSection(CustomerTestMarket& market, Products::IProduct* product) {
    // Products are matched by address, so an equal product from elsewhere does not count. Null is
    // turned down first.
    const auto& products = market.SectionProducts();
    return product && std::find(products.begin(), products.end(), product) != products.end();
}

// Steps until the customer's object is gone; returns where it was last seen.
glm::vec3 StepUntilDestroyed(CustomerTestMarket& market, Customer& customer) {
    // The reference gives null once the customer is destroyed. The plain customer argument must
    // not be touched after that, so the loop goes through ref alone.
    Engine::Ref<Customer> ref(&customer);
    glm::vec3 last = customer.Position();
    const int frames = market.StepUntil(
        [&] {
            if (Customer* alive = ref.Get()) {
                // Overwritten in each frame the customer is alive, so what remains is its place at
                // the last check before it went.
                last = alive->Position();
                return false;
            }
            return true;
        },
        kWalkBudget);
    EXPECT_GT(frames, 0) << "the customer never left";
    return last;
}

// Follows one shopper through every stage in order. The waits use ASSERT because later stages
// dereference what earlier ones produced, such as the point and the product.
TEST(CustomerShopPipeline, ShopsAtAPointPaysAtTheLeastCrowdedDeskAndLeavesThroughTheExit) {
    CustomerTestMarket market;
    Customer& customer = market.AddCustomer(CustomerTestMarket::SpawnA);
    CustomerInteractionBehavior& interaction = *customer.behaviors.InteractionBehavior();
    CustomerCashDeskBehavior& cashDesk = *customer.behaviors.CashDeskBehavior();
    Testing::RecordingAnimationController& animation = CustomerTestMarket::Animation(customer);

    // Initialized: heading for the waiting area with the basket, no point, no product yet.
    EXPECT_EQ(customer.Behavior(), &interaction);
    EXPECT_EQ(interaction.State(), InteractionState::HeadingToInteractionPoint);
    EXPECT_EQ(CustomerTestMarket::ShownHeldItem(customer), "Basket");
    EXPECT_TRUE(Contains(animation.calls, "hands:HoldBasket"));
    EXPECT_EQ(customer.Product().Value(), nullptr);
    EXPECT_FALSE(CustomerExtensions::IsServicedOrResigned(customer));

    // Its first frame claims one of the free points and sends it there.
    market.Step();
    Interactions::IInteraction* point = interaction.InteractionPoint();
    ASSERT_NE(point, nullptr);
    EXPECT_TRUE(market.Section().InteractionPoints().IsOccupied(*point));
    const glm::vec3 pointPosition = point->InteractionStartLocator().Position();
    // Only the horizontal distance counts, so a height difference between the walkable ground and
    // the locator does not matter.
    EXPECT_LT(HorizontalDistance(customer.navigation->Destination(), pointPosition), 0.05f);

    // It walks there, stops and turns to the point's direction, then the interaction runs.
    bool walked = false;
    ASSERT_GT(market.StepUntil(
                  [&] {
                      // Latched while walking, because the customer is already standing when the
                      // wait ends and its speed would no longer show the walk.
                      walked = walked || animation.customerVelocity > 0.5f;
                      return interaction.State() == InteractionState::FacingInteractionPoint;
                  },
                  kWalkBudget),
              0);
    EXPECT_TRUE(walked);
    EXPECT_LT(HorizontalDistance(customer.Position(), pointPosition), 0.15f);
    EXPECT_TRUE(customer.navigation->IsStopped());
    EXPECT_FALSE(customer.navigation->UpdatePosition());
    // The 0.3 s turn takes its first step in the frame it starts.
    const int turnFrames = market.StepUntil([&] { return interaction.Interacting(); }, kFramesPerSecond);
    // At 60 frames per second 0.3 s is 18 frames. One was already used in the frame that entered
    // the facing state, which leaves 17, and rounding may add one.
    EXPECT_GE(turnFrames, 17);
    EXPECT_LE(turnFrames, 18);
    const glm::vec3 facing = customer.GetTransform().Forward();
    const glm::vec3 pointFacing = point->InteractionStartLocator().Forward();
    // For unit vectors a dot product of 0.999 is an angle of about 2.6 degrees.
    EXPECT_GT(glm::dot(facing, pointFacing), 0.999f);
    EXPECT_TRUE(Contains(animation.calls, "body:SelectProduct"));
    // The claim has to last through the interaction, or another customer could be sent to the same
    // point.
    EXPECT_TRUE(market.Section().InteractionPoints().IsOccupied(*point));

    // The interaction ends: the point is free again, the body back to default, a product of the
    // section is chosen and the desk behaviour starts.
    ASSERT_GT(market.StepUntil([&] { return customer.Behavior() == &cashDesk; }, kFramesPerSecond), 0);
    EXPECT_FALSE(market.Section().InteractionPoints().IsOccupied(*point));
    // IndexOf finds first occurrences, so this also shows that the body was not reset before the
    // picking began. Were the reset missing, -1 would fail the check.
    EXPECT_GT(IndexOf(animation.calls, "body:default"), IndexOf(animation.calls, "body:SelectProduct"));
    EXPECT_FLOAT_EQ(interaction.InteractionProgress(), 1.0f);
    Products::IProduct* product = customer.Product().Value();
    EXPECT_TRUE(IsProductOfSection(market, product));

    // It queues at the desk, is served and paid for, then leaves through the section exit.
    ASSERT_GT(market.StepUntil([&] { return cashDesk.State() == DeskState::Queued; }, kFramesPerSecond), 0);
    EXPECT_EQ(cashDesk.CashDesk(), market.desks[0]);
    EXPECT_EQ(market.desks[0]->GetIndexInQueue(customer), 0);
    std::vector<double> sales;
    // Subscribed while the customer is still queued, before its service can finish, so the sale
    // cannot be missed.
    auto sold = market.desks[0]->ServiceFinished.Subscribe(
        [&](CashDesks::CashDesk&, double earned) { sales.push_back(earned); });
    ASSERT_GT(
        market.StepUntil([&] { return CustomerExtensions::IsServicedOrResigned(customer); }, kWalkBudget), 0);
    ASSERT_EQ(sales.size(), 1u);
    // The price is rounded down to whole money: a multiplier of 1.3 would give 15.6 and so a sale
    // of 15.
    EXPECT_EQ(sales[0], std::floor(12 * product->BaseValueMultiplier()));
    // Equality holds only if the market began with no money and this was the sole income.
    EXPECT_EQ(market.Money(), sales[0]);
    EXPECT_FALSE(customer.IsResigned());
    // Being serviced also means having left the queue, so the slot is free for the next customer.
    EXPECT_EQ(market.desks[0]->ClientsCount(), 0);

    const glm::vec3 last = StepUntilDestroyed(market, customer);
    // The object is destroyed at the exit, not on the way there, so its last position tells which
    // exit it took.
    EXPECT_LT(HorizontalDistance(last, CustomerTestMarket::SectionExit), 0.15f);
    EXPECT_EQ(market.Log().Count(Engine::LogLevel::Warning), 0u);
    EXPECT_EQ(market.Log().Count(Engine::LogLevel::Error), 0u);
}

TEST(CustomerShopPipeline, CustomersPickTheLeastCrowdedDesk) {
    MarketOptions options;
    options.desks = 2;
    options.shelves = 0;
    // Paying comes first in this order and there are no shelves, so the desk is chosen in the
    // first frame and one step is enough.
    options.settings.behaviorType = CustomerBehaviorType::InteractWithProductAfterCashDesk;
    CustomerTestMarket market(options);
    Customer& first = market.AddCustomer(CustomerTestMarket::SpawnA);
    Customer& second = market.AddCustomer(CustomerTestMarket::SpawnB);
    Customer& third = market.AddCustomer(CustomerTestMarket::SpawnB + glm::vec3(0, 0, 1));
    market.Step();
    // Ties go to the desk listed first.
    EXPECT_EQ(first.behaviors.CashDeskBehavior()->CashDesk(), market.desks[0]);
    // The choices are made one after another, each counting the earlier ones: 0 and 0 clients give
    // desk 0, then 1 and 0 give desk 1, then 1 and 1 tie and give desk 0 again.
    EXPECT_EQ(second.behaviors.CashDeskBehavior()->CashDesk(), market.desks[1]);
    EXPECT_EQ(third.behaviors.CashDeskBehavior()->CashDesk(), market.desks[0]);
}

// The same two behaviors as in the shop pipeline, in the opposite order: the desk first, then the
// interaction.
TEST(CustomerPayFirstPipeline, PaysThenEatsAtASeatWithThePlateAndLeaves) {
    CustomerTestMarket market(EatingMarket());
    Customer& customer = market.AddCustomer(CustomerTestMarket::SpawnA);
    CustomerInteractionBehavior& interaction = *customer.behaviors.InteractionBehavior();
    CustomerCashDeskBehavior& cashDesk = *customer.behaviors.CashDeskBehavior();
    Testing::RecordingAnimationController& animation = CustomerTestMarket::Animation(customer);
    CashDesks::CashDesk& desk = *market.desks[0];
    market.Step();
    EXPECT_EQ(market.tableDeactivations, 1) << "the table starts switched off";

    // Pays first: no product while it queues; the product is chosen when the desk asks at payment.
    EXPECT_EQ(customer.Behavior(), &cashDesk);
    EXPECT_EQ(CustomerTestMarket::ShownHeldItem(customer), "");
    ASSERT_GT(market.StepUntil([&] { return desk.ServicedClient() == &customer; }, kWalkBudget), 0);
    // Still empty while the desk is serving, since the product is asked for only at payment.
    EXPECT_EQ(customer.Product().Value(), nullptr);
    std::vector<double> sales;
    auto sold =
        desk.ServiceFinished.Subscribe([&](CashDesks::CashDesk&, double earned) { sales.push_back(earned); });
    // The switch to the interaction behavior marks the end of payment, so the product and the sale
    // can be read right after it.
    ASSERT_GT(market.StepUntil([&] { return customer.Behavior() == &interaction; }, kWalkBudget), 0);
    Products::IProduct* product = customer.Product().Value();
    ASSERT_TRUE(IsProductOfSection(market, product));
    ASSERT_EQ(sales.size(), 1u);
    EXPECT_EQ(sales[0], std::floor(12 * product->BaseValueMultiplier()));

    // After payment it carries the full plate, and looks for a seat.
    EXPECT_EQ(CustomerTestMarket::ShownHeldItem(customer), "FullPlate");
    EXPECT_EQ(animation.calls.back(), "hands:HoldPlate");
    // Paying is not the end here. The customer counts as serviced only after the meal, otherwise
    // it would leave with a full plate.
    EXPECT_FALSE(CustomerExtensions::IsServicedOrResigned(customer));

    // At the seat it jumps to the chair and eats; the table switches on with its first user.
    ASSERT_GT(market.StepUntil([&] { return interaction.Interacting(); }, kWalkBudget), 0);
    // The cast to a reference throws if the point is not a seat, so the test fails here and not on
    // a null pointer later.
    auto& seat = dynamic_cast<Interactions::EatingInteraction&>(*interaction.InteractionPoint());
    EXPECT_EQ(market.tableActivations, 1);
    const glm::vec3 chair = seat.eatingPosition->GetTransform().Position();
    // Interacting begins with the jump, and the eating animation follows once the customer has
    // landed, hence the second wait.
    ASSERT_GT(market.StepUntil([&] { return Contains(animation.calls, "body:Eat"); }, kFramesPerSecond), 0);
    // Measured in all three dimensions, unlike the walking checks, because the jump may also
    // change the height.
    EXPECT_LT(glm::distance(customer.Position(), chair), 0.01f);
    EXPECT_TRUE(Contains(animation.calls, "hands:Fork"));
    EXPECT_FALSE(CustomerExtensions::IsServicedOrResigned(customer));

    // Done eating: the empty plate and the walk before it jumps back, and it leaves only once back.
    ASSERT_GT(market.StepUntil([&] { return CustomerTestMarket::ShownHeldItem(customer) == "EmptyPlate"; },
                               2 * kFramesPerSecond),
              0);
    // Being the last call, the walk was set after the hands changed for the empty plate.
    EXPECT_EQ(animation.calls.back(), "body:Walk");
    EXPECT_EQ(customer.Behavior(), &interaction);
    const int jumpBack = market.StepUntil([&] { return CustomerExtensions::IsServicedOrResigned(customer); },
                                          kFramesPerSecond);
    // The jump back lasts about half a second, 30 frames at 60 per second, with up to two frames
    // of slack.
    EXPECT_GE(jumpBack, 30);
    EXPECT_LE(jumpBack, 32);
    // It lands on the seat's own position, where it stood before jumping to the chair.
    EXPECT_LT(glm::distance(customer.Position(), seat.GetTransform().Position()), 0.01f);
    // One from the start, when the table was switched off, and one now that its last user has
    // left.
    EXPECT_EQ(market.tableDeactivations, 2);
    EXPECT_EQ(market.table->Users().size(), 0u);
    EXPECT_FALSE(market.Section().InteractionPoints().IsOccupied(seat));

    const glm::vec3 last = StepUntilDestroyed(market, customer);
    EXPECT_LT(HorizontalDistance(last, CustomerTestMarket::SectionExit), 0.15f);
    EXPECT_EQ(market.Log().Count(Engine::LogLevel::Warning), 0u);
    EXPECT_EQ(market.Log().Count(Engine::LogLevel::Error), 0u);
}

// The frame (counted from 1) in which frames of kFrame add up to at least seconds, in float.
int FrameReaching(float seconds) {
    float sum = 0;
    for (int frame = 1;; ++frame) {
        // Added up frame by frame because the float sum drifts: three seconds are nominally 180
        // frames, but rounding can push the sum over the limit one frame later. A plain division
        // would hide that.
        sum += Testing::kFrame;
        if (sum >= seconds) {
            return frame;
        }
    }
}

struct NoDeskCase {
    // Becomes the suffix of the test's name, so GoogleTest needs it to be unique and made of
    // letters, digits and underscores.
    const char* name;
    int desks;
    bool unlocked;
    int queueSlots;
    // A customer registered before, taking the desk's only slot.
    bool deskTaken;
};

// Test listings name the case, not its bytes.
void PrintTo(const NoDeskCase& row, std::ostream* os) {
    *os << row.name;
}

class CustomerResignation : public ::testing::TestWithParam<NoDeskCase> {};

TEST_P(CustomerResignation, WaitsForADeskForThreeSecondsThenResignsAndLeavesThroughTheResignationExit) {
    const NoDeskCase& row = GetParam();
    // In the eating market customers pay first, so the wait for a desk starts with the customer's
    // first frame.
    MarketOptions options = EatingMarket();
    options.desks = row.desks;
    options.desksUnlocked = row.unlocked;
    options.queueSlots = row.queueSlots;
    CustomerTestMarket market(options);
    if (row.deskTaken) {
        // A pay-first customer that stays in the queue, far from the desk.
        Customer& blocker = market.AddCustomer({-12, 0, 12});
        // With no speed it never reaches the desk and is never served, so it keeps the only slot
        // for the whole test.
        blocker.navigation->SetSpeed(0);
        market.Step();
        // Checked before the tested customer is added; without the slot taken, that customer would
        // simply queue.
        ASSERT_EQ(market.desks[0]->ClientsCount(), 1);
    }
    Customer& customer = market.AddCustomer(CustomerTestMarket::SpawnA);
    int resignations = 0;
    auto resigned = customer.Resigned.Subscribe([&] {
        ++resignations;
        // Checked inside the handler: the flag must already be set when the event is raised, so
        // listeners can rely on it.
        EXPECT_TRUE(customer.IsResigned());
    });

    const int expected = FrameReaching(3.0f);
    // Checks both sides of the limit. If the limit falls in frame 180, the customer is still
    // waiting after 179 steps and resigns in the very next one.
    market.Step(expected - 1);
    EXPECT_FALSE(customer.IsResigned());
    EXPECT_EQ(customer.Behavior(), customer.behaviors.CashDeskBehavior());
    market.Step();
    EXPECT_TRUE(customer.IsResigned());
    EXPECT_EQ(resignations, 1);
    EXPECT_TRUE(CustomerExtensions::IsServicedOrResigned(customer));
    EXPECT_EQ(customer.Product().Value(), nullptr);

    const glm::vec3 last = StepUntilDestroyed(market, customer);
    // A resigned customer has its own exit, different from the one served customers use.
    EXPECT_LT(HorizontalDistance(last, CustomerTestMarket::ResignationExit), 0.15f);
}

// Three ways to find no free slot: no desk at all, a desk that is locked, and an open desk whose
// single slot is taken.
INSTANTIATE_TEST_SUITE_P(NoDeskWithAFreeSlot, CustomerResignation,
                         ::testing::Values(NoDeskCase{"NoDesk", 0, true, 3, false},
                                           NoDeskCase{"LockedDesk", 1, false, 3, false},
                                           NoDeskCase{"FullDesk", 1, true, 1, true}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(CustomerResignationTime, ADeskThatOpensInTimeTakesTheCustomerForGood) {
    MarketOptions options = EatingMarket();
    options.desksUnlocked = false;
    CustomerTestMarket market(options);
    Customer& customer = market.AddCustomer(CustomerTestMarket::SpawnA);
    // Leaves one frame to spare: if the limit falls in frame 180, the desk is locked for 178
    // frames, opens, and takes the customer in frame 179.
    market.Step(FrameReaching(3.0f) - 2);
    market.desks[0]->Unlock();
    market.Step();
    EXPECT_EQ(customer.behaviors.CashDeskBehavior()->State(), DeskState::Queued);
    // Waiting time is not reset, but a queued customer no longer counts it.
    market.Step(5 * kFramesPerSecond);
    // Five more seconds go well past the limit, so a timer that still ran in the queue would have
    // made the customer resign.
    EXPECT_FALSE(customer.IsResigned());
}

TEST(CustomerHeldItems, ShowsTheNamedItemOnlyAndSetsTheHandsItRequires) {
    CustomerTestMarket market;
    Customer& customer = market.AddCustomer(CustomerTestMarket::SpawnA);
    Testing::RecordingAnimationController& animation = CustomerTestMarket::Animation(customer);
    struct Row {
        const char* item;
        const char* shown;
        const char* hands; // the last hands call, or "" when none is made
    };
    // The rows run in order on one customer, so each also checks that the item before it was
    // hidden. The basket comes last to show that an item can appear again after everything was
    // hidden.
    const Row rows[] = {
        {"FullPlate", "FullPlate", "hands:HoldPlate"},
        {"EmptyPlate", "EmptyPlate", "hands:default"}, // a blank required state is the default one
        {"Umbrella", "", ""},                          // no such item: everything hidden, hands untouched
        {"Basket", "Basket", "hands:HoldBasket"},
    };
    for (const Row& row : rows) {
        // Cleared so that the last call belongs to this row; otherwise the umbrella would seem to
        // have set the hands of the row before.
        animation.calls.clear();
        customer.SetHeldItem(row.item);
        EXPECT_EQ(CustomerTestMarket::ShownHeldItem(customer), row.shown) << row.item;
        // Calling back() on an empty list is undefined, so no call at all is turned into an empty
        // string first.
        EXPECT_EQ(animation.calls.empty() ? std::string() : animation.calls.back(), row.hands) << row.item;
    }
}

TEST(CustomerStrategy, AnUnknownBehaviorTypeCannotBeInitialized) {
    MarketOptions options;
    // A value with no matching behavior order, which must be turned down with its number in the
    // message.
    options.settings.behaviorType = static_cast<CustomerBehaviorType>(7);
    CustomerTestMarket market(options);
    // The false leaves the customer uninitialized, so the test can make the failing call itself.
    Customer& customer = market.AddCustomer(CustomerTestMarket::SpawnA, nullptr, false);
    EXPECT_THROW(
        {
            try {
                customer.Initialize(market.Section());
            } catch (const std::invalid_argument& error) {
                EXPECT_STREQ(error.what(), "Unknown customer behavior type: 7");
                // Thrown again because EXPECT_THROW has to see the exception; the inner catch is
                // there only to check its text.
                throw;
            }
        },
        std::invalid_argument);
    // A failed initialization must leave no trace: the customer is not marked initialized and has
    // no current behavior.
    EXPECT_FALSE(customer.IsInitialized());
    EXPECT_EQ(customer.Behavior(), nullptr);
}

TEST(CustomerBehaviors, GetBehaviorFindsTheFirstOfEachKindInOrder) {
    CustomerTestMarket market;
    Customer& customer = market.AddCustomer(CustomerTestMarket::SpawnA);
    EXPECT_EQ(customer.GetBehavior<CustomerInteractionBehavior>(), customer.behaviors.InteractionBehavior());
    EXPECT_EQ(customer.GetBehavior<Behaviors::CustomerExitingBehavior>(),
              customer.behaviors.ExitingBehavior());
    // The base type matches every behavior, so the result shows the search order: the interaction
    // behavior comes first.
    EXPECT_EQ(customer.GetBehavior<Behaviors::CustomerBehaviorBase>(),
              customer.behaviors.InteractionBehavior());
    const auto items = customer.behaviors.Items();
    // The desk behavior is second in the list, right after the interaction behavior.
    EXPECT_EQ(items[1], customer.behaviors.CashDeskBehavior());
}

} // namespace
} // namespace Larkspur::Market::Customers
