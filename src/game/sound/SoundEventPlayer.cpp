/*
 * Lets a scene object play an authored event through SoundEventController, from Start or from its
 * Play action. Only a looped copy's id is remembered, because a one-shot ends by itself while a
 * loop must be stopped in OnDestroy.
 */
#include "game/sound/SoundEventPlayer.h"

#include "engine/World.h"
#include "engine/content/TypeDescription.h"
#include "game/sound/SoundEventController.h"

namespace Orlo::Modules::SoundEvents {

void SoundEventPlayer::Describe(Engine::Content::TypeDescription<SoundEventPlayer>& d) {
    d.Field("soundEvent", &SoundEventPlayer::soundEvent).Required();
    d.Field("playOnStart", &SoundEventPlayer::playOnStart);
    d.Field("loop", &SoundEventPlayer::loop);
    d.Field("followObject", &SoundEventPlayer::followObject);
    d.Action("Play", [](SoundEventPlayer& player) { player.Play(); });
}

int SoundEventPlayer::Play() {
    const int id =
        SoundEventController::PlaySound(soundEvent, followObject ? &GetSceneObject() : nullptr, loop);
    if (loop) {
        playingId = id;
    }
    return id;
}

void SoundEventPlayer::Start() {
    if (playOnStart) {
        Play();
    }
}

void SoundEventPlayer::OnDestroy() {
    // An id of -1 means no loop is running, or that it could not start. The fade runs on the
    // controller, so it continues after this player is gone.
    if (playingId >= 0 && !GetWorld().TearingDown()) {
        SoundEventController::KillSound(playingId);
    }
    playingId = -1;
}

} // namespace Orlo::Modules::SoundEvents
