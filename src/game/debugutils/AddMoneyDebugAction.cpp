/*
 * Pays through PlayerResources::EarnMoney, so the amounts also count toward the next player level.
 * The label is refreshed at start and after each growing payment.
 */
#include "game/debugutils/AddMoneyDebugAction.h"

#include "engine/content/TypeDescription.h"
#include "game/economy/PlayerResources.h"

namespace Larkspur::DebugUtils {

void AddMoneyDebugAction::Start() {
    UpdateDisplay(multipliedValueBase);
}

void AddMoneyDebugAction::AddMoney(int amount) {
    Economy::PlayerResources::GetInstance()->EarnMoney(amount);
}

void AddMoneyDebugAction::AddMultipliedValue() {
    // Zero means that no growing payment was made yet, so the first call pays the base
    // unmultiplied.
    value = value == 0 ? multipliedValueBase : value * multiplier;
    Economy::PlayerResources::GetInstance()->EarnMoney(value);
    // value is the amount just paid, so the label looks one multiplication ahead: after paying 100
    // it shows 200.
    UpdateDisplay(value * multiplier);
}

void AddMoneyDebugAction::UpdateDisplay(double d) {
    if (multipliedValueText) {
        multipliedValueText(Economy::PlayerResources::GetInstance()->FormatMoney(d));
    }
}

void AddMoneyDebugAction::Describe(Engine::Content::TypeDescription<AddMoneyDebugAction>& d) {
    d.Field("multipliedValueBase", &AddMoneyDebugAction::multipliedValueBase);
    d.Field("multiplier", &AddMoneyDebugAction::multiplier);
    d.Action("AddMultipliedValue", &AddMoneyDebugAction::AddMultipliedValue);
    d.Action("AddMoney", &AddMoneyDebugAction::AddMoney);
}

} // namespace Larkspur::DebugUtils
