// EatingInteraction: a seat. The customer (who paid first) jumps to the eating position, plays
// the eating animations while its progress is stepped for interactionTime seconds at speed scale 1
// (as BaseInteraction describes), then shows the empty plate, plays "Walk", jumps back to the
// point's own transform and only then finishes, so it leaves from where it arrived.
//
// A jump is one sequence of two tweens started together: a move to the target position with jump
// height 0 and one jump over 0.5 s, and a turn to the target rotation over 0.3 s; the routine goes
// on in the first frame after the sequence completed. The customer's navigation agent is stopped
// during the interaction, so the tweens move it freely.
//
// Without an eating position the customer eats where it stands (a warning names the point).
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "game/market/customers/interactions/BaseInteraction.h"

#include <string>

namespace Larkspur::Market::Customers::Interactions {

class EatingInteraction : public BaseInteraction {
public:
    static void Describe(Engine::Content::TypeDescription<EatingInteraction>& d);

    // Seconds of the move of a jump, and of its turn.
    static constexpr float JumpDuration = 0.5f;
    static constexpr float JumpTurnDuration = 0.3f;
    // The animation played after eating, before the jump back.
    static constexpr const char* WalkAnimationName = "Walk";

    // Authored.
    Engine::Ref<Engine::SceneObject> eatingPosition;
    float interactionTime = 2;
    // Body state while eating (none when blank) and hands state (none when empty).
    std::string animationName;
    std::string handsAnimationName;
    std::string emptyPlateItemName = "EmptyPlate";

protected:
    void OnInteractionStarted(ICustomerInteractionController& customerInteractionController) override;

private:
    Engine::Routine Eat();
    Engine::Routine Jump(Engine::Transform& target);
};

} // namespace Larkspur::Market::Customers::Interactions
