// CurrentMarketSectionPresenter: the name of the section the camera looks at, under the money and
// level; while that section is locked, the translation of lockedSectionTextTerm instead. The first
// section shown sets the label quietly; every later change of section punches the animation root.
// A section that unlocks while in view switches to its name without a punch.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"

#include <string>

namespace Engine {
class SceneObject;
}
namespace Engine::UI {
class Text;
}
namespace Larkspur::Market {
class IMarketSection;
}
namespace Larkspur::Market::Triggers {
class PlayerSectionObserver;
}

namespace Larkspur::UI::Presenters {

class CurrentMarketSectionPresenter : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<CurrentMarketSectionPresenter>& d);

    static constexpr float PunchStrength = 0.1f;
    static constexpr float PunchDuration = 0.25f;

    Engine::Ref<Engine::UI::Text> nameLabel;
    Engine::Ref<Engine::SceneObject> animationRoot;
    std::string lockedSectionTextTerm = "section.locked";

    const Market::IMarketSection* CurrentSection() const { return currentSection; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnSection(Market::IMarketSection* section);
    void RefreshLabel();

    Market::Triggers::PlayerSectionObserver* playerSectionObserver = nullptr;
    Engine::Subscription sectionObserver;
    Engine::Subscription sectionUnlockedObserver;
    Market::IMarketSection* currentSection = nullptr;
};

} // namespace Larkspur::UI::Presenters
