/*
 * Makes the HUD presenters and the development-only element available to content by name. Each
 * call pairs a class with its string, and nothing is created here.
 */
#include "game/ui/UiContentTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/ui/elements/DevelopmentOnly.h"
#include "game/ui/presenters/CurrentLevelPresenter.h"
#include "game/ui/presenters/CurrentMarketSectionPresenter.h"
#include "game/ui/presenters/LevelUpButtonPresenter.h"
#include "game/ui/presenters/MoneyPresenter.h"
#include "game/ui/presenters/StatisticsPresenter.h"
#include "game/ui/presenters/TimeScaleSliderPresenter.h"

namespace Larkspur::UI {

// A new HUD component needs a line here before content can name it; the strings must match the
// authored ones exactly.
void RegisterUiContentTypes(Engine::Content::TypeRegistry& registry) {
    using namespace Presenters;
    registry.AddComponent<MoneyPresenter>("MoneyPresenter");
    registry.AddComponent<CurrentLevelPresenter>("CurrentLevelPresenter");
    registry.AddComponent<LevelUpButtonPresenter>("LevelUpButtonPresenter");
    registry.AddComponent<StatisticsPresenter>("StatisticsPresenter");
    registry.AddComponent<CurrentMarketSectionPresenter>("CurrentMarketSectionPresenter");
    registry.AddComponent<TimeScaleSliderPresenter>("TimeScaleSliderPresenter");
    // Qualified because the using directive above covers Presenters but not Elements.
    registry.AddComponent<Elements::DevelopmentOnly>("DevelopmentOnly");
}

} // namespace Larkspur::UI
