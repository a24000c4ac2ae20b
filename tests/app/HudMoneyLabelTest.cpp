// The shipped HUD's money label against the money formatter: whatever the balance, the label reads
// exactly what PlayerResources formats for it (suffixes, decimals and the colour markup included),
// from the first frame and after every change.
#include "app/ShippedSession.h"
#include "engine/ui/Text.h"
#include "game/economy/PlayerResources.h"
#include "game/ui/presenters/MoneyPresenter.h"

#include <gtest/gtest.h>

namespace Larkspur::App {
namespace {

TEST(HudMoneyLabelTest, TheLabelReadsTheFormattedBalance) {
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

} // namespace
} // namespace Larkspur::App
