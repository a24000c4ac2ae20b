/*
 * Writes the player's level into a label from a subscription, which is the label's only writer
 * here; without a PlayerLevel the label stays as it was.
 */
#include "game/ui/presenters/CurrentLevelPresenter.h"

#include "engine/content/TypeDescription.h"
#include "engine/ui/Text.h"
#include "game/economy/PlayerLevel.h"

#include <charconv>

namespace Larkspur::UI::Presenters {

void CurrentLevelPresenter::Describe(Engine::Content::TypeDescription<CurrentLevelPresenter>& d) {
    d.Field("levelText", &CurrentLevelPresenter::levelText).Required();
}

void CurrentLevelPresenter::Start() {
    Economy::PlayerLevel* playerLevel = Economy::PlayerLevel::GetInstance();
    if (!playerLevel) {
        return;
    }
    levelSubscription = playerLevel->Level().Subscribe([this](const int& level) {
        if (Engine::UI::Text* text = levelText.Get()) {
            char digits[16];
            // to_chars adds no terminator, so the length comes from the returned pointer: 42 gives
            // two characters. A 32-bit int needs at most 11 of the 16.
            const auto written = std::to_chars(digits, digits + sizeof digits, level);
            text->SetText(std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
        }
    });
}

void CurrentLevelPresenter::OnDestroy() {
    levelSubscription.Dispose();
}

} // namespace Larkspur::UI::Presenters
