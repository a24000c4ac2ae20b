/*
 * Starts a scale punch tagged with this component as its target, which is how the next Play finds
 * and ends it.
 */
#include "game/visuals/ScalePunch.h"

#include "engine/content/TypeDescription.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "game/applicationsetup/ReducedMotion.h"

namespace Larkspur::Visuals {

void ScalePunch::Describe(Engine::Content::TypeDescription<ScalePunch>& d) {
    d.Field("punch", &ScalePunch::punch);
    d.Field("duration", &ScalePunch::duration);
    d.Field("vibrato", &ScalePunch::vibrato);
    d.Field("elasticity", &ScalePunch::elasticity);
    d.Action("Play", &ScalePunch::Play);
}

void ScalePunch::Play() {
    // Done before the reduce-motion check, so a punch still running is completed to its resting
    // scale even when no new one follows.
    Engine::TweenSystem::Of(GetTransform()).Kill(*this, true);
    if (ApplicationSetup::ReducedMotion::IsOn()) {
        return;
    }
    Engine::DoPunchScale(GetTransform(), punch, duration, vibrato, elasticity).SetTarget(*this);
}

} // namespace Larkspur::Visuals
