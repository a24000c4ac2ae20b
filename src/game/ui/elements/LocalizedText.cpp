/*
 * Translates a term into a label once at start and again from a language subscription; that
 * callback captures `this`, so the subscription is ended on destruction.
 */
#include "game/ui/elements/LocalizedText.h"

#include "engine/content/TypeDescription.h"
#include "engine/ui/Text.h"
#include "game/foundation/Localization.h"

namespace Larkspur::UI::Elements {

void LocalizedText::Describe(Engine::Content::TypeDescription<LocalizedText>& d) {
    d.Field("term", &LocalizedText::term).Required();
    d.Field("text", &LocalizedText::text);
}

void LocalizedText::Refresh() {
    Engine::UI::Text* label = text.Get();
    if (label == nullptr) {
        label = GetComponent<Engine::UI::Text>();
    }
    // With no label found or an empty term, nothing is written and the label keeps its text.
    if (label != nullptr && !term.empty()) {
        label->SetText(Localization::GetInstance()->Translate(term));
    }
}

void LocalizedText::Start() {
    Refresh();
    languageObserver = Localization::GetInstance()->LanguageChanged.Subscribe([this] { Refresh(); });
}

void LocalizedText::OnDestroy() {
    languageObserver.Dispose();
}

} // namespace Larkspur::UI::Elements
