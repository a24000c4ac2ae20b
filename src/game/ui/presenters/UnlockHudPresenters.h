// The two unlock panels: over a locked cash desk and over a locked section. Each finds its object
// among its parents when it is created.
#pragma once

#include "game/ui/presenters/BaseUnlockHudPresenter.h"

namespace Larkspur::Market {
class MarketSection;
class IMarketSection;
} // namespace Larkspur::Market
namespace Larkspur::Market::CashDesks {
class CashDesk;
}

namespace Larkspur::UI::Presenters {

class UnlockCashDeskHudPresenter : public BaseUnlockHudPresenter {
public:
    static void Describe(Engine::Content::TypeDescription<UnlockCashDeskHudPresenter>& d) {
        BaseUnlockHudPresenter::Describe(d);
    }
    Market::Unlocking::IUnlockableSectionObject* GetUnlockableObject() const override;

protected:
    void Awake() override;

private:
    Market::CashDesks::CashDesk* cashDesk = nullptr;
};

// The section is the nearest market section above the panel (any IMarketSection, so that
// stand-in sections work as well).
class UnlockSectionHudPresenter : public BaseUnlockHudPresenter {
public:
    static void Describe(Engine::Content::TypeDescription<UnlockSectionHudPresenter>& d) {
        BaseUnlockHudPresenter::Describe(d);
    }
    Market::Unlocking::IUnlockableSectionObject* GetUnlockableObject() const override;

protected:
    void Awake() override;

private:
    Market::IMarketSection* section = nullptr;
};

} // namespace Larkspur::UI::Presenters
