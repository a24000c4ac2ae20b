/*
 * Turns play requests into audio sources and looks after each one until it ends. The static entry
 * points reach the World's controller, and MakeCopy records a SoundInstance in playingSounds, the
 * list the other steps work from. StartCopy then hands the copy to a routine: LoopRoutine replays
 * it, EndAfter removes it when its time is up. Update moves the copies and shares out their
 * volumes. Because entries can leave the list at any wait, routines carry ids or their own
 * references across frames, never pointers into the list.
 */
#include "game/sound/SoundEventController.h"

#include "engine/World.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

#include <cmath>

namespace Orlo::Modules::SoundEvents {
namespace {

// The controller of a World and whether it was destroyed, kept by the World (not in statics).
class ControllerState : public Engine::IWorldSystem {
public:
    explicit ControllerState(Engine::World&) {}
    Engine::SystemPhase Phase() const override { return Engine::SystemPhase::Render; }
    void Step(Engine::World&) override {}

    Engine::Ref<SoundEventController> instance;
    bool destroyed = false;
};

// A copy whose source is gone counts as standing at the origin, so sorting never dereferences
// null.
glm::vec3 SourcePosition(const SoundInstance& copy) {
    const Engine::AudioSource* source = copy.AudioSource.Get();
    return source ? source->GetTransform().Position() : glm::vec3(0.0f);
}

// Checks the destroyed mark as well as null, since an object can be marked destroyed while the
// reference still resolves.
bool TrackedExists(const SoundInstance& copy) {
    const Engine::SceneObject* tracked = copy.TrackedTransform.Get();
    return tracked && !tracked->IsDestroyed();
}

} // namespace

// Negative means x is nearer. Squared distances 4 and 9 give -5000; 4 and 4.0004 give 0.4, which
// the cast truncates to 0, so they count as equal.
int CompareSoundInstanceByDistance::Compare(const SoundInstance& x, const SoundInstance& y) const {
    const glm::vec3 dx = SourcePosition(x) - referencePos;
    const glm::vec3 dy = SourcePosition(y) - referencePos;
    return static_cast<int>(1000.0f * (glm::dot(dx, dx) - glm::dot(dy, dy)));
}

SoundEventController* SoundEventController::Instance() {
    Engine::World* world = Engine::World::Current();
    // Refusing during teardown keeps a late play or stop request from creating a new controller
    // object in a World that is going away.
    if (!world || !world->IsPlaying() || world->TearingDown()) {
        return nullptr;
    }
    auto& state = world->GetSystem<ControllerState>();
    if (state.destroyed) {
        return nullptr;
    }
    if (SoundEventController* existing = state.instance.Get()) {
        return existing;
    }
    Engine::SceneObject& object = world->CreateObject(ObjectName);
    // MakeCopy creates its objects under this one, so a sound need not end with the scene that
    // asked for it.
    object.SetKeepAcrossSceneChanges(true);
    SoundEventController& controller = object.AddComponent<SoundEventController>();
    state.instance = &controller;
    return &controller;
}

void SoundEventController::Awake() {
    audio = &GetWorld().GetSystem<Engine::AudioSystem>();
    distanceComparer = CompareSoundInstanceByDistance{};
}

void SoundEventController::OnDestroy() {
    auto& state = GetWorld().GetSystem<ControllerState>();
    // Only the registered controller, or one whose reference already reads empty, closes sound for
    // the World; destroying some other instance leaves the registered one working.
    if (state.instance.Get() == this || !state.instance.Get()) {
        state.destroyed = true;
    }
}

int SoundEventController::PlaySound(const std::shared_ptr<SoundEvent>& soundEvent,
                                    Engine::SceneObject* trackedObject, bool loop) {
    if (!soundEvent) {
        return -1;
    }
    // The result is kept but not checked: chained events are still played when the main event has
    // no clip and the id is -1.
    const int id = PlaySound(soundEvent, trackedObject, loop, soundEvent->InitialDelay());
    for (const AdditionalSoundEvent& chained : soundEvent->ChainedSoundEvents()) {
        if (!chained.sfx) {
            continue;
        }
        const float delay = chained.overrideInitialDelay ? chained.initialDelay : chained.sfx->InitialDelay();
        // Uses the overload that ignores chained events, so chains go one level deep and two
        // events that name each other cannot recurse. Chained copies are not looped, and their ids
        // are dropped.
        PlaySound(chained.sfx, trackedObject, false, delay);
    }
    return id;
}

int SoundEventController::PlaySound(const std::shared_ptr<SoundEvent>& soundEvent,
                                    Engine::SceneObject* trackedObject, bool loop, float delay) {
    if (!soundEvent || !soundEvent->AudioClip()) {
        return -1;
    }
    SoundEventController* controller = Instance();
    return controller ? controller->MakeCopy(soundEvent, trackedObject, loop, delay) : -1;
}

bool SoundEventController::KillSound(int id) {
    SoundEventController* controller = Instance();
    return controller && controller->Kill(id);
}

void SoundEventController::SetPause(bool isPaused) {
    Engine::World* world = Engine::World::Current();
    if (!world) {
        return;
    }
    // Reads the stored reference instead of calling Instance(), so entering the pause menu does
    // not create a controller.
    if (SoundEventController* controller = world->GetSystem<ControllerState>().instance.Get()) {
        controller->Pause(isPaused);
    }
}

void SoundEventController::StartSound(int id, bool loop) {
    if (SoundEventController* controller = Instance()) {
        controller->StartCopy(id, loop);
    }
}

SoundInstance* SoundEventController::Find(int id) {
    for (SoundInstance& copy : playingSounds) {
        if (copy.Id == id) {
            return &copy;
        }
    }
    return nullptr;
}

const SoundInstance* SoundEventController::FindInstance(int id) const {
    for (const SoundInstance& copy : playingSounds) {
        if (copy.Id == id) {
            return &copy;
        }
    }
    return nullptr;
}

// Matches by pointer, so two event objects with equal settings have separate limits. The returned
// reference holds only until the next call, which may grow the vector and move its elements.
SoundEventController::EventInstances&
SoundEventController::ListFor(const std::shared_ptr<SoundEvent>& soundEvent) {
    for (EventInstances& list : eventToInstances) {
        if (list.event == soundEvent) {
            return list;
        }
    }
    eventToInstances.push_back({soundEvent, {}});
    return eventToInstances.back();
}

// Builds the child object and its source, tracks it, then starts it now or through DelayedStart. A
// delayed copy is in playingSounds from the moment of the request, so it counts towards
// maxInstances and can be killed while it waits.
int SoundEventController::MakeCopy(const std::shared_ptr<SoundEvent>& soundEvent,
                                   Engine::SceneObject* trackedObject, bool loop, float delay) {
    ListFor(soundEvent);
    Engine::SceneObject& object =
        GetWorld().CreateObject("Audio Clip Instance - " + soundEvent->ToString(), &GetSceneObject());
    auto& source = object.AddComponent<Engine::AudioSource>();
    source.clip = soundEvent->AudioClip();
    if (soundEvent->AudioMixer()) {
        source.outputAudioMixerGroup = soundEvent->AudioMixer();
    }
    // Drawn once per copy and stored below as DesiredVolume, so a copy muted by the limit comes
    // back at the same loudness.
    source.volume = soundEvent->RandomizedVolume();
    source.pitch = soundEvent->RandomizedPitch();
    if (soundEvent->SpatialSound()) {
        source.spatialBlend = 1;
        source.rolloffMode = Engine::AudioRolloffMode::Linear;
        source.minDistance = soundEvent->CustomFalloffStartRange();
        source.maxDistance = soundEvent->CustomFalloffEndRange();
        source.dopplerLevel = soundEvent->DopplerLevel();
    }
    if (trackedObject) {
        // Placed here because Update moves the copy only on its next run, and a copy without delay
        // starts sounding before that.
        object.GetTransform().SetPosition(trackedObject->GetTransform().Position());
    }
    // Raised before use, so the first id is 1 and -1 stays free to mean failure.
    currentId += 1;
    const int id = currentId;
    playingSounds.push_back({id, &source, trackedObject, source.volume, soundEvent, source.loop});
    if (delay <= 0) {
        StartCopy(id, loop);
    } else {
        StartRoutine(DelayedStart(id, loop, delay, !soundEvent->PlayDuringPause()));
    }
    return id;
}

// A copy killed during its delay is no longer found here, so its late start does nothing. A looped
// copy gets no EndAfter and plays until it is killed.
void SoundEventController::StartCopy(int id, bool loop) {
    SoundInstance* copy = Find(id);
    if (!copy || !copy->AudioSource) {
        return;
    }
    if (loop) {
        StartRoutine(LoopRoutine(id));
        return;
    }
    copy->AudioSource->Play();
    const SoundEvent& soundEvent = *copy->Event;
    // The end waits the event's delay again on top of the clip, whatever the pitch: a copy that
    // is cut short would be worse than one kept a moment after its clip is over.
    StartRoutine(
        EndAfter(id, soundEvent.InitialDelay() + soundEvent.Duration(), !soundEvent.PlayDuringPause()));
}

// Ends a copy early or at its natural end. A second call with the same id returns false, because
// the entry is already gone.
bool SoundEventController::Kill(int id) {
    auto it = std::find_if(playingSounds.begin(), playingSounds.end(),
                           [id](const SoundInstance& copy) { return copy.Id == id; });
    if (it == playingSounds.end() || !it->AudioSource) {
        return false;
    }
    // Copied out first, since erase invalidates the iterator. Erasing before the fade also keeps
    // Update from resetting the volume that FadeOut is lowering, and frees the copy's place under
    // the limit at once.
    const Engine::Ref<Engine::AudioSource> source = it->AudioSource;
    const float fadeTime = it->Event->KillFadeOutTime();
    playingSounds.erase(it);
    if (fadeTime > 0) {
        StartRoutine(FadeOut(source, fadeTime));
    } else {
        source->Stop();
        GetWorld().Destroy(source->GetSceneObject());
    }
    return true;
}

void SoundEventController::Pause(bool isPaused) {
    for (SoundInstance& copy : playingSounds) {
        if (copy.Event->PlayDuringPause() || !copy.AudioSource) {
            continue;
        }
        if (isPaused) {
            copy.AudioSource->Pause();
        } else {
            copy.AudioSource->UnPause();
        }
    }
    inPauseMenu = isPaused;
}

// Counts down by each frame's unscaled time; with 0.5 seconds and frames of 0.2 it goes 0.3, 0.1,
// -0.1 and ends after three frames. While the pause menu holds it, it keeps yielding frames
// without counting.
Engine::Routine SoundEventController::RealtimeWait(float seconds, bool standsStillInPause) {
    float remaining = seconds;
    while (remaining > 0) {
        if (!(standsStillInPause && inPauseMenu)) {
            remaining -= GetWorld().GetTime().UnscaledDeltaTime();
        }
        co_await Engine::WaitForNextFrame{};
    }
}

Engine::Routine SoundEventController::DelayedStart(int id, bool loop, float delay, bool standsStillInPause) {
    co_await RealtimeWait(delay, standsStillInPause);
    StartCopy(id, loop);
}

Engine::Routine SoundEventController::EndAfter(int id, float seconds, bool standsStillInPause) {
    co_await RealtimeWait(seconds, standsStillInPause);
    Kill(id);
}

Engine::Routine SoundEventController::LoopRoutine(int id) {
    const SoundInstance* found = Find(id);
    if (!found) {
        co_return;
    }
    // Source and event are held here because the list entry may be erased during a wait. The
    // source is looked up again on each pass, which is how the loop ends once a killed copy's
    // object is gone.
    const Engine::Ref<Engine::AudioSource> source = found->AudioSource;
    const std::shared_ptr<SoundEvent> soundEvent = found->Event;
    // A 3 second clip with delayBetweenLoops 1 starts again about every 4 seconds.
    const float wait = soundEvent->Duration() + soundEvent->DelayBetweenLoops();
    const bool standsStillInPause = !soundEvent->PlayDuringPause();
    while (true) {
        Engine::AudioSource* live = source.Get();
        if (!live || !live->IsActiveAndEnabled() || live->GetSceneObject().IsDestroyed()) {
            co_return;
        }
        live->Play();
        co_await RealtimeWait(wait, standsStillInPause);
    }
}

// Lowers the volume linearly from its current value, then destroys the object. From 0.8 with a
// fade of 0.2, a frame of 0.05 leaves 0.8 * 0.15 / 0.2 = 0.6. Kill calls it only with a positive
// fadeTime, which the division needs.
Engine::Routine SoundEventController::FadeOut(Engine::Ref<Engine::AudioSource> source, float fadeTime) {
    float t = fadeTime;
    const float startVolume = source ? source->volume : 0.0f;
    while (true) {
        Engine::AudioSource* live = source.Get();
        if (!live) {
            co_return;
        }
        if (t <= 0) {
            live->Stop();
            GetWorld().Destroy(live->GetSceneObject());
            co_return;
        }
        t -= GetWorld().GetTime().DeltaTime();
        live->volume = startVolume * std::max(0.0f, t) / fadeTime;
        co_await Engine::WaitForNextFrame{};
    }
}

// Rebuilds the per-event lists from playingSounds, then applies the limits to them. Without a main
// camera nothing is moved or limited in that frame.
void SoundEventController::Update() {
    Engine::SceneObject* camera = audio ? audio->MainCamera() : nullptr;
    if (!camera) {
        return;
    }
    for (EventInstances& list : eventToInstances) {
        list.instances.clear();
    }
    // Walking backwards puts the newest copy first in each list, an order the non-spatial branch
    // of ApplyLimit depends on.
    for (std::size_t i = playingSounds.size(); i-- > 0;) {
        SoundInstance& copy = playingSounds[i];
        if (TrackedExists(copy)) {
            if (Engine::AudioSource* source = copy.AudioSource.Get()) {
                source->GetTransform().SetPosition(copy.TrackedTransform->GetTransform().Position());
            }
            ListFor(copy.Event).instances.push_back(copy);
        } else if (copy.Event->KillWhenTrackedObjectIsDestroyed()) {
            // Removes this entry only; the entries before it keep their places.
            const int id = copy.Id;
            Kill(id);
        } else {
            ListFor(copy.Event).instances.push_back(copy);
        }
    }
    distanceComparer.referencePos = camera->GetTransform().Position();
    for (EventInstances& list : eventToInstances) {
        ApplyLimit(list);
    }
}

// Copies over the limit are muted, not stopped, so they can become audible again when another ends
// or the camera moves. The list holds copied entries, but each refers to the real source, so
// volume changes reach it.
void SoundEventController::ApplyLimit(EventInstances& list) {
    tempList.clear();
    tempList.insert(tempList.end(), list.instances.begin(), list.instances.end());
    const SoundEvent& soundEvent = *list.event;
    const int limit = soundEvent.MaxInstances();
    if (soundEvent.SpatialSound()) {
        // Insertion sort, stable and safe with a comparer whose "equal" is not transitive; the
        // copies of one event are few.
        for (std::size_t i = 1; i < tempList.size(); ++i) {
            for (std::size_t j = i; j > 0 && distanceComparer.Compare(tempList[j], tempList[j - 1]) < 0;
                 --j) {
                std::swap(tempList[j], tempList[j - 1]);
            }
        }
        // After sorting, the index is the rank by distance: with a limit of 5, ranks 0 to 4 are
        // heard.
        for (std::size_t j = 0; j < tempList.size(); ++j) {
            if (Engine::AudioSource* source = tempList[j].AudioSource.Get()) {
                source->volume = static_cast<int>(j) < limit ? tempList[j].DesiredVolume : 0.0f;
            }
        }
        return;
    }
    const auto count = static_cast<int>(tempList.size());
    for (int j = 0; j < count; ++j) {
        if (Engine::AudioSource* source = tempList[static_cast<std::size_t>(j)].AudioSource.Get()) {
            // The oldest copies are at the end of the list. With 7 copies and a limit of 5,
            // indices 0 and 1 give 7 and 6 and are muted, while 2 to 6 are heard.
            source->volume = count - j <= limit ? tempList[static_cast<std::size_t>(j)].DesiredVolume : 0.0f;
        }
    }
}

} // namespace Orlo::Modules::SoundEvents
