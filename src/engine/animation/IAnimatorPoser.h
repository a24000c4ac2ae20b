// IAnimatorPoser: the hook through which a character's presentation poses its parts from the
// animator's state machine (procedural poses of body and hands). The animator calls it after each
// of its updates in which WantsPose is true; otherwise (nothing shows the character, say) the
// animator only keeps its states. Poses are whole, so a poser that resumes needs nothing of the
// frames it skipped.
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
    // Whether this frame's pose is needed at all.
    virtual bool WantsPose() const { return true; }
};

} // namespace Engine
