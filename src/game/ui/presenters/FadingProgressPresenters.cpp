/*
 * Runs the fade and the turn toward the camera once for both indicators, polling the subclass's
 * GetProgress and IsVisible every frame. OnStart already asks IsVisible, so a subclass has to find
 * its source in Awake. Either source may be absent; the indicator then counts as not visible.
 */
#include "game/ui/presenters/FadingProgressPresenters.h"

#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/market/cashdesks/CashDesk.h"
#include "game/market/customers/Customer.h"
#include "game/market/customers/behaviors/CustomerInteractionBehavior.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace Larkspur::UI::Presenters {
namespace {

// Rotations this close (the cosine of half the angle between them: a sixth of a degree) count as the
// same facing.
constexpr float FacingTolerance = 1.0f - 1e-6f;

} // namespace

void FadingProgressPresenterBase::OnStart() {
    // The bar is drawn by its fill amount whatever type it was authored with.
    if (Engine::UI::Image* fill = fillImage.Get()) {
        fill->type = Engine::UI::ImageType::Filled;
    }
    // The first alpha is set outright, so work already running at the start shows without a fade.
    if (Engine::UI::CanvasGroup* group = canvasGroup.Get()) {
        group->SetAlpha(IsVisible() ? 1.0f : 0.0f);
    }
}

void FadingProgressPresenterBase::OnUpdate() {
    if (Engine::UI::Image* fill = fillImage.Get()) {
        fill->SetFillAmount(GetProgress());
    }
    Engine::UI::CanvasGroup* group = canvasGroup.Get();
    if (group == nullptr) {
        return;
    }
    const float target = IsVisible() ? 1.0f : 0.0f;
    // At fadeSpeed 2 a frame of 0.02 s moves alpha by 0.04, so a full fade takes half a second.
    // The min and max below stop it at the target: 0.98 goes to 1, not 1.02.
    const float step = fadeSpeed * GetWorld().GetTime().DeltaTime();
    const float alpha = group->Alpha();
    if (alpha < target) {
        group->SetAlpha(std::min(target, alpha + step));
    } else if (alpha > target) {
        group->SetAlpha(std::max(target, alpha - step));
    }
    // Tests the alpha just written, so the indicator turns from the first frame of its fade-in and
    // through its fade-out, and a fully faded one is left alone.
    if (group->Alpha() > 0) {
        if (const Engine::Camera* camera = Engine::Camera::Main(GetWorld())) {
            // Most frames nothing turned: the indicator already faces the camera.
            Engine::Transform& transform = GetSceneObject().GetTransform();
            const glm::quat facing = camera->GetSceneObject().GetTransform().Rotation();
            // A quaternion and its negation are the same rotation, so the sign of the dot product
            // is dropped; without abs, a dot of -1 would look like a large turn.
            if (std::abs(glm::dot(transform.Rotation(), facing)) < FacingTolerance) {
                transform.SetRotation(facing);
            }
        }
    }
}

void CashDeskProgressPresenter::Describe(Engine::Content::TypeDescription<CashDeskProgressPresenter>& d) {
    FadingProgressPresenterBase::Describe(d);
}

void CashDeskProgressPresenter::Awake() {
    cashDesk = GetSceneObject().GetComponentInParent<Market::CashDesks::CashDesk>(true);
}

float CashDeskProgressPresenter::GetProgress() const {
    const Market::CashDesks::CashDesk* desk = cashDesk.Get();
    return desk != nullptr && desk->IsServiceInProgress() ? desk->ServiceProgress() : 1.0f;
}

// Uses the same condition as GetProgress, so the bar jumps to full in the very frame the fade-out
// begins.
bool CashDeskProgressPresenter::IsVisible() const {
    const Market::CashDesks::CashDesk* desk = cashDesk.Get();
    return desk != nullptr && desk->IsServiceInProgress();
}

void LookingForProductProgressPresenter::Describe(
    Engine::Content::TypeDescription<LookingForProductProgressPresenter>& d) {
    FadingProgressPresenterBase::Describe(d);
    d.Field("customer", &LookingForProductProgressPresenter::customer).Required();
}

// The behavior is looked up once. With no customer set it stays null, which reads as zero progress
// and not visible.
void LookingForProductProgressPresenter::Awake() {
    if (Market::Customers::Customer* target = customer.Get()) {
        interactionBehavior =
            target->GetBehavior<Market::Customers::Behaviors::CustomerInteractionBehavior>();
    }
}

// Progress is read even when no interaction runs, so during the fade-out the bar shows whatever
// the behavior then reports.
float LookingForProductProgressPresenter::GetProgress() const {
    return interactionBehavior != nullptr ? interactionBehavior->InteractionProgress() : 0.0f;
}

bool LookingForProductProgressPresenter::IsVisible() const {
    return interactionBehavior != nullptr && interactionBehavior->Interacting();
}

} // namespace Larkspur::UI::Presenters
