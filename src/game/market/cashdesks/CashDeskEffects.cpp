/*
 * Plays the feedback for each payment at a cash desk: a floating money text, a sound and an effect
 * group. Start subscribes to the desk's sale event, and OnSale then runs the three in turn. Texts
 * circulate between two lists: texts holds each one built, for clean-up, and idle holds those
 * ready for reuse. A finished text puts itself back into idle through the callback it received
 * when it was built.
 */
#include "game/market/cashdesks/CashDeskEffects.h"

#include "engine/World.h"
#include "engine/content/ContentTemplate.h"
#include "engine/content/TypeDescription.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/economy/PlayerResources.h"
#include "game/market/cashdesks/CashDesk.h"
#include "game/sound/SoundEvent.h"
#include "game/ui/world/FloatingText.h"

#include <stdexcept>
#include <string>

namespace Larkspur::Market::CashDesks {

void CashDeskEffects::Describe(Engine::Content::TypeDescription<CashDeskEffects>& d) {
    d.Field("desk", &CashDeskEffects::desk).Required();
    d.Field("moneyEarnedFloatingTextPrefab", &CashDeskEffects::moneyEarnedFloatingTextPrefab);
    d.Field("moneyEarnedTextSpawnLocator", &CashDeskEffects::moneyEarnedTextSpawnLocator);
    d.Field("moneyEarnedSfx", &CashDeskEffects::moneyEarnedSfx);
    d.Field("sfxSpawnPoint", &CashDeskEffects::sfxSpawnPoint);
    d.Field("moneyEarnedEffect", &CashDeskEffects::moneyEarnedEffect);
}

void CashDeskEffects::Start() {
    playerResources = Economy::PlayerResources::GetInstance();
    if (CashDesk* cashDesk = desk.Get()) {
        subscription =
            cashDesk->ServiceFinished.Subscribe([this](CashDesk&, double amount) { OnSale(amount); });
    }
}

void CashDeskEffects::OnDestroy() {
    subscription.Dispose();
    // The texts are instantiated without a parent, so they would not go away with this component's
    // object. A reference that no longer resolves is skipped.
    for (const auto& text : texts) {
        if (UI::World::FloatingText* floating = text.Get()) {
            GetWorld().Destroy(floating->GetSceneObject());
        }
    }
    texts.clear();
    idle.clear();
}

void CashDeskEffects::OnSale(double amount) {
    // Without a prefab or the player's resources only the text is dropped; the sound and the
    // effect still play.
    if (moneyEarnedFloatingTextPrefab && playerResources != nullptr) {
        if (UI::World::FloatingText* text = TakeFloatingText()) {
            last = text;
            // An invalid authored money format is logged here, so it cannot stop the sound and
            // effect below or escape into the desk's event.
            try {
                text->SetText(playerResources->FormatMoney(amount));
            } catch (const std::invalid_argument& error) {
                Engine::LogError(std::string("The money display format is not valid: ") + error.what(), this);
            }
        }
    }
    if (moneyEarnedSfx) {
        moneyEarnedSfx->Play(sfxSpawnPoint.Get());
    }
    moneyEarnedEffect.Invoke(GetWorld());
}

UI::World::FloatingText* CashDeskEffects::TakeFloatingText() {
    const Engine::SceneObject* locator = moneyEarnedTextSpawnLocator.Get();
    const glm::vec3 position = (locator ? locator : &GetSceneObject())->GetTransform().Position();
    // The entry is popped before it is checked, so references to destroyed texts are discarded on
    // the way to a usable one.
    while (!idle.empty()) {
        UI::World::FloatingText* text = idle.back().Get();
        idle.pop_back();
        if (text != nullptr) {
            text->GetSceneObject().GetTransform().SetPosition(position);
            text->GetSceneObject().SetActive(true);
            text->Replay();
            return text;
        }
    }
    // Dereferencing the prefab relies on the check in OnSale. If two sales overlap, the second
    // finds idle empty and builds another text; a third sale after both have finished reuses one.
    Engine::SceneObject& object =
        GetWorld().Instantiate(*moneyEarnedFloatingTextPrefab, nullptr, position, glm::quat(1, 0, 0, 0));
    auto* text = object.GetComponent<UI::World::FloatingText>();
    if (text == nullptr) {
        Engine::LogError("The floating text template has no FloatingText.", this);
        GetWorld().Destroy(object);
        return nullptr;
    }
    // The callback holds a Ref instead of a raw this, because a text may finish after this
    // component is gone. It is set once per text, and reuse relies on it staying in place.
    Engine::Ref<CashDeskEffects> self(this);
    text->SetPooled([self](UI::World::FloatingText& done) {
        if (CashDeskEffects* effects = self.Get()) {
            effects->idle.emplace_back(&done);
        }
    });
    texts.emplace_back(text);
    return text;
}

} // namespace Larkspur::Market::CashDesks
