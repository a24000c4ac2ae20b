/*
 * Keeps one row per section object in step with the player's money and the objects' state.
 * Enabling the view fetches the services, builds the rows if there are none, writes and sorts
 * them, and then listens to the money; disabling ends only that listening, so rows and click
 * subscriptions survive until the view is shown again. Populate fills listItems, which holds the
 * order, and listItemToObject, which leads from a row to its object. The refresh and sort steps
 * look rows up with at(), which throws for a row missing from the map, so both must be filled
 * together.
 */
#include "game/ui/views/SectionUnlocksView.h"

#include "engine/World.h"
#include "engine/content/ContentTemplate.h"
#include "engine/content/TypeDescription.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "game/economy/PlayerResources.h"
#include "game/foundation/Localization.h"
#include "game/market/IMarketSection.h"
#include "game/market/SectionObject.h"
#include "game/market/SectionObjectsService.h"

#include <algorithm>
#include <cstdio>

namespace Larkspur::UI::Views {

void SectionUnlocksListItem::Describe(Engine::Content::TypeDescription<SectionUnlocksListItem>& d) {
    d.Field("label", &SectionUnlocksListItem::label).Required();
    d.Field("subLabel", &SectionUnlocksListItem::subLabel).Required();
    d.Field("costText", &SectionUnlocksListItem::costText).Required();
    d.Field("purchaseButton", &SectionUnlocksListItem::purchaseButton).Required();
    d.Field("prePurchaseState", &SectionUnlocksListItem::prePurchaseState).Required();
    d.Field("afterPurchaseState", &SectionUnlocksListItem::afterPurchaseState).Required();
}

void SectionUnlocksView::Describe(Engine::Content::TypeDescription<SectionUnlocksView>& d) {
    UiView::Describe(d);
    d.Field("prestigeBonusText", &SectionUnlocksView::prestigeBonusText).Required();
    d.Field("listItemTemplate", &SectionUnlocksView::listItemTemplate).Required();
    d.Field("listItemsContainer", &SectionUnlocksView::listItemsContainer).Required();
    d.Field("lockedCostTerm", &SectionUnlocksView::lockedCostTerm);
    d.Field("lockedNameTerm", &SectionUnlocksView::lockedNameTerm);
    d.Field("lockedSectionTerm", &SectionUnlocksView::lockedSectionTerm);
    d.Field("bonusFormatTerm", &SectionUnlocksView::bonusFormatTerm);
}

namespace {

// An object without a section counts as locked. Callers rely on this: a true result also means
// that Section() is not null.
bool SectionUnlocked(const Market::SectionObject& object) {
    const Market::IMarketSection* section = object.Section();
    return section != nullptr && section->Unlocked().Value();
}

} // namespace

// Gives null for a row this view did not make, where the at() lookups elsewhere would throw.
Market::SectionObject* SectionUnlocksView::ObjectOf(const SectionUnlocksListItem& item) const {
    auto found = listItemToObject.find(&item);
    return found != listItemToObject.end() ? found->second : nullptr;
}

void SectionUnlocksView::OnViewEnabled() {
    sectionObjectsService = Market::SectionObjectsService::GetInstance();
    playerResources = Economy::PlayerResources::GetInstance();
    // The methods called below use both services without checking them, so a missing one ends the
    // setup here, before any row or subscription exists.
    if (sectionObjectsService == nullptr || playerResources == nullptr) {
        return;
    }
    // An empty list, whether from a scene without objects or a failed build, is tried again at the
    // next enabling.
    if (listItems.empty()) {
        Populate();
    }
    RefreshRows();
    SortRows();
    UpdateBonusText();
    RefreshNames();
    // A change of money rewrites buttons, states and costs only. Names are written on enabling,
    // and the order also after a purchase.
    playerResourcesObserver = playerResources->Money().Subscribe([this](const double&) { RefreshRows(); });
}

void SectionUnlocksView::OnViewDisabled() {
    playerResourcesObserver.Dispose();
}

void SectionUnlocksView::OnDestroy() {
    playerResourcesObserver.Dispose();
    clickObservers.Dispose();
}

void SectionUnlocksView::Populate() {
    Engine::SceneObject* container = listItemsContainer.Get();
    if (listItemTemplate == nullptr || container == nullptr) {
        return;
    }
    for (Market::SectionObject* object : sectionObjectsService->GetSectionObjectsInScene()) {
        Engine::SceneObject& row = GetWorld().Instantiate(*listItemTemplate, container);
        row.SetActive(true);
        auto* item = row.GetComponent<SectionUnlocksListItem>();
        // All rows come from the same template, so the first copy without the component ends the
        // loop instead of logging the error once per object. The useless copy is removed from the
        // container.
        if (item == nullptr) {
            Engine::LogError("The section unlocks row template has no SectionUnlocksListItem.", this);
            GetWorld().Destroy(row);
            return;
        }
        listItems.push_back(item);
        listItemToObject[item] = object;
        if (Engine::UI::Button* button = item->PurchaseButton()) {
            // The handler holds the row as a plain pointer. It stays subscribed while the view is
            // hidden and is released in OnDestroy.
            clickObservers += button->Clicked.Subscribe([this, item] { Purchase(*item); });
        }
    }
}

void SectionUnlocksView::RefreshRows() {
    const double money = playerResources->Money().Value();
    for (SectionUnlocksListItem* item : listItems) {
        const Market::SectionObject& object = *listItemToObject.at(item);
        const bool unlocked = object.Unlocked().Value();
        const bool sectionUnlocked = SectionUnlocked(object);
        if (Engine::UI::Button* button = item->PurchaseButton()) {
            // Money equal to the price is enough: with a cost of 500 the button works at 500 and
            // not at 499. Bought objects and locked sections keep it off whatever the money.
            button->SetInteractable(!unlocked && object.UnlockCost() <= money && sectionUnlocked);
        }
        if (Engine::SceneObject* state = item->PrePurchaseState()) {
            state->SetActive(!unlocked);
        }
        if (Engine::SceneObject* state = item->AfterPurchaseState()) {
            state->SetActive(unlocked);
        }
        if (Engine::UI::Text* cost = item->CostText()) {
            cost->SetText(sectionUnlocked ? playerResources->FormatMoney(object.UnlockCost())
                                          : Term(lockedCostTerm));
        }
    }
}

void SectionUnlocksView::SortRows() {
    // For example, unbought objects costing 300 and 100 in a section with multiplier 1, one
    // costing 50 in a section with multiplier 2 and one already bought come out as 100, 300, 50,
    // bought. Price decides only within a section, and a missing section counts as multiplier 0.
    auto comesBefore = [this](const SectionUnlocksListItem* a, const SectionUnlocksListItem* b) {
        const Market::SectionObject& first = *listItemToObject.at(a);
        const Market::SectionObject& second = *listItemToObject.at(b);
        const bool firstUnlocked = first.Unlocked().Value();
        if (firstUnlocked != second.Unlocked().Value()) {
            return !firstUnlocked;
        }
        Market::IMarketSection* firstSection = first.Section();
        Market::IMarketSection* secondSection = second.Section();
        if (firstSection == secondSection) {
            return first.UnlockCost() < second.UnlockCost();
        }
        const double firstMultiplier =
            firstSection != nullptr ? firstSection->PriceMultiplier().Value() : 0.0;
        const double secondMultiplier =
            secondSection != nullptr ? secondSection->PriceMultiplier().Value() : 0.0;
        return firstMultiplier < secondMultiplier;
    };
    // Ties keep their earlier order, so rows do not swap places without cause. The loop then
    // copies the vector's order to the scene, going upwards so that each row lands behind those
    // already placed.
    std::stable_sort(listItems.begin(), listItems.end(), comesBefore);
    for (std::size_t i = 0; i < listItems.size(); ++i) {
        listItems[i]->GetTransform().SetSiblingIndex(i);
    }
}

void SectionUnlocksView::UpdateBonusText() {
    if (Engine::UI::Text* label = prestigeBonusText.Get()) {
        char buffer[64];
        // The multiplier includes the base of 1, which is taken off first: 1.25 becomes 0.25, then
        // 25, and is written as "25.0".
        std::snprintf(buffer, sizeof buffer, "%.1f",
                      (sectionObjectsService->GetEarningsMultiplier() - 1) * 100);
        // The number goes where the format has {0} (after it, its unit: "{0}%"); a format without
        // one shows the number alone.
        std::string text = Term(bonusFormatTerm);
        const std::size_t at = text.find("{0}");
        if (at == std::string::npos) {
            text = buffer;
        } else {
            // Three is the length of "{0}". With "25.0" in the buffer, "{0}%" becomes "25.0%"; a
            // second placeholder would stay as it is.
            text.replace(at, 3, buffer);
        }
        label->SetText(text);
    }
}

void SectionUnlocksView::RefreshNames() {
    for (SectionUnlocksListItem* item : listItems) {
        const Market::SectionObject& object = *listItemToObject.at(item);
        const bool sectionUnlocked = SectionUnlocked(object);
        if (Engine::UI::Text* name = item->Label()) {
            name->SetText(sectionUnlocked ? object.Name() : Term(lockedNameTerm));
        }
        if (Engine::UI::Text* sectionName = item->SubLabel()) {
            // Section() can be dereferenced here because SectionUnlocked has already ruled out
            // null.
            sectionName->SetText(sectionUnlocked ? object.Section()->SectionName() : Term(lockedSectionTerm));
        }
    }
}

// The price is taken without comparing it with the money; RefreshRows makes that comparison when
// it enables the button. A new caller has to check it first.
void SectionUnlocksView::Purchase(SectionUnlocksListItem& item) {
    Market::SectionObject* object = ObjectOf(item);
    if (object == nullptr || playerResources == nullptr || sectionObjectsService == nullptr) {
        return;
    }
    playerResources->Money().SetValue(playerResources->Money().Value() - object->UnlockCost());
    object->UnlockAfterPurchase();
    // The money changed before the object was unlocked, so a refresh set off by the money
    // subscription would still have seen it as unbought. This one shows the bought state, after
    // which the row can move down and the bonus is read again.
    RefreshRows();
    SortRows();
    UpdateBonusText();
}

// Without a localization the term itself is shown.
std::string SectionUnlocksView::Term(const std::string& term) const {
    const Localization* localization = Localization::GetInstance();
    return localization != nullptr ? localization->Translate(term) : term;
}

} // namespace Larkspur::UI::Views
