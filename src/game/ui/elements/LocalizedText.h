// LocalizedText: keeps a text label showing the current language's text of a term. The label is
// the one on the same object unless `text` names another. The text is written on the first frame
// and again whenever the language changes; a term the table lacks shows as itself (and the table
// warns once). The label's authored text is what shows before the first frame and in the editor.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"

#include <string>

namespace Engine::UI {
class Text;
}

namespace Larkspur::UI::Elements {

class LocalizedText : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<LocalizedText>& d);

    std::string term;
    Engine::Ref<Engine::UI::Text> text;

    // Writes the term's text into the label now.
    void Refresh();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Subscription languageObserver;
};

} // namespace Larkspur::UI::Elements
