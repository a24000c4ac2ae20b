// The texts of the current language. The application gives it the loaded table; without one (tests,
// tools) a term is shown as itself. Giving it another table (another language) raises
// LanguageChanged, so that labels showing fixed texts translate themselves again.
#pragma once

#include "engine/content/LocalizationTable.h"
#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Event.h"
#include "game/foundation/MonoSingleton.h"

#include <string>
#include <string_view>

namespace Larkspur {

class Localization : public MonoSingleton<Localization> {
public:
    static void Describe(Engine::Content::TypeDescription<Localization>&) {}

    Engine::Event<> LanguageChanged;

    void SetTable(const Engine::Content::LocalizationTable* newTable) {
        if (newTable == table) {
            return;
        }
        table = newTable;
        LanguageChanged.Raise();
    }
    std::string Translate(std::string_view term) const {
        return table ? table->Translate(term) : std::string(term);
    }

private:
    const Engine::Content::LocalizationTable* table = nullptr;
};

} // namespace Larkspur
