// SoundEvent: the description of one sound of the game, authored as a data asset: which clip,
// through which mixer group, with what random spread of volume and pitch, whether it is placed in
// the world (and how it fades with distance), how many copies may be heard at once, how long it
// waits before it starts and between loops, how quickly it fades when stopped, and which further
// events it sets off. Play hands the event to the SoundEventController, which makes and manages
// one audio source per playing copy.
//
//     {"type": "SoundEvent", "audioClip": "data/audio/clips/sale-chime.json",
//      "mixer": "data/audio/effects.json", "pitch": [0.97, 1.03], "spatialSound": true}
//
// Events are shared, read-only configuration: nothing at run time changes them.
#pragma once

#include "engine/content/Asset.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class AudioClip;
class AudioMixerGroup;
class AudioSource;
class SceneObject;
namespace Content {
template <class T> class TypeDescription;
}
} // namespace Engine

namespace Orlo::Modules::SoundEvents {

class SoundEvent;

// A further event that each play request of its owner sets off.
struct AdditionalSoundEvent {
    std::shared_ptr<SoundEvent> sfx;
    bool overrideInitialDelay = false;
    float initialDelay = 0;

    static void Describe(Engine::Content::TypeDescription<AdditionalSoundEvent>& d);
};

class SoundEvent : public Engine::Asset, public std::enable_shared_from_this<SoundEvent> {
public:
    std::shared_ptr<Engine::AudioClip> audioClip;
    std::shared_ptr<Engine::AudioMixerGroup> mixer;
    float initialDelay = 0;       // real seconds between the play request and the start
    float delayBetweenLoops = 0;  // real seconds of silence between two passes of a looped copy
    float killFadeOutTime = 0.2f; // fade when stopped; 0 or less stops at once
    glm::vec2 pitch{1.0f, 1.0f};  // (min, max), both included
    glm::vec2 volume{1.0f, 1.0f};
    bool spatialSound = false;
    float falloffStartRange = 5; // heard at full volume up to here
    float falloffEndRange = 15;  // silent from here on
    float dopplerLevel = 1;
    bool playDuringPause = true;
    int maxInstances = 5;
    bool killWhenTrackedObjectIsDestroyed = false;
    std::vector<AdditionalSoundEvent> chainedSoundEvents;

    static void Describe(Engine::Content::TypeDescription<SoundEvent>& d);
    std::string_view TypeName() const override { return "SoundEvent"; }

    const std::shared_ptr<Engine::AudioClip>& AudioClip() const { return audioClip; }
    const std::shared_ptr<Engine::AudioMixerGroup>& AudioMixer() const { return mixer; }
    float InitialDelay() const { return initialDelay; }
    float DelayBetweenLoops() const { return delayBetweenLoops; }
    float KillFadeOutTime() const { return killFadeOutTime; }
    // Each call draws anew, uniformly between min and max (the World's random source).
    float RandomizedPitch() const;
    float RandomizedVolume() const;
    bool SpatialSound() const { return spatialSound; }
    float CustomFalloffStartRange() const { return falloffStartRange; }
    float CustomFalloffEndRange() const { return falloffEndRange; }
    float DopplerLevel() const { return dopplerLevel; }
    bool PlayDuringPause() const { return playDuringPause; }
    int MaxInstances() const { return maxInstances; }
    bool KillWhenTrackedObjectIsDestroyed() const { return killWhenTrackedObjectIsDestroyed; }
    const std::vector<AdditionalSoundEvent>& ChainedSoundEvents() const { return chainedSoundEvents; }
    // The clip's length in seconds, 0 without a clip.
    float Duration() const;
    // The event's name in object names and logs: "sale-chime (SoundEvent)".
    std::string ToString() const;

    // Plays the event once, following the object when one is given (the copy's id is not
    // returned; callers that need it call SoundEventController::PlaySound). Needs the event to be
    // owned by a std::shared_ptr, as content and tests make it.
    void Play(Engine::SceneObject* trackedObject);
    void Play() { Play(nullptr); }
};

// One playing copy of an event, as the controller tracks it.
struct SoundInstance {
    int Id = 0;
    Engine::Ref<Engine::AudioSource> AudioSource;
    // The object the copy follows; IsSet() tells whether it ever had one.
    Engine::Ref<Engine::SceneObject> TrackedTransform;
    float DesiredVolume = 1;
    std::shared_ptr<SoundEvent> Event;
    bool Loop = false;
};

} // namespace Orlo::Modules::SoundEvents
