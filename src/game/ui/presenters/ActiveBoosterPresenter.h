// ActiveBoosterPresenter: a panel that slides in while the booster of boosterData runs and counts
// its remaining time down ("mm:ss"); it slides out when the booster ends or is gone.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>

namespace Engine::UI {
class Text;
}
namespace Larkspur::Economy::Boosters {
class BoosterService;
class PopupBoosterData;
} // namespace Larkspur::Economy::Boosters
namespace Larkspur::UI::Presenters::Animations {
class SlideHidingAnimation;
}

namespace Larkspur::UI::Presenters {

class ActiveBoosterPresenter : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<ActiveBoosterPresenter>& d);

    std::shared_ptr<Economy::Boosters::PopupBoosterData> boosterData;
    Engine::Ref<Engine::UI::Text> remainingTime;
    Engine::Ref<Animations::SlideHidingAnimation> hideAnimation;

protected:
    void Start() override;
    void Update() override;

private:
    Economy::Boosters::BoosterService* boosterService = nullptr;
    std::string timeText;
};

} // namespace Larkspur::UI::Presenters
