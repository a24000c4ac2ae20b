// IAnimatorPoser: the hook through which a character's presentation poses its parts from the
// animator's state machine (procedural poses of body and hands). The animator calls it after each
// of its updates; headless, none is attached and the animator only keeps its states.
#pragma once

#include "engine/animation/AnimatorStateInfo.h"

#include <span>

namespace Engine {

class Animator;

class IAnimatorPoser {
public:
    virtual ~IAnimatorPoser() = default;
    // One entry per layer, in layer order; the span is valid during the call only.
    virtual void ApplyPose(const Animator& animator, std::span<const AnimatorLayerPose> layers) = 0;
};

} // namespace Engine
