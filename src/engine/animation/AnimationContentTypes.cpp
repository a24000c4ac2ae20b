/*
 * Ties the authored members of the animation types to the keys content uses for them, and
 * registers the types by name. Layer holds its State list and AnimatorController its Parameter and
 * Layer lists, so a controller's description leads on to those of the nested structs. The strings
 * are part of the content format: renaming one leaves the code compiling but no longer matching
 * existing assets.
 */
#include "engine/animation/AnimationContentTypes.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/content/TypeDescription.h"
#include "engine/content/TypeRegistry.h"

namespace Engine {

void AnimatorController::Parameter::Describe(Content::TypeDescription<Parameter>& d) {
    d.Field("name", &Parameter::name);
    d.Field("defaultValue", &Parameter::defaultValue);
}

void AnimatorController::State::Describe(Content::TypeDescription<State>& d) {
    d.Field("name", &State::name);
    d.Field("length", &State::length);
    d.Field("loop", &State::loop);
    d.Field("speed", &State::speed);
    d.Field("speedMultiplierParameter", &State::speedMultiplierParameter);
}

void AnimatorController::Layer::Describe(Content::TypeDescription<Layer>& d) {
    d.Field("name", &Layer::name);
    d.Field("defaultWeight", &Layer::defaultWeight);
    d.Field("states", &Layer::states);
    d.Field("defaultState", &Layer::defaultState);
}

void AnimatorController::Describe(Content::TypeDescription<AnimatorController>& d) {
    d.Field("parameters", &AnimatorController::parameters);
    d.Field("layers", &AnimatorController::layers);
}

void Animator::Describe(Content::TypeDescription<Animator>& d) {
    // Speed, layer weights and the poser are run-time state changed through the Animator's
    // methods, so only the controller is described.
    d.Field("controller", &Animator::controller);
}

void RegisterAnimationContentTypes(Content::TypeRegistry& registry) {
    registry.AddStruct<AnimatorController::Parameter>("AnimatorParameter");
    registry.AddStruct<AnimatorController::State>("AnimatorState");
    registry.AddStruct<AnimatorController::Layer>("AnimatorLayer");
    registry.AddAsset<AnimatorController>("AnimatorController");
    registry.AddComponent<Animator>("Animator");
}

} // namespace Engine
