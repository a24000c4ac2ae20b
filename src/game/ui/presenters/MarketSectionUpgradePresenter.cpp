/*
 * Keeps an upgrade presenter bound to whichever market section the player is in. The section
 * observer drives OnSectionChanged, which stores the section, binds its upgrade through the base
 * class and, for a locked section, waits for the unlock. The overrides CanBuyUpgrade and
 * UpdateCostText then put the section's lock state ahead of the base behaviour, both reading
 * currentSection.
 */
#include "game/ui/presenters/MarketSectionUpgradePresenter.h"

#include "engine/core/Log.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "game/applicationsetup/ReducedMotion.h"
#include "game/foundation/Localization.h"
#include "game/market/IMarketSection.h"
#include "game/market/triggers/SectionTrigger.h"
#include "game/upgrades/IUpgrade.h"

#include <stdexcept>

namespace Larkspur::UI::Presenters {

void MarketSectionUpgradePresenter::Describe(
    Engine::Content::TypeDescription<MarketSectionUpgradePresenter>& d) {
    d.Base<UpgradePresenterBase>();
    d.Field("upgradeType", &MarketSectionUpgradePresenter::upgradeType);
    d.Field("maxLevelTerm", &MarketSectionUpgradePresenter::maxLevelTerm);
}

void MarketSectionUpgradePresenter::Start() {
    if (auto* observer = Market::Triggers::PlayerSectionObserver::GetInstance()) {
        sectionChangedObserver = observer->Section().Subscribe(
            [this](Market::IMarketSection* const& section) { OnSectionChanged(section); });
    }
}

// The base class cleans up its own part first; both subscriptions here capture this and must end
// with the component.
void MarketSectionUpgradePresenter::OnDestroy() {
    UpgradePresenterBase::OnDestroy();
    sectionChangedObserver.Dispose();
    sectionUnlockedObserver.Dispose();
}

void MarketSectionUpgradePresenter::OnSectionChanged(Market::IMarketSection* section) {
    // Having no section in view changes nothing: the last section stays current and its upgrade
    // stays bound.
    if (section == nullptr) {
        return;
    }
    // Skipped for the first section, which has no earlier unlock subscription to drop and appears
    // without a punch.
    if (currentSection != nullptr) {
        sectionUnlockedObserver.Dispose();
        Engine::TweenSystem& tweens = Engine::TweenSystem::Of(this);
        // A punch still running is taken back to its starting scale and removed, so quick section
        // changes do not add up to a wrong resting scale. This happens with reduced motion too;
        // only the new punch is left out.
        tweens.Rewind(*this);
        tweens.Kill(*this);
        if (!ApplicationSetup::ReducedMotion::IsOn()) {
            Engine::DoPunchScale(GetTransform(), glm::vec3(PunchStrength), PunchDuration, 1, 1.0f)
                .SetTarget(*this);
        }
    }
    // Set before the upgrade is bound, because the overrides below judge the lock state by
    // currentSection.
    currentSection = section;
    try {
        SetUpgrade(section->Upgrades().GetUpgradeByType(upgradeType));
    } catch (const std::invalid_argument& error) {
        Engine::LogError(error.what(), this);
        return;
    }
    // An unlocked section needs no watching; for a locked one the unlock has to re-evaluate the
    // button, since CanBuyUpgrade depends on it.
    if (!section->Unlocked().Value()) {
        sectionUnlockedObserver = section->Unlocked().Subscribe([this](const bool&) { UpdateButtonState(); });
    }
}

bool MarketSectionUpgradePresenter::CurrentSectionUnlocked() const {
    return currentSection != nullptr && currentSection->Unlocked().Value();
}

bool MarketSectionUpgradePresenter::CanBuyUpgrade() {
    return UpgradePresenterBase::CanBuyUpgrade() && CurrentSectionUnlocked();
}

// The cases go by priority: a locked section hides even a maximum level, a maximum level replaces
// the price, and only then does the base class write the cost.
void MarketSectionUpgradePresenter::UpdateCostText(double upgradeNextLevelCost) {
    Engine::UI::Text* label = upgradeCostText.Get();
    if (!CurrentSectionUnlocked()) {
        if (label != nullptr) {
            label->SetText(LockedSectionCostText);
        }
        return;
    }
    Upgrades::IUpgrade* bound = Upgrade();
    if (bound != nullptr && Upgrades::UpgradeExtensions::IsMaxLevel(*bound)) {
        if (label != nullptr) {
            const Localization* localization = Localization::GetInstance();
            // With no Localization the raw term is shown, so the label still gets a text.
            label->SetText(localization != nullptr ? localization->Translate(maxLevelTerm) : maxLevelTerm);
        }
        return;
    }
    UpgradePresenterBase::UpdateCostText(upgradeNextLevelCost);
}

} // namespace Larkspur::UI::Presenters
