// Progress indicators in the market: a fill image under a canvas group that fades in while some
// work runs and out when it stops, by at most fadeSpeed alpha per second of (scaled) game time,
// never overshooting; the fill image is drawn filled. FadingProgressPresenterBase holds the fade; a
// subclass says what the progress is and whether the work runs. While it shows, the indicator's
// object keeps turned toward the main camera.
// - CashDeskProgressPresenter: the service of the nearest cash desk among its parents. The bar reads
//   full while no service runs, so it fades out full.
// - LookingForProductProgressPresenter: a customer's interaction with a shelf or an interaction
//   point.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Engine::UI {
class CanvasGroup;
class Image;
} // namespace Engine::UI
namespace Larkspur::Market::CashDesks {
class CashDesk;
}
namespace Larkspur::Market::Customers {
class Customer;
} // namespace Larkspur::Market::Customers
namespace Larkspur::Market::Customers::Behaviors {
class CustomerInteractionBehavior;
}

namespace Larkspur::UI::Presenters {

class FadingProgressPresenterBase : public Engine::Component {
public:
    template <class Self> static void Describe(Engine::Content::TypeDescription<Self>& d);

    Engine::Ref<Engine::UI::Image> fillImage;
    Engine::Ref<Engine::UI::CanvasGroup> canvasGroup;
    float fadeSpeed = 2;

    virtual float GetProgress() const = 0;
    virtual bool IsVisible() const = 0;

protected:
    FadingProgressPresenterBase() = default;

    virtual void OnStart();
    virtual void OnUpdate();

    void Start() override { OnStart(); }
    void Update() override { OnUpdate(); }
};

class CashDeskProgressPresenter : public FadingProgressPresenterBase {
public:
    static void Describe(Engine::Content::TypeDescription<CashDeskProgressPresenter>& d);

    CashDeskProgressPresenter() { fadeSpeed = 2; }

    float GetProgress() const override;
    bool IsVisible() const override;

protected:
    void Awake() override;

private:
    Engine::Ref<Market::CashDesks::CashDesk> cashDesk;
};

class LookingForProductProgressPresenter : public FadingProgressPresenterBase {
public:
    static void Describe(Engine::Content::TypeDescription<LookingForProductProgressPresenter>& d);

    LookingForProductProgressPresenter() { fadeSpeed = 2; }

    Engine::Ref<Market::Customers::Customer> customer;

    float GetProgress() const override;
    bool IsVisible() const override;

protected:
    void Awake() override;

private:
    Market::Customers::Behaviors::CustomerInteractionBehavior* interactionBehavior = nullptr;
};

} // namespace Larkspur::UI::Presenters

#include "engine/content/TypeDescription.h"

namespace Larkspur::UI::Presenters {
template <class Self> void FadingProgressPresenterBase::Describe(Engine::Content::TypeDescription<Self>& d) {
    // The fields are the base's; named as members of Self for the description.
    d.Field("fillImage", static_cast<Engine::Ref<Engine::UI::Image> Self::*>(&Self::fillImage)).Required();
    d.Field("canvasGroup", static_cast<Engine::Ref<Engine::UI::CanvasGroup> Self::*>(&Self::canvasGroup))
        .Required();
    d.Field("fadeSpeed", static_cast<float Self::*>(&Self::fadeSpeed));
}
} // namespace Larkspur::UI::Presenters
