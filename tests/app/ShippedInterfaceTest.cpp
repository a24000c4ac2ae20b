// The shipped interface on the shipped market: the HUD's money label against the money formatter,
// and the buttons over the cash desks.
#include "app/ShippedSession.h"
#include "engine/ui/Text.h"
#include "game/economy/PlayerResources.h"
#include "game/market/cashdesks/CashDesk.h"
#include "game/ui/presenters/MoneyPresenter.h"
#include "game/ui/presenters/ShowCashDeskUpgradesButtonPresenter.h"
#include "game/ui/presenters/UnlockHudPresenters.h"

#include <gtest/gtest.h>

namespace Larkspur::App {
namespace {

// Whatever the balance, the label reads exactly what PlayerResources formats for it (suffixes,
// decimals and the colour markup included), from the first frame and after every change.
TEST(ShippedInterfaceTest, TheMoneyLabelReadsTheFormattedBalance) {
    Testing::Session session(false);
    session.Play(Testing::FrameTime);
    auto* presenter = session.world->FindObjectOfType<UI::Presenters::MoneyPresenter>();
    ASSERT_NE(presenter, nullptr);
    ASSERT_TRUE(presenter->moneyText);
    auto& resources = *Economy::PlayerResources::GetInstance();
    EXPECT_EQ(presenter->moneyText->GetText(), resources.FormattedMoney());

    const double balances[] = {0, 7, 999, 1000, 1234, 12500, 999999, 1e6, 2.5e9, 7.77e12, 1e15, 3.2e21};
    for (const double balance : balances) {
        SCOPED_TRACE(balance);
        resources.Money().SetValue(balance);
        session.Play(Testing::FrameTime);
        const std::string shown = presenter->moneyText->GetText();
        // A sale in that frame may have added to the balance set.
        EXPECT_GE(resources.Money().Value(), balance);
        EXPECT_EQ(shown, resources.FormatMoney(resources.Money().Value()));
    }
}

// Over a locked desk stands its unlock panel alone; once the desk opens, the panel goes and the
// upgrades button (the "+") shows.
TEST(ShippedInterfaceTest, ALockedDeskShowsItsUnlockPanelAndNoUpgradesButton) {
    Testing::Session session(false);
    session.Play(Testing::FrameTime);
    const auto desks = session.world->FindObjectsOfType<Market::CashDesks::CashDesk>(true);
    ASSERT_GT(desks.size(), 4u);
    const auto check = [&]() -> int {
        int locked = 0;
        for (const Market::CashDesks::CashDesk* desk : desks) {
            if (!desk->GetSceneObject().ActiveInHierarchy()) {
                continue;
            }
            const auto* plus =
                desk->GetSceneObject()
                    .GetComponentInChildren<UI::Presenters::ShowCashDeskUpgradesButtonPresenter>(true);
            const auto* panel =
                desk->GetSceneObject().GetComponentInChildren<UI::Presenters::UnlockCashDeskHudPresenter>(
                    true);
            if (plus == nullptr || panel == nullptr) {
                ADD_FAILURE() << desk->GetSceneObject().Name() << " lacks its buttons";
                continue;
            }
            const bool unlocked = desk->Unlocked().Value();
            locked += unlocked ? 0 : 1;
            EXPECT_EQ(plus->GetSceneObject().ActiveInHierarchy(), unlocked) << desk->GetSceneObject().Name();
            EXPECT_EQ(panel->GetSceneObject().ActiveInHierarchy(), !unlocked)
                << desk->GetSceneObject().Name();
        }
        return locked;
    };
    const int locked = check();
    EXPECT_GT(locked, 0);
    // One desk opens, however it does.
    for (Market::CashDesks::CashDesk* desk : desks) {
        if (!desk->Unlocked().Value() && desk->GetSceneObject().ActiveInHierarchy()) {
            desk->Unlock();
            break;
        }
    }
    session.Play(Testing::FrameTime);
    EXPECT_EQ(check(), locked - 1);
}

} // namespace
} // namespace Larkspur::App
