// BaseUnlockHudPresenter: the panel over a locked cash desk or section. It shows the player level
// the unlock requires; its plain button unlocks from that level on, and its reward button, shown
// only from RequirementLevelWithAd up to one level below the requirement, unlocks through a reward
// action. The panel switches itself off for good once its object is unlocked (at once when it
// already is on the panel's first frame). Subclasses say which object the panel unlocks.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <glm/glm.hpp>

namespace Larkspur::Economy {
class PlayerLevel;
}
namespace Larkspur::Ads {
class AdsService;
}
namespace Larkspur::Market::Unlocking {
class IUnlockableSectionObject;
}

namespace Larkspur::UI::Presenters {

class BaseUnlockHudPresenter : public Engine::Component {
public:
    static constexpr float AppearDuration = 1.0f;

    template <class Self> static void Describe(Engine::Content::TypeDescription<Self>& d);

    Engine::Ref<Engine::UI::Text> requiredLevelText;
    Engine::Ref<Engine::UI::Button> normalUnlockButton;
    Engine::Ref<Engine::UI::Button> unlockWithAdButton;

    virtual Market::Unlocking::IUnlockableSectionObject* GetUnlockableObject() const = 0;

protected:
    BaseUnlockHudPresenter() = default;

    void Start() override;
    void OnDestroy() override;

private:
    void OnLevel(int level);
    void OnUnlocked(bool unlocked);
    void EndSubscriptions();

    Economy::PlayerLevel* playerLevel = nullptr;
    Ads::AdsService* adsService = nullptr;
    Market::Unlocking::IUnlockableSectionObject* unlockable = nullptr;
    Engine::Subscription unlockObserver;
    Engine::Subscription levelObserver;
    Engine::CompositeSubscription clickObservers;
    bool adButtonScaleKnown = false;
    glm::vec3 adButtonScale{1};
};

} // namespace Larkspur::UI::Presenters

#include "engine/content/TypeDescription.h"

namespace Larkspur::UI::Presenters {

template <class Self> void BaseUnlockHudPresenter::Describe(Engine::Content::TypeDescription<Self>& d) {
    d.Field("requiredLevelText", &Self::requiredLevelText).Required();
    d.Field("normalUnlockButton", &Self::normalUnlockButton).Required();
    d.Field("unlockWithAdButton", &Self::unlockWithAdButton).Required();
}

} // namespace Larkspur::UI::Presenters
