// GameEventSounds: the sounds of the game's moments that no scene object owns: a level-up, the
// unlock of a market section or a cash desk, a booster's activation and a granted reward. From its
// first frame on it listens to PlayerLevel, to every market section and cash desk of the scene, to
// the booster service and to the reward action service, and plays the authored event (heard the
// same everywhere) once for each moment. What was already so when it started (the level and the
// unlocks read from the save) plays nothing. Each event may be left empty.
#pragma once

#include "engine/core/ReactiveProperty.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace Engine::Content {
template <class T> class TypeDescription;
}

namespace Orlo::Modules::SoundEvents {
class SoundEvent;
}

namespace Larkspur::Sound {

class GameEventSounds : public Engine::Component {
public:
    std::shared_ptr<Orlo::Modules::SoundEvents::SoundEvent> levelUpSfx;
    std::shared_ptr<Orlo::Modules::SoundEvents::SoundEvent> unlockSfx;
    std::shared_ptr<Orlo::Modules::SoundEvents::SoundEvent> boosterActivatedSfx;
    std::shared_ptr<Orlo::Modules::SoundEvents::SoundEvent> rewardGrantedSfx;

    static void Describe(Engine::Content::TypeDescription<GameEventSounds>& d);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ListenForUnlock(const Engine::IReadOnlyReactiveProperty<bool>& unlocked);
    static void Play(const std::shared_ptr<Orlo::Modules::SoundEvents::SoundEvent>& sfx);

    std::vector<Engine::Subscription> subscriptions;
};

} // namespace Larkspur::Sound
