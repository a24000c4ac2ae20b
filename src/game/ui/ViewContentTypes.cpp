/*
 * Registers what the view framework and the upgrade panels need from content: components, one enum
 * and one struct. The calls only fill the given registry, so it has to run before content that
 * names these types is loaded. The groups run from the framework and shared elements to the
 * upgrade presenters and then the views.
 */
#include "game/ui/ViewContentTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/market/SectionUpgradeType.h"
#include "game/ui/KeyboardShortcuts.h"
#include "game/ui/UiViewManager.h"
#include "game/ui/UiViewRegistry.h"
#include "game/ui/elements/DragAwareButton.h"
#include "game/ui/elements/LocalizedText.h"
#include "game/ui/presenters/CashierPropertyUpgradePresenter.h"
#include "game/ui/presenters/MarketSectionUpgradePresenter.h"
#include "game/ui/presenters/SettingsButtonPresenter.h"
#include "game/ui/presenters/ShowCashDeskUpgradesButtonPresenter.h"
#include "game/ui/presenters/UpgradePresenter.h"
#include "game/ui/presenters/animations/ButtonClickBounce.h"
#include "game/ui/presenters/animations/SlideHidingAnimation.h"
#include "game/ui/views/UpgradeCashDeskView.h"
#include "game/ui/views/UpgradeLevelView.h"
#include "game/ui/views/UserSettingsView.h"

namespace Larkspur::UI {

void RegisterViewContentTypes(Engine::Content::TypeRegistry& registry) {
    // KeyboardShortcuts works through the other two: Esc takes the last view from the registry,
    // and L asks the manager for the level view.
    registry.AddComponent<UiViewManager>("UiViewManager");
    registry.AddComponent<UiViewRegistry>("UiViewRegistry");
    registry.AddComponent<KeyboardShortcuts>("KeyboardShortcuts");
    registry.AddComponent<Presenters::Animations::SlideHidingAnimation>("SlideHidingAnimation");
    registry.AddComponent<Presenters::Animations::ButtonClickBounce>("ButtonClickBounce");
    registry.AddComponent<Elements::DragAwareButton>("DragAwareButton");
    registry.AddComponent<Elements::LocalizedText>("LocalizedText");

    // Each enumerator is paired with its text by hand. One added to SectionUpgradeType needs a row
    // here too, or content cannot refer to it by name.
    registry.AddEnum<Market::SectionUpgradeType>(
        "SectionUpgradeType", {{"Earnings", Market::SectionUpgradeType::Earnings},
                               {"Speed", Market::SectionUpgradeType::Speed},
                               {"CustomerCount", Market::SectionUpgradeType::CustomerCount}});
    registry.AddComponent<Presenters::UpgradePresenter>("UpgradePresenter");
    registry.AddComponent<Presenters::CashierPropertyUpgradePresenter>("CashierPropertyUpgradePresenter");
    registry.AddComponent<Presenters::MarketSectionUpgradePresenter>("MarketSectionUpgradePresenter");
    registry.AddComponent<Presenters::ShowCashDeskUpgradesButtonPresenter>(
        "ShowCashDeskUpgradesButtonPresenter");

    // A struct, not a component, hence the different call.
    registry.AddStruct<Views::CashDeskFullyUpgradedStateChanged>("CashDeskFullyUpgradedStateChanged");
    // UiViewManager matches a template's root by exact C++ type, so every concrete view is
    // registered under its own class; a registered base class would not stand in for it.
    registry.AddComponent<Views::UpgradeCashDeskView>("UpgradeCashDeskView");
    registry.AddComponent<Views::UpgradeLevelView>("UpgradeLevelView");
    registry.AddComponent<Views::UserSettingsView>("UserSettingsView");
    registry.AddComponent<Presenters::SettingsButtonPresenter>("SettingsButtonPresenter");
}

} // namespace Larkspur::UI
