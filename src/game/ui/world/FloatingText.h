// FloatingText: a label on a world canvas that rises by floatDisplacement over floatDuration while,
// from fadeOutDelay on, its canvas group fades out over fadeOutDuration. When the whole sequence has
// run, the text is done: a text from a pool goes back to it (its object is deactivated), any other
// destroys its object. With the defaults it rises 2 units in 1 second, fading from 0.5 s.
//
// The sequence starts when the component is created; a pooled text starts it again with Replay.
// The text turns to face the main camera each time it starts.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <string_view>

namespace Engine::UI {
class CanvasGroup;
class Text;
} // namespace Engine::UI

namespace Larkspur::UI::World {

class FloatingText : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<FloatingText>& d);

    Engine::Ref<Engine::UI::Text> text;
    Engine::Ref<Engine::UI::CanvasGroup> canvasGroup;
    glm::vec3 floatDisplacement{0, 2, 0};
    float floatDuration = 1;
    float fadeOutDelay = 0.5f;
    float fadeOutDuration = 0.5f;

    const std::string& Text() const;
    void SetText(std::string_view value);

    // Makes the text a pooled one: when done it deactivates its object instead of destroying it and
    // calls onDone.
    void SetPooled(std::function<void(FloatingText&)> onDone);
    // Puts the text back to full opacity at its current place and plays the sequence again.
    void Replay();
    bool Running() const { return running; }

protected:
    void Awake() override;

private:
    void Play();
    void Finish();

    std::function<void(FloatingText&)> pooledDone;
    bool running = false;
};

} // namespace Larkspur::UI::World
