// AnimatorController: the authored state machine an Animator runs: its float parameters, and its
// layers, each with named states and a default state. A state has a length in seconds, loops or
// holds its end, and plays at its speed times an optional float parameter (e.g. "InteractionSpeed").
//
// Authored as a data asset:
//
//   {"type": "AnimatorController", "id": "customer",
//    "parameters": [{"name": "Velocity"}],
//    "layers": [{"name": "Body", "defaultState": "Walk",
//                "states": [{"name": "Walk", "length": 0.6, "speedMultiplierParameter": "Velocity"}]}]}
//
// Read-only once handed to an animator: animators build their run-time tables from it when it is
// first used, and do not notice later edits. Mistakes are content errors logged by the animator
// that builds it (duplicate names, an unknown default state or speed parameter, a length that is
// not positive); it then goes on with safe choices (the first state, no multiplier).
#pragma once

#include "engine/content/Asset.h"
#include "engine/content/TypeDescriptionFwd.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class AnimatorController : public Asset {
public:
    struct Parameter {
        std::string name;
        float defaultValue = 0.0f;

        static void Describe(Content::TypeDescription<Parameter>& d);
    };

    struct State {
        std::string name;
        float length = 1.0f; // seconds at speed 1
        bool loop = true;
        float speed = 1.0f;
        // Name of a float parameter that multiplies the speed; empty for none.
        std::string speedMultiplierParameter;

        static void Describe(Content::TypeDescription<State>& d);
    };

    struct Layer {
        std::string name;
        float defaultWeight = 1.0f;
        std::vector<State> states;
        // Empty for the first state.
        std::string defaultState;

        static void Describe(Content::TypeDescription<Layer>& d);
    };

    std::vector<Parameter> parameters;
    std::vector<Layer> layers;

    static void Describe(Content::TypeDescription<AnimatorController>& d);

    std::string_view TypeName() const override { return "AnimatorController"; }
};

} // namespace Engine
