/*
 * Checks how a customer's walking speed is put together and how a tap raises it for a while. Each
 * test builds a CustomerTestMarket, adds a customer, steps the market at a fixed frame and reads
 * the navigation agent's speed and the animation multiplier. The modifier takes the upgrade value
 * times the base speed times the booster and adds the named bonuses. The tap handler drives one of
 * those bonuses and also the progress multiplier of the interaction behaviour. The tap tests share
 * a fixture whose Build must run first, because its pointers are null until then.
 */
#include "engine/navigation/NavMeshAgent.h"
#include "game/economy/boosters/BoosterService.h"
#include "game/market/customers/Customer.h"
#include "game/market/customers/CustomerClickBonusHandler.h"
#include "game/market/customers/CustomerSpeedModifier.h"
#include "game/market/customers/CustomerTestMarket.h"
#include "game/market/customers/behaviors/CustomerCashDeskBehavior.h"
#include "game/market/customers/behaviors/CustomerInteractionBehavior.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace Larkspur::Market::Customers {
namespace {

using Economy::Boosters::BoosterConfig;
using Economy::Boosters::BoosterPropertyType;
using Economy::Boosters::BoosterService;
using Testing::CustomerTestMarket;
using Testing::kFrame;
using Testing::kFramesPerSecond;
using Testing::MarketOptions;

// With no shelves, and no seats by default, the customer has no interaction point to use, so
// walking speed can be looked at alone. The second value applies from upgrade level 1 on.
MarketOptions WaitingMarket(double speed = 1, double speedFromLevel1 = 1) {
    MarketOptions options;
    options.shelves = 0;
    options.speed = speed;
    options.speedFromLevel1 = speedFromLevel1;
    return options;
}

void ActivateSpeedBooster(float multiplier) {
    BoosterService::GetInstance()->ActivateBooster(
        "test-speed", BoosterConfig{BoosterPropertyType::Speed, multiplier, 600});
}

struct SpeedCase {
    const char* name;
    double speedValue;
    float baseSpeed;
    float booster;
    // Applied in order, and a name may occur twice. Setting "Click" to 3 and then to 1 leaves 1,
    // so a base of 2 ends at 3 and not at 6.
    std::vector<std::pair<std::string, float>> bonuses;
    // Upgrade times base times booster, plus the sum of the bonuses. For 1.5, 2, 2 and a click
    // bonus of 2 that is 1.5 * 2 * 2 + 2 = 8.
    float expectedSpeed;
    // The final speed over the base speed, bonuses included: 5.5 / 2 = 2.75 in the row with two
    // bonuses.
    float expectedMultiplier;
};

// Test listings name the case, not its bytes.
void PrintTo(const SpeedCase& row, std::ostream* os) {
    *os << row.name;
}

class CustomerSpeed : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(CustomerSpeed, IsTheUpgradeTimesTheBaseTimesTheBoosterPlusTheNamedBonuses) {
    const SpeedCase& row = GetParam();
    CustomerTestMarket market(WaitingMarket(row.speedValue));
    // A booster of 1 stands for none. Nothing is activated then, so those rows cover the formula
    // with no booster running.
    if (row.booster != 1) {
        ActivateSpeedBooster(row.booster);
    }
    Customer& customer = market.AddCustomer(CustomerTestMarket::SpawnA, nullptr, true, row.baseSpeed);
    auto& modifier = *customer.GetComponent<CustomerSpeedModifier>();
    // The base is the speed the agent had when the customer was assembled, not the speed already
    // scaled by the upgrade.
    EXPECT_FLOAT_EQ(modifier.BaseSpeed(), row.baseSpeed);
    for (const auto& [name, value] : row.bonuses) {
        modifier.SetAdditiveSpeedBonus(value, name);
    }
    // Setting a bonus recomputes at once; the frames after keep the same speed.
    if (!row.bonuses.empty()) {
        EXPECT_FLOAT_EQ(customer.navigation->Speed(), row.expectedSpeed);
    }
    market.Step(3);
    EXPECT_FLOAT_EQ(customer.navigation->Speed(), row.expectedSpeed);
    EXPECT_FLOAT_EQ(customer.AnimationSpeedMultiplier(), row.expectedMultiplier);
}

INSTANTIATE_TEST_SUITE_P(
    Speed, CustomerSpeed,
    ::testing::Values(SpeedCase{"AuthoredSpeed", 1, 3.5f, 1, {}, 3.5f, 1},
                      SpeedCase{"UpgradeBoosterAndClick", 1.5, 2, 2, {{"Click", 2}}, 8, 4},
                      SpeedCase{"BonusesAddUnscaled", 2, 2, 1, {{"Click", 1}, {"Wind", 0.5f}}, 5.5f, 2.75f},
                      SpeedCase{
                          "ABonusSetAgainReplacesItsValue", 1, 2, 1, {{"Click", 3}, {"Click", 1}}, 3, 1.5f}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// The speed value is 3 at level 0 and 1 from level 1 on. With a base of 2 the agent goes from an
// untouched 2 to 6 after Initialize, and back to 2 once the level is bought.
TEST(CustomerSpeedModifier, WaitsForTheCustomerToBeInitializedThenFollowsTheSpeedValue) {
    CustomerTestMarket market(WaitingMarket(3, 1));
    Customer& customer = market.AddCustomer(CustomerTestMarket::SpawnA, nullptr, false, 2);
    market.Step(5);
    EXPECT_FLOAT_EQ(customer.navigation->Speed(), 2);
    EXPECT_FLOAT_EQ(customer.AnimationSpeedMultiplier(), 1);

    customer.Initialize(market.Section());
    market.Step();
    EXPECT_FLOAT_EQ(customer.navigation->Speed(), 6);
    EXPECT_FLOAT_EQ(customer.AnimationSpeedMultiplier(), 3);
    // The walk blend is scaled by the same multiplier.
    market.Step(kFramesPerSecond);
    // Dividing by the current speed gives the share of full speed the agent is moving at, whatever
    // that is after this second. The blend must be that share times the multiplier of 3.
    const float ratio = glm::length(customer.navigation->Velocity()) / customer.navigation->Speed();
    EXPECT_NEAR(CustomerTestMarket::Animation(customer).customerVelocity, ratio * 3, 1e-4f);

    // A level bought later changes the speed in the next frame.
    Upgrades::IUpgrade& speedUpgrade = market.Section().Upgrades().SpeedUpgrade();
    speedUpgrade.Level().SetValue(1);
    // Guards the setup: if level 1 did not give 1, the speed check below would fail for the wrong
    // reason.
    ASSERT_EQ(speedUpgrade.Value(), 1);
    market.Step();
    EXPECT_FLOAT_EQ(customer.navigation->Speed(), 2);
}

// The tap bonus, at a fixed 1/60 s with the default curves (2 falling to 0 and 2 falling to 1 over
// 3 s) and cooldown (0.25 s).
class CustomerClickBonus : public ::testing::Test {
protected:
    // Fills the pointers in dependency order: the market owns the customer, and the components are
    // looked up on the customer. The counter is hooked up before any tap, so it sees each accepted
    // one.
    void Build(const MarketOptions& options) {
        market = std::make_unique<CustomerTestMarket>(options);
        customer = &market->AddCustomer(CustomerTestMarket::SpawnA);
        handler = customer->GetComponent<CustomerClickBonusHandler>();
        modifier = customer->GetComponent<CustomerSpeedModifier>();
        interaction = customer->behaviors.InteractionBehavior();
        handler->onCustomerClicked.Add("Customer", "count", [this] { ++clicks; });
        // Past the first cooldown measured from time 0.
        market->Step(kFramesPerSecond);
    }
    float ClickBonus() const { return modifier->AdditiveSpeedBonus(CustomerSpeedModifier::ClickBonusName); }

    std::unique_ptr<CustomerTestMarket> market;
    Customer* customer = nullptr;
    CustomerClickBonusHandler* handler = nullptr;
    CustomerSpeedModifier* modifier = nullptr;
    Behaviors::CustomerInteractionBehavior* interaction = nullptr;
    int clicks = 0;
};

TEST_F(CustomerClickBonus, BothBoostsStartJustUnderTwoAndEndAtTheirCurvesEndsThreeSecondsLater) {
    Build(WaitingMarket());
    handler->OnPointerClick();
    EXPECT_EQ(clicks, 1);
    EXPECT_LT(ClickBonus(), 2.0f);
    // The tap applies the first frame of the curve at once, without a Step. The bonus loses 2/3
    // per second, so it reads 2 - 2/3 * 1/60, about 1.989.
    EXPECT_NEAR(ClickBonus(), 2.0f - 2.0f / 3.0f * kFrame, 1e-4f);
    EXPECT_LT(interaction->InteractionProgressMultiplier(), 2.0f);
    // This curve only falls from 2 to 1, hence 1/3 per second and about 1.994 after the first
    // frame.
    EXPECT_NEAR(interaction->InteractionProgressMultiplier(), 2.0f - 1.0f / 3.0f * kFrame, 1e-4f);
    EXPECT_NEAR(customer->navigation->Speed(), 3.5f + ClickBonus(), 1e-4f);

    market->Step(3 * kFramesPerSecond);
    EXPECT_FLOAT_EQ(ClickBonus(), 0.0f);
    EXPECT_FLOAT_EQ(interaction->InteractionProgressMultiplier(), 1.0f);
    market->Step();
    EXPECT_FLOAT_EQ(customer->navigation->Speed(), 3.5f);
    EXPECT_FLOAT_EQ(customer->AnimationSpeedMultiplier(), 1.0f);
}

struct TapCase {
    const char* name;
    int framesBetweenTaps;
    bool secondAccepted;
};

// Test listings name the case, not its bytes.
void PrintTo(const TapCase& row, std::ostream* os) {
    *os << row.name;
}

// The fixture is already a gtest Test, so the parameter comes in through WithParamInterface.
// TestWithParam would bring a second Test base.
class CustomerClickCooldown : public CustomerClickBonus, public ::testing::WithParamInterface<TapCase> {};

TEST_P(CustomerClickCooldown, ATapWithinTheCooldownIsIgnoredOneAfterItRestartsTheBoosts) {
    const TapCase& row = GetParam();
    Build(WaitingMarket());
    handler->OnPointerClick();
    const float firstTap = handler->LastClickTime();
    market->Step(row.framesBetweenTaps);
    handler->OnPointerClick();
    EXPECT_EQ(clicks, row.secondAccepted ? 2 : 1);
    if (row.secondAccepted) {
        EXPECT_GT(handler->LastClickTime(), firstTap);
        // About 1.989 again. Had the first boost simply run on, 19 frames would have brought it
        // down to about 1.789, far outside the tolerance.
        EXPECT_NEAR(ClickBonus(), 2.0f - 2.0f / 3.0f * kFrame, 1e-4f) << "the boost starts again";
    } else {
        EXPECT_FLOAT_EQ(handler->LastClickTime(), firstTap);
        // The extra frame is the one the first tap applied itself. After 12 frames that makes 13
        // in all: 2 - 2/3 * 13/60, about 1.856.
        EXPECT_NEAR(ClickBonus(), 2.0f - 2.0f / 3.0f * kFrame * static_cast<float>(row.framesBetweenTaps + 1),
                    1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Taps, CustomerClickCooldown,
                         ::testing::Values(TapCase{"PointTwoSecondsApart", 12, false},
                                           TapCase{"PointThreeSecondsApart", 18, true}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(CustomerClickBonus, ATapWhileQueuingRaisesTheWalkingSpeedOnly) {
    Build(Testing::EatingMarket());
    auto& cashDesk = *customer->behaviors.CashDeskBehavior();
    ASSERT_EQ(customer->Behavior(), &cashDesk);
    handler->OnPointerClick();
    market->Step();
    // Two frames into the curve the bonus is about 1.978, so 3.5 becomes about 5.48 and the
    // multiplier about 1.57. Both bounds sit a little below those values.
    EXPECT_GT(customer->navigation->Speed(), 5.0f);
    EXPECT_GT(customer->AnimationSpeedMultiplier(), 1.5f);
    EXPECT_EQ(customer->Behavior(), &cashDesk);
    EXPECT_FLOAT_EQ(interaction->InteractionProgress(), 0.0f);
}

struct InteractionTapCase {
    const char* name;
    bool tap;
    int minFrames;
    int maxFrames;
};

// Test listings name the case, not its bytes.
void PrintTo(const InteractionTapCase& row, std::ostream* os) {
    *os << row.name;
}

class CustomerClickWhileInteracting : public CustomerClickBonus,
                                      public ::testing::WithParamInterface<InteractionTapCase> {};

TEST_P(CustomerClickWhileInteracting, ATapAsTheInteractionStartsShortensIt) {
    const InteractionTapCase& row = GetParam();
    MarketOptions options;
    options.interactionTime = 2;
    Build(options);
    // The customer first has to walk to a shelf, so the start is awaited for at most 20 s.
    // StepUntil returns -1 when it never comes, which stops the test here.
    ASSERT_GT(market->StepUntil([&] { return interaction->Interacting(); }, 20 * kFramesPerSecond), 0);
    if (row.tap) {
        handler->OnPointerClick();
    }
    market->Step();
    // The tolerance leaves room for the decay: two frames into the curve the multiplier is about
    // 1.989.
    EXPECT_NEAR(CustomerTestMarket::Animation(*customer).interactionSpeed, row.tap ? 2.0f : 1.0f, 0.02f);
    // At a multiplier falling from 2 to 1 over 3 s, the 2 s of work take about 1.1 s.
    const int frames =
        1 + market->StepUntil([&] { return !interaction->Interacting(); }, 5 * kFramesPerSecond);
    EXPECT_GE(frames, row.minFrames);
    EXPECT_LE(frames, row.maxFrames);
}

INSTANTIATE_TEST_SUITE_P(Taps, CustomerClickWhileInteracting,
                         ::testing::Values(InteractionTapCase{"Untouched", false, 119, 121},
                                           InteractionTapCase{"Tapped", true, 64, 68}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

} // namespace
} // namespace Larkspur::Market::Customers
