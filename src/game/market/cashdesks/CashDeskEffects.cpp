#include "game/market/cashdesks/CashDeskEffects.h"

#include "engine/content/TypeDescription.h"
#include "game/market/cashdesks/CashDesk.h"
#include "game/sound/SoundEvent.h"

namespace Larkspur::Market::CashDesks {

void CashDeskEffects::Describe(Engine::Content::TypeDescription<CashDeskEffects>& d) {
    d.Field("desk", &CashDeskEffects::desk).Required();
    d.Field("moneyEarnedSfx", &CashDeskEffects::moneyEarnedSfx);
    d.Field("sfxSpawnPoint", &CashDeskEffects::sfxSpawnPoint);
}

void CashDeskEffects::Start() {
    if (CashDesk* cashDesk = desk.Get()) {
        subscription = cashDesk->ServiceFinished.Subscribe([this](CashDesk&, double) { OnSale(); });
    }
}

void CashDeskEffects::OnDestroy() {
    subscription.Dispose();
}

void CashDeskEffects::OnSale() {
    if (moneyEarnedSfx) {
        moneyEarnedSfx->Play(sfxSpawnPoint.Get());
    }
}

} // namespace Larkspur::Market::CashDesks
