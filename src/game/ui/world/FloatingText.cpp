/*
 * Runs one tween sequence per play, which moves the label, fades its canvas group and then ends in
 * Finish. Play is the shared path: Awake enters it directly, Replay after restoring the opacity.
 * Finish then chooses between the pool callback and destruction, depending on whether SetPooled
 * has stored a callback.
 */
#include "game/ui/world/FloatingText.h"

#include "engine/World.h"
#include "engine/content/TypeDescription.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/ValueTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace Larkspur::UI::World {

void FloatingText::Describe(Engine::Content::TypeDescription<FloatingText>& d) {
    d.Field("text", &FloatingText::text).Required();
    d.Field("canvasGroup", &FloatingText::canvasGroup).Required();
    d.Field("floatDisplacement", &FloatingText::floatDisplacement);
    d.Field("floatDuration", &FloatingText::floatDuration);
    d.Field("fadeOutDelay", &FloatingText::fadeOutDelay);
    d.Field("fadeOutDuration", &FloatingText::fadeOutDuration);
}

// Returns a reference, so the fallback for an unset label is a static string that outlives the
// call.
const std::string& FloatingText::Text() const {
    static const std::string empty;
    const Engine::UI::Text* label = text.Get();
    return label ? label->GetText() : empty;
}

void FloatingText::SetText(std::string_view value) {
    if (Engine::UI::Text* label = text.Get()) {
        label->SetText(value);
    }
}

// The callback is looked at only when a sequence ends, so it can still be set while the first one,
// started by Awake, is running. An empty function brings back destruction at the end.
void FloatingText::SetPooled(std::function<void(FloatingText&)> onDone) {
    pooledDone = std::move(onDone);
}

void FloatingText::Awake() {
    Play();
}

// Only the opacity is restored. The last run left the object displaced, so the caller must place
// it first, or the new rise starts from where the old one ended.
void FloatingText::Replay() {
    if (Engine::UI::CanvasGroup* group = canvasGroup.Get()) {
        group->SetAlpha(1);
    }
    Play();
}

void FloatingText::Play() {
    Engine::Transform& transform = GetSceneObject().GetTransform();
    if (const Engine::Camera* camera = Engine::Camera::Main(GetWorld())) {
        transform.SetRotation(camera->GetSceneObject().GetTransform().Rotation());
    }
    // Both tweens are inserted at absolute times and overlap, so the later end decides when Finish
    // runs. With a delay of 0.8 s, a fade of 0.5 s and a rise of 1 s, that is at 1.3 s.
    Engine::Sequence sequence = Engine::Sequence::Create(GetWorld());
    sequence.Insert(0, Engine::DoBlendableMoveBy(transform, floatDisplacement, floatDuration));
    if (Engine::UI::CanvasGroup* group = canvasGroup.Get()) {
        Engine::Ref<Engine::UI::CanvasGroup> groupRef(group);
        sequence.Insert(fadeOutDelay, Engine::DoFade(
                                          [groupRef] {
                                              const Engine::UI::CanvasGroup* g = groupRef.Get();
                                              return g ? g->Alpha() : 0.0f;
                                          },
                                          [groupRef](float alpha) {
                                              if (Engine::UI::CanvasGroup* g = groupRef.Get()) {
                                                  g->SetAlpha(alpha);
                                              }
                                          },
                                          0, fadeOutDuration));
    }
    Engine::Ref<FloatingText> self(this);
    sequence.SetTarget(transform).OnComplete([self] {
        if (FloatingText* floating = self.Get()) {
            floating->Finish();
        }
    });
    running = true;
    sequence.Play();
}

// The running flag and the deactivation come before the callback, and nothing touches the object
// after it, so onDone may reactivate and replay the text at once.
void FloatingText::Finish() {
    running = false;
    if (pooledDone) {
        GetSceneObject().SetActive(false);
        pooledDone(*this);
        return;
    }
    GetWorld().Destroy(GetSceneObject());
}

} // namespace Larkspur::UI::World
