/*
 * Looks the record up by id afresh in each call, so a handle whose tween is gone finds nothing and
 * falls through to a no-op or a default result. Setters write straight into the record and return
 * the handle for chaining. Kill, Complete, Rewind, Restart, Pause and Play go through FindRoot
 * instead of Find, which turns away tweens driven by a sequence.
 */
#include "engine/tween/Tween.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenSystem.h"

namespace Engine {

using Detail::kNoRecord;
using Detail::TweenRecord;

bool TweenFinished::operator()() const {
    const TweenRecord* record = system ? system->Find(id) : nullptr;
    // A missing record counts as finished, so a routine waiting on an empty or killed handle
    // resumes instead of hanging. The complete flag covers tweens kept alive by
    // SetAutoKill(false).
    return !record || record->complete;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenRecord* record = system_ ? system_->Find(id_) : nullptr) {
        record->ease = ease;
        // Clears an earlier curve so that it does not outlive the switch to a named ease.
        record->customEase = nullptr;
    }
    return *this;
}

Tween& Tween::SetEase(std::function<float(float)> curve) {
    if (TweenRecord* record = system_ ? system_->Find(id_) : nullptr) {
        record->customEase = std::move(curve);
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenRecord* record = system_ ? system_->Find(id_) : nullptr) {
        // The sequence took this tween's length from its loops when it was added, so changing them
        // now would no longer match the timeline.
        if (record->parent != kNoRecord) {
            system_->Warn("SetLoops of a tween inside a sequence: set loops before adding it");
            return *this;
        }
        // 0 plays once and any negative count means endless: -5 is stored as -1.
        record->loops = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
        record->loopType = type;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenRecord* record = system_ ? system_->Find(id_) : nullptr) {
        if (record->parent != kNoRecord || record->started) {
            system_->Warn("SetDelay after the tween has started or joined a sequence is ignored");
            return *this;
        }
        // Negative delays, and NaN, become 0.
        record->delay = seconds > 0.0f ? seconds : 0.0;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (TweenRecord* record = system_ ? system_->Find(id_) : nullptr) {
        record->unscaled = unscaledTime;
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (TweenRecord* record = system_ ? system_->Find(id_) : nullptr) {
        // Only started is tested, so a tween in a sequence still accepts this until the timeline
        // first reaches it.
        if (record->started) {
            system_->Warn("SetRelative after the tween has started is ignored");
            return *this;
        }
        record->relative = relative;
    }
    return *this;
}

Tween& Tween::SetTarget(const Object& target) {
    if (TweenRecord* record = system_ ? system_->Find(id_) : nullptr) {
        // The guard is left alone, so the tween still dies with the object it writes to.
        record->target = Ref<const Object>(&target);
    }
    return *this;
}

Tween& Tween::SetTarget(const Transform& target) {
    return SetTarget(target.GetSceneObject());
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (TweenRecord* record = system_ ? system_->Find(id_) : nullptr) {
        record->autoKill = autoKill;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenRecord* record = system_ ? system_->Find(id_) : nullptr) {
        record->onComplete = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback) {
    if (TweenRecord* record = system_ ? system_->Find(id_) : nullptr) {
        record->onStepComplete = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (TweenRecord* record = system_ ? system_->Find(id_) : nullptr) {
        record->onKill = std::move(callback);
    }
    return *this;
}

bool Tween::IsActive() const {
    return system_ && system_->Find(id_);
}

bool Tween::IsPlaying() const {
    return system_ && system_->IsPlaying(id_);
}

// False once the tween has been killed, whereas TweenFinished reports true then.
bool Tween::IsComplete() const {
    const TweenRecord* record = system_ ? system_->Find(id_) : nullptr;
    return record && record->complete;
}

void Tween::Kill(bool complete) {
    // The id is checked first because KillTween gets a bare index, without the generation that
    // tells a recycled record from this one.
    if (system_ && system_->FindRoot(id_, "Kill")) {
        system_->KillTween(TweenSystem::IndexOf(id_), complete);
    }
}

void Tween::Complete() {
    if (system_ && system_->FindRoot(id_, "Complete")) {
        system_->CompleteTween(TweenSystem::IndexOf(id_));
    }
}

void Tween::Rewind() {
    if (system_ && system_->FindRoot(id_, "Rewind")) {
        system_->RewindTween(TweenSystem::IndexOf(id_));
    }
}

void Tween::Restart() {
    if (TweenRecord* record = system_ ? system_->FindRoot(id_, "Restart") : nullptr) {
        if (record->busy) {
            system_->Warn("Restart of a tween from its own callback is ignored");
            return;
        }
        // Rewinding leaves the tween paused, so playing is set afterwards, on a fresh lookup in
        // case the record is gone by then.
        system_->RewindTween(TweenSystem::IndexOf(id_));
        if (TweenRecord* rewound = system_->Find(id_)) {
            rewound->playing = true;
        }
    }
}

void Tween::Pause() {
    if (TweenRecord* record = system_ ? system_->FindRoot(id_, "Pause") : nullptr) {
        record->playing = false;
    }
}

void Tween::Play() {
    if (TweenRecord* record = system_ ? system_->FindRoot(id_, "Play") : nullptr) {
        record->playing = true;
    }
}

float Tween::Duration(bool includeLoops) const {
    const TweenRecord* record = system_ ? system_->Find(id_) : nullptr;
    if (!record) {
        return 0.0f;
    }
    // A 0.5 s tween with 3 loops gives 1.5, or 0.5 without loops.
    return static_cast<float>(includeLoops ? TweenSystem::FullDuration(*record) : record->duration);
}

float Tween::Elapsed(bool includeLoops) const {
    const TweenRecord* record = system_ ? system_->Find(id_) : nullptr;
    if (!record) {
        return 0.0f;
    }
    // With 0.5 s loops, 1.2 s of play gives 1.2 or, within the third loop, 0.2.
    return static_cast<float>(includeLoops ? record->elapsed : record->position);
}

int Tween::CompletedLoops() const {
    const TweenRecord* record = system_ ? system_->Find(id_) : nullptr;
    if (!record) {
        return 0;
    }
    // The loop field is a zero-based index, so during the third loop it is 2, the number already
    // finished. A completed tween reports its full loop count instead.
    return record->complete ? record->loops : record->loop;
}

} // namespace Engine
