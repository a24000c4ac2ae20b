// SectionUnlocksView: the list of every section object of the market with its state and price, from
// which the player buys them, and the total earnings bonus of the bought objects in percent. The
// rows are made the first time the view is shown (objects added later get none): one copy of the
// row template per object under listItemsContainer. Rows are sorted unbought first, within a
// section by price, sections by their price multiplier. Objects of locked sections show placeholder
// names and "Locked" and cannot be bought.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/UiView.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine::Content {
class ContentTemplate;
}
namespace Larkspur::Economy {
class PlayerResources;
}
namespace Larkspur::Market {
class SectionObject;
class SectionObjectsService;
} // namespace Larkspur::Market

namespace Larkspur::UI::Views {

class SectionUnlocksListItem : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<SectionUnlocksListItem>& d);

    Engine::Ref<Engine::UI::Text> label;
    Engine::Ref<Engine::UI::Text> subLabel;
    Engine::Ref<Engine::UI::Text> costText;
    Engine::Ref<Engine::UI::Button> purchaseButton;
    Engine::Ref<Engine::SceneObject> prePurchaseState;
    Engine::Ref<Engine::SceneObject> afterPurchaseState;

    Engine::UI::Text* Label() const { return label.Get(); }
    Engine::UI::Text* SubLabel() const { return subLabel.Get(); }
    Engine::UI::Text* CostText() const { return costText.Get(); }
    Engine::UI::Button* PurchaseButton() const { return purchaseButton.Get(); }
    Engine::SceneObject* PrePurchaseState() const { return prePurchaseState.Get(); }
    Engine::SceneObject* AfterPurchaseState() const { return afterPurchaseState.Get(); }
};

class SectionUnlocksView : public UiView {
public:
    static void Describe(Engine::Content::TypeDescription<SectionUnlocksView>& d);

    Engine::Ref<Engine::UI::Text> prestigeBonusText;
    // The row copied once per section object.
    std::shared_ptr<Engine::Content::ContentTemplate> listItemTemplate;
    Engine::Ref<Engine::SceneObject> listItemsContainer;
    // Terms of the placeholder texts.
    std::string lockedCostTerm = "ui.section-unlocks.locked";
    std::string lockedNameTerm = "ui.section-unlocks.unknown-object";
    std::string lockedSectionTerm = "ui.section-unlocks.locked-section";
    // The format of the bonus in percent, {0} standing for the number with one decimal.
    std::string bonusFormatTerm = "ui.section-unlocks.bonus";

    // The rows in their shown order.
    const std::vector<SectionUnlocksListItem*>& ListItems() const { return listItems; }
    Market::SectionObject* ObjectOf(const SectionUnlocksListItem& item) const;

protected:
    void OnViewEnabled() override;
    void OnViewDisabled() override;
    void OnDestroy() override;

private:
    void Populate();
    void RefreshRows();
    void SortRows();
    void UpdateBonusText();
    void RefreshNames();
    void Purchase(SectionUnlocksListItem& item);
    std::string Term(const std::string& term) const;

    std::vector<SectionUnlocksListItem*> listItems;
    std::unordered_map<const SectionUnlocksListItem*, Market::SectionObject*> listItemToObject;
    Market::SectionObjectsService* sectionObjectsService = nullptr;
    Economy::PlayerResources* playerResources = nullptr;
    Engine::Subscription playerResourcesObserver;
    Engine::CompositeSubscription clickObservers;
};

} // namespace Larkspur::UI::Views
