/*
 * Implements the authored sound event: binding its fields to content keys, drawing its random
 * values, naming it for logs and starting it. Play passes the event itself to
 * SoundEventController, which reads the settings back through the accessors while it builds and
 * manages the copy. The event keeps no playing state, so one instance can serve many copies at
 * once.
 */
#include "game/sound/SoundEvent.h"

#include "engine/World.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/content/TypeDescription.h"
#include "engine/core/Log.h"
#include "game/sound/SoundEventController.h"

#include <filesystem>

namespace Orlo::Modules::SoundEvents {
namespace {

// Returns the minimum without touching the random source when the range is a single value, so (1,
// 1) gives exactly 1 and uses up no random number. Without a current World it also falls back to
// the minimum.
float Draw(const glm::vec2& range) {
    Engine::World* world = Engine::World::Current();
    if (!world || range.x == range.y) {
        return range.x;
    }
    return world->GetRandom().Range(range.x, range.y);
}

} // namespace

void AdditionalSoundEvent::Describe(Engine::Content::TypeDescription<AdditionalSoundEvent>& d) {
    d.Field("sfx", &AdditionalSoundEvent::sfx);
    // The initialDelay beside this flag counts only when the flag is set; otherwise the chained
    // event's own delay applies.
    d.Field("overrideInitialDelay", &AdditionalSoundEvent::overrideInitialDelay);
    d.Field("initialDelay", &AdditionalSoundEvent::initialDelay);
}

void SoundEvent::Describe(Engine::Content::TypeDescription<SoundEvent>& d) {
    d.Field("audioClip", &SoundEvent::audioClip);
    d.Field("mixer", &SoundEvent::mixer);
    d.Field("initialDelay", &SoundEvent::initialDelay);
    d.Field("delayBetweenLoops", &SoundEvent::delayBetweenLoops);
    d.Field("killFadeOutTime", &SoundEvent::killFadeOutTime);
    d.Field("pitch", &SoundEvent::pitch);
    d.Field("volume", &SoundEvent::volume);
    d.Field("spatialSound", &SoundEvent::spatialSound);
    d.Field("falloffStartRange", &SoundEvent::falloffStartRange);
    d.Field("falloffEndRange", &SoundEvent::falloffEndRange);
    d.Field("dopplerLevel", &SoundEvent::dopplerLevel);
    d.Field("playDuringPause", &SoundEvent::playDuringPause);
    d.Field("maxInstances", &SoundEvent::maxInstances);
    d.Field("killWhenTrackedObjectIsDestroyed", &SoundEvent::killWhenTrackedObjectIsDestroyed);
    d.Field("chainedSoundEvents", &SoundEvent::chainedSoundEvents);
}

float SoundEvent::RandomizedPitch() const {
    return Draw(pitch);
}

float SoundEvent::RandomizedVolume() const {
    return Draw(volume);
}

float SoundEvent::Duration() const {
    return audioClip ? audioClip->Length() : 0.0f;
}

std::string SoundEvent::ToString() const {
    const std::string& path = AssetPath();
    std::string name = path.empty() ? std::string("SoundEvent") : std::filesystem::path(path).stem().string();
    // An asset inside a larger file has a path like "data/ui.json#click". Taking the stem of the
    // whole path would drop "#click" along with the extension, so the file part is stemmed alone
    // and the fragment put back: "ui#click (SoundEvent)".
    if (const auto hash = path.find('#'); hash != std::string::npos) {
        name = std::filesystem::path(path.substr(0, hash)).stem().string() + path.substr(hash);
    }
    return name + " (SoundEvent)";
}

void SoundEvent::Play(Engine::SceneObject* trackedObject) {
    // The controller shares ownership of the event for as long as it tracks a copy, so a shared
    // pointer must be obtainable here.
    std::shared_ptr<SoundEvent> self = weak_from_this().lock();
    if (!self) {
        Engine::LogError("A sound event made outside a std::shared_ptr cannot be played: " + ToString());
        return;
    }
    SoundEventController::PlaySound(self, trackedObject, false);
}

} // namespace Orlo::Modules::SoundEvents
