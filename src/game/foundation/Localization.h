// The texts of the current language. The application gives it the loaded table; without one (tests,
// tools) a term is shown as itself.
#pragma once

#include "engine/content/LocalizationTable.h"
#include "engine/content/TypeDescriptionFwd.h"
#include "game/foundation/MonoSingleton.h"

#include <string>
#include <string_view>

namespace Larkspur {

class Localization : public MonoSingleton<Localization> {
public:
    static void Describe(Engine::Content::TypeDescription<Localization>&) {}

    void SetTable(const Engine::Content::LocalizationTable* newTable) { table = newTable; }
    std::string Translate(std::string_view term) const {
        return table ? table->Translate(term) : std::string(term);
    }

private:
    const Engine::Content::LocalizationTable* table = nullptr;
};

} // namespace Larkspur
