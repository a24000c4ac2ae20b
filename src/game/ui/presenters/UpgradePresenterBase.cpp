/*
 * Keeps the labels and the buy button in step with the bound upgrade. A level change runs
 * RefreshValues, which feeds the virtual text methods, and then UpdateButtonState; a money change
 * runs only the latter. A click goes to BuyUpgrade, which updates no label itself but changes the
 * level and the money and lets those subscriptions do the rest.
 */
#include "game/ui/presenters/UpgradePresenterBase.h"

#include "game/economy/Formatters.h"
#include "game/economy/PlayerResources.h"
#include "game/upgrades/IUpgrade.h"
#include "game/upgrades/UpgradeService.h"

#include <string>

namespace Larkspur::UI::Presenters {

void UpgradePresenterBase::SetUpgrade(Upgrades::IUpgrade& newUpgrade) {
    // Assigned before any subscription, because the handlers read this member. The money and click
    // handlers thereby follow a rebinding without being subscribed again.
    upgrade = &newUpgrade;
    if (!initialized) {
        initialized = true;
        playerResources = Economy::PlayerResources::GetInstance();
        if (playerResources != nullptr) {
            moneyObserver =
                playerResources->Money().Subscribe([this](const double&) { UpdateButtonState(); });
        }
        if (Engine::UI::Button* button = upgradeButton.Get()) {
            clickObserver = button->Clicked.Subscribe([this] { BuyUpgrade(); });
        }
    }
    levelObserver.Dispose();
    levelObserver = upgrade->Level().Subscribe([this](const int&) {
        RefreshValues();
        UpdateButtonState();
    });
    // Written once per binding and not in RefreshValues, so a level change does not touch this
    // label.
    if (Engine::UI::Text* label = upgradeMaxLevelText.Get()) {
        label->SetText(std::to_string(upgrade->MaxLevel()));
    }
}

void UpgradePresenterBase::SetUpgradeData(const std::shared_ptr<Upgrades::IUpgradeData>& upgradeData,
                                          const std::string& upgradeInstanceName) {
    // If the service or the upgrade is not found, an earlier binding stays as it was.
    if (auto* service = Upgrades::UpgradeService::GetInstance()) {
        if (auto shared = service->GetUpgrade(upgradeData, upgradeInstanceName)) {
            SetUpgrade(*shared);
        }
    }
}

void UpgradePresenterBase::RefreshValues() {
    if (upgrade == nullptr) {
        return;
    }
    OnUpdateValueText(upgrade->Value());
    UpdateCostText(upgrade->NextLevelCost());
    UpdateLevelText(upgrade->Level().Value());
}

bool UpgradePresenterBase::CanBuyUpgrade() {
    if (upgrade == nullptr || playerResources == nullptr) {
        return false;
    }
    // Having exactly the price is enough: cost 50 with money 50 at level 3 of 5 gives true, while
    // level 5 of 5 gives false at any amount.
    return upgrade->NextLevelCost() <= playerResources->Money().Value() &&
           upgrade->Level().Value() < upgrade->MaxLevel();
}

void UpgradePresenterBase::UpdateButtonState() {
    if (Engine::UI::Button* button = upgradeButton.Get()) {
        button->SetInteractable(CanBuyUpgrade());
    }
}

void UpgradePresenterBase::OnUpdateValueText(double upgradeValue) {
    if (Engine::UI::Text* label = upgradeValueText.Get()) {
        label->SetText(Economy::Formatters::NumberFormatter().FormatValue(upgradeValue));
    }
}

void UpgradePresenterBase::UpdateLevelText(int level) {
    if (Engine::UI::Text* label = upgradeLevelText.Get()) {
        label->SetText(std::to_string(level));
    }
}

void UpgradePresenterBase::UpdateCostText(double upgradeNextLevelCost) {
    if (Engine::UI::Text* label = upgradeCostText.Get()) {
        label->SetText(Economy::Formatters::NumberFormatter().FormatValue(upgradeNextLevelCost));
    }
}

void UpgradePresenterBase::OnDestroy() {
    levelObserver.Dispose();
}

void UpgradePresenterBase::BuyUpgrade() {
    if (upgrade == nullptr || playerResources == nullptr) {
        return;
    }
    // No second affordability check: the button is interactable only while CanBuyUpgrade holds.
    const double price = upgrade->NextLevelCost();
    // The price is taken before this line because the new level brings a new cost. With money 100,
    // price 30 and a following price of 80, the level handler still finds the upgrade affordable;
    // the money then drops to 70 and the money handler turns the button off.
    upgrade->Level().SetValue(upgrade->Level().Value() + 1);
    auto& money = playerResources->Money();
    money.SetValue(money.Value() - price);
}

} // namespace Larkspur::UI::Presenters
