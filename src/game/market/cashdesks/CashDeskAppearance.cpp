/*
 * Switches two groups of scene objects to match a cash desk's lock state. Start subscribes to the
 * desk's unlocked property, and each value received goes through Show, which sets the groups to
 * opposite states.
 */
#include "game/market/cashdesks/CashDeskAppearance.h"

#include "engine/content/TypeDescription.h"
#include "engine/core/Log.h"
#include "game/market/cashdesks/CashDesk.h"

namespace Larkspur::Market::CashDesks {

void CashDeskAppearance::Start() {
    CashDesk* desk = cashDesk.Get();
    if (!desk) {
        Engine::LogError("Cash desk appearance " + Name() + " has no cash desk", this);
        return;
    }
    // Start never calls Show itself, so the initial look depends on Subscribe delivering the
    // current value at once.
    subscription = desk->Unlocked().Subscribe([this](const bool& unlocked) { Show(unlocked); });
}

void CashDeskAppearance::OnDestroy() {
    subscription.Dispose();
}

void CashDeskAppearance::Show(bool unlocked) {
    Engine::SetActiveAll(showWhenLocked, !unlocked);
    Engine::SetActiveAll(showWhenUnlocked, unlocked);
}

void CashDeskAppearance::Describe(Engine::Content::TypeDescription<CashDeskAppearance>& d) {
    d.Field("cashDesk", &CashDeskAppearance::cashDesk).Required();
    d.Field("showWhenLocked", &CashDeskAppearance::showWhenLocked);
    d.Field("showWhenUnlocked", &CashDeskAppearance::showWhenUnlocked);
}

} // namespace Larkspur::Market::CashDesks
