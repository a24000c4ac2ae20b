// AnimatorStateInfo: a snapshot of one playing state of an Animator layer, and AnimatorLayerPose:
// everything a layer shows after an update (its current state and, during a cross-fade, the next
// one, each with its blend weight). The pose hook and the queries both use them.
//
// Normalized time is the position in the state's cycle: a looping state wraps it into [0, 1), a
// non-looping one stops at 1 and holds its end. The name views the animator's controller and is
// valid while the animator keeps it; an empty name means "no state".
#pragma once

#include <string_view>

namespace Engine {

struct AnimatorStateInfo {
    std::string_view name;
    int nameHash = 0;
    float normalizedTime = 0.0f;
    float length = 0.0f; // seconds at speed 1
    bool loop = false;
    // Effective playback rate: animator speed x state speed x its multiplier parameter.
    float speed = 0.0f;

    bool IsValid() const { return !name.empty(); }
    bool IsName(std::string_view stateName) const { return IsValid() && stateName == name; }
};

struct AnimatorLayerPose {
    int layerIndex = 0;
    std::string_view layerName;
    float layerWeight = 0.0f;
    AnimatorStateInfo current;
    float currentWeight = 0.0f;
    // Outside a cross-fade next is invalid and its weight 0.
    AnimatorStateInfo next;
    float nextWeight = 0.0f;
    bool inTransition = false;
};

} // namespace Engine
