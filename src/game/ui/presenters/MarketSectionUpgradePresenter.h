// MarketSectionUpgradePresenter: an upgrade presenter for one upgrade of the section in view. It
// follows PlayerSectionObserver::Section: every section after the first punches the presenter and
// rebinds it to that section's upgrade of upgradeType. In a locked section nothing can be bought and
// the cost reads "???"; when that section unlocks only the button is re-evaluated, so "???" stays
// until the level changes or another section comes into view.
#pragma once

#include "game/market/SectionUpgradeType.h"
#include "game/ui/presenters/UpgradePresenterBase.h"

#include <string>

namespace Larkspur::Market {
class IMarketSection;
}

namespace Larkspur::UI::Presenters {

class MarketSectionUpgradePresenter : public UpgradePresenterBase {
public:
    static constexpr const char* LockedSectionCostText = "???";
    static constexpr float PunchStrength = 0.1f;
    static constexpr float PunchDuration = 0.25f;

    static void Describe(Engine::Content::TypeDescription<MarketSectionUpgradePresenter>& d);

    Market::SectionUpgradeType upgradeType = Market::SectionUpgradeType::Earnings;
    std::string maxLevelTerm;

    bool CanBuyUpgrade() override;
    Market::IMarketSection* CurrentSection() const { return currentSection; }

protected:
    void Start() override;
    void OnDestroy() override;
    void UpdateCostText(double upgradeNextLevelCost) override;

private:
    void OnSectionChanged(Market::IMarketSection* section);
    bool CurrentSectionUnlocked() const;

    Engine::Subscription sectionChangedObserver;
    Engine::Subscription sectionUnlockedObserver;
    Market::IMarketSection* currentSection = nullptr;
};

} // namespace Larkspur::UI::Presenters
