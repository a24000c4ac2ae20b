/*
 * Mirrors the player's balance into a text label and animates it on income. Two separate signals
 * drive it: a change of Money rewrites the text, while MoneyEarned only starts the punch, so
 * spending updates the label without moving it.
 */
#include "game/ui/presenters/MoneyPresenter.h"

#include "engine/content/TypeDescription.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Text.h"
#include "game/applicationsetup/ReducedMotion.h"
#include "game/economy/PlayerResources.h"

namespace Larkspur::UI::Presenters {

void MoneyPresenter::Describe(Engine::Content::TypeDescription<MoneyPresenter>& d) {
    d.Field("moneyText", &MoneyPresenter::moneyText).Required();
}

void MoneyPresenter::Start() {
    playerResources = Economy::PlayerResources::GetInstance();
    if (!playerResources) {
        return;
    }
    observer = playerResources->Money().Subscribe([this](const double&) { Refresh(); });
    earnedHandler = playerResources->MoneyEarned.Subscribe([this](double) { Punch(); });
}

void MoneyPresenter::OnDestroy() {
    observer.Dispose();
    earnedHandler.Dispose();
}

// The presenter's own calls come from a subscription made once playerResources is set; an outside
// caller must likewise wait until Start has found it.
void MoneyPresenter::Refresh() {
    if (Engine::UI::Text* text = moneyText.Get()) {
        text->SetText(playerResources->FormattedMoney());
    }
}

void MoneyPresenter::Punch() {
    Engine::UI::Text* text = moneyText.Get();
    if (!text) {
        return;
    }
    // Finishing the old punch comes before the reduced-motion check, so one already running ends
    // at once even when no new one may start. It is found by the text, the same target set on the
    // tween below.
    GetWorld().GetSystem<Engine::TweenSystem>().Complete(*text);
    if (ApplicationSetup::ReducedMotion::IsOn()) {
        return;
    }
    Engine::DoPunchScale(text->GetTransform(), glm::vec3(PunchStrength), PunchDuration, 1, 1.0f)
        .SetTarget(*text);
}

} // namespace Larkspur::UI::Presenters
