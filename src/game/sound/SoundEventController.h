// SoundEventController: plays sound events. Each play request makes one scene object with one
// audio source under the controller's object, configured from the event, and tracks it as a
// SoundInstance with an id (counted from 1 for the controller's life). A copy starts at once or
// after a real-time delay, replays for looping, is destroyed when its clip is over, fades out
// (on scaled time) when stopped, moves along with the object it follows, and is silenced when more
// copies of its event play than the event allows: for spatial events the copies nearest the main
// camera are heard, for the others the oldest.
//
// One controller per World, on its own object "[Sound Controller]" that is kept across scene
// changes; it is made on first use. Every public operation is static and acts on the current
// World's controller. Once the controller has been destroyed, nothing plays any more in that World
// and every play request returns -1.
//
// Delays, loop waits and end waits count unscaled time, so they go on with the time scale at 0;
// fades count scaled time and stand still then. In the pause menu (SetPause), copies of events that
// do not play during pause are paused and their waits stand still.
#pragma once

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "game/sound/SoundEvent.h"

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace Engine {
class AudioSystem;
}

namespace Orlo::Modules::SoundEvents {

// Orders copies by squared distance from a point, in thousandths (closer than that: equal).
struct CompareSoundInstanceByDistance {
    glm::vec3 referencePos{0.0f};
    int Compare(const SoundInstance& x, const SoundInstance& y) const;
};

class SoundEventController : public Engine::Component {
public:
    static constexpr const char* ObjectName = "[Sound Controller]";

    // The current World's controller, made on first use; null once it was destroyed, and outside
    // a running World.
    static SoundEventController* Instance();

    // The play request: the main copy (looped when asked) and one copy of each chained event.
    // Returns the main copy's id, or -1 when it cannot play (no event, no clip, no controller).
    static int PlaySound(const std::shared_ptr<SoundEvent>& soundEvent, Engine::SceneObject* trackedObject,
                         bool loop);
    // One copy with the given delay, without chained events.
    static int PlaySound(const std::shared_ptr<SoundEvent>& soundEvent, Engine::SceneObject* trackedObject,
                         bool loop, float delay);
    // Stops a copy (with its event's fade); false when no copy has the id.
    static bool KillSound(int id);
    // Enters or leaves the pause menu; needs an existing controller.
    static void SetPause(bool isPaused);
    // Starts a made copy (after its delay).
    static void StartSound(int id, bool loop);

    // Every copy that exists, in order of creation.
    const std::vector<SoundInstance>& PlayingSounds() const { return playingSounds; }
    const SoundInstance* FindInstance(int id) const;
    bool InPauseMenu() const { return inPauseMenu; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct EventInstances {
        std::shared_ptr<SoundEvent> event;
        std::vector<SoundInstance> instances;
    };

    int MakeCopy(const std::shared_ptr<SoundEvent>& soundEvent, Engine::SceneObject* trackedObject, bool loop,
                 float delay);
    void StartCopy(int id, bool loop);
    bool Kill(int id);
    void Pause(bool isPaused);
    EventInstances& ListFor(const std::shared_ptr<SoundEvent>& soundEvent);
    SoundInstance* Find(int id);
    void ApplyLimit(EventInstances& list);

    Engine::Routine RealtimeWait(float seconds, bool standsStillInPause);
    Engine::Routine DelayedStart(int id, bool loop, float delay, bool standsStillInPause);
    Engine::Routine EndAfter(int id, float seconds, bool standsStillInPause);
    Engine::Routine LoopRoutine(int id);
    Engine::Routine FadeOut(Engine::Ref<Engine::AudioSource> source, float fadeTime);

    std::vector<SoundInstance> playingSounds;
    std::vector<EventInstances> eventToInstances;
    std::vector<SoundInstance> tempList;
    Engine::AudioSystem* audio = nullptr;
    bool inPauseMenu = false;
    int currentId = 0;
    CompareSoundInstanceByDistance distanceComparer;
};

} // namespace Orlo::Modules::SoundEvents
