/*
 * Polls the booster service every frame instead of subscribing, so there is nothing to end on
 * destruction. Start fetches the service and hides the panel; Update then finds the booster,
 * settles the panel's visibility and writes the time.
 */
#include "game/ui/presenters/ActiveBoosterPresenter.h"

#include "engine/content/TypeDescription.h"
#include "engine/ui/Text.h"
#include "game/economy/boosters/BoosterService.h"
#include "game/economy/boosters/PopupBoostersService.h"
#include "game/ui/TimeSpanText.h"
#include "game/ui/presenters/animations/SlideHidingAnimation.h"

namespace Larkspur::UI::Presenters {

void ActiveBoosterPresenter::Describe(Engine::Content::TypeDescription<ActiveBoosterPresenter>& d) {
    d.Field("boosterData", &ActiveBoosterPresenter::boosterData).Required();
    d.Field("remainingTime", &ActiveBoosterPresenter::remainingTime).Required();
    d.Field("hideAnimation", &ActiveBoosterPresenter::hideAnimation).Required();
}

void ActiveBoosterPresenter::Start() {
    boosterService = Economy::Boosters::BoosterService::GetInstance();
    if (Animations::SlideHidingAnimation* panel = hideAnimation.Get()) {
        panel->Hide(true);
    }
}

void ActiveBoosterPresenter::Update() {
    Animations::SlideHidingAnimation* panel = hideAnimation.Get();
    if (boosterService == nullptr || panel == nullptr || !boosterData) {
        return;
    }
    // Looked up afresh every frame and never kept, so no pointer outlives a booster that leaves
    // the service's list. No match counts as inactive.
    const Economy::Boosters::Booster* booster = nullptr;
    for (const auto& candidate : boosterService->Boosters()) {
        if (candidate->Id == boosterData->Id()) {
            booster = candidate.get();
            break;
        }
    }
    const bool active = booster != nullptr && booster->Active();
    // Show and Hide are called only when IsVisible disagrees with the booster's state.
    if (panel->IsVisible() && !active) {
        panel->Hide(false);
    } else if (!panel->IsVisible() && active) {
        panel->Show(false);
    }
    // Once the booster stops, the label keeps its last text while the panel slides out.
    if (active) {
        if (Engine::UI::Text* label = remainingTime.Get()) {
            FormatMinutesSeconds(booster->RemainingTime, timeText);
            label->SetText(timeText);
        }
    }
}

} // namespace Larkspur::UI::Presenters
