// SoundEventPlayer: plays an authored sound event from the scene: on its first frame when
// playOnStart is set (the market's music, looped), or through its Play action from a callback
// list (a button's click). A looped copy is stopped when the player is destroyed.
#pragma once

#include "engine/scene/Component.h"

#include <memory>

namespace Engine::Content {
template <class T> class TypeDescription;
}

namespace Orlo::Modules::SoundEvents {

class SoundEvent;

class SoundEventPlayer : public Engine::Component {
public:
    std::shared_ptr<SoundEvent> soundEvent;
    bool playOnStart = false;
    bool loop = false;
    // Follow this object rather than play where the player stands.
    bool followObject = true;

    static void Describe(Engine::Content::TypeDescription<SoundEventPlayer>& d);

    // Plays the event (looped when loop is set); returns the copy's id, -1 when it cannot play.
    int Play();
    int PlayingId() const { return playingId; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    int playingId = -1;
};

} // namespace Orlo::Modules::SoundEvents
