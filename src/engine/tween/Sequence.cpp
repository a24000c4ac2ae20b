/*
 * Builds a sequence by forwarding each call to the TweenSystem under the handle's id and returning
 * the same handle for chaining. A default-made handle has no system, so calls on it do nothing.
 * The setters inherited from Tween return Tween&, so they belong at the end of a chain.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/TweenSystem.h"

namespace Engine {

Sequence Sequence::Create(World& world) {
    return world.GetSystem<TweenSystem>().CreateSequence();
}

Sequence& Sequence::Append(Tween tween) {
    if (system_) {
        system_->AddTween(id_, tween, TweenSystem::Placement::Append, 0.0);
    }
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (system_) {
        system_->AddTween(id_, tween, TweenSystem::Placement::Join, 0.0);
    }
    return *this;
}

Sequence& Sequence::Insert(float atTime, Tween tween) {
    if (system_) {
        system_->AddTween(id_, tween, TweenSystem::Placement::Insert, atTime);
    }
    return *this;
}

Sequence& Sequence::Prepend(Tween tween) {
    if (system_) {
        system_->AddTween(id_, tween, TweenSystem::Placement::Prepend, 0.0);
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (system_) {
        system_->AddInterval(id_, seconds, false);
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (system_) {
        system_->AddInterval(id_, seconds, true);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (system_) {
        // A negative time stands for the current end of the timeline.
        system_->AddCallback(id_, std::move(callback), -1.0);
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback) {
    if (system_) {
        // Clamped to 0 so that a negative time is not taken for the append marker used by
        // AppendCallback.
        system_->AddCallback(id_, std::move(callback), atTime < 0.0f ? 0.0 : atTime);
    }
    return *this;
}

} // namespace Engine
