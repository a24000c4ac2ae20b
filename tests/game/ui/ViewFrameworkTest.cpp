/*
 * Checks views, sliding panels and buttons through their visible results: registry contents, hook
 * order, positions and click counts. The tests build objects in the world that UiGameFixture
 * provides, call the component or post touch input, and then step frames so that tweens and input
 * handling can run. Views and slides append to a string journal, which lets a test compare the
 * order of events as well as their presence. Checks made without a Step in between require the
 * effect to be immediate.
 */
#include "engine/tween/TweenSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/UiGameFixture.h"
#include "game/ui/UiView.h"
#include "game/ui/UiViewManager.h"
#include "game/ui/UiViewRegistry.h"
#include "game/ui/elements/DragAwareButton.h"
#include "game/ui/presenters/animations/ButtonClickBounce.h"
#include "game/ui/presenters/animations/SlideHidingAnimation.h"
#include "game/ui/views/UpgradeCashDeskView.h"
#include "game/ui/views/UpgradeLevelView.h"
#include "support/LogExpectations.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace Larkspur::UI {
namespace {

using Elements::DragAwareButton;
using Presenters::Animations::ButtonClickBounce;
using Presenters::Animations::SlideHidingAnimation;
using Testing::UiGameFixture;
using Views::UpgradeCashDeskView;
using Views::UpgradeLevelView;

// A view that writes down its hooks and whether it stood in the registry when each ran.
class JournalView : public UiView {
public:
    // Borrowed from the test, so the vector must outlive the view. It is still null while
    // AddComponent runs, so hooks that run then leave no entry.
    std::vector<std::string>* journal = nullptr;

protected:
    void OnViewEnabled() override { Note("enabled"); }
    void OnViewDisabled() override { Note("disabled"); }

private:
    void Note(const std::string& what) {
        if (journal == nullptr) {
            return;
        }
        // The registry is read at the moment of the hook. "registered" in both entries therefore
        // means that a view is entered before its enabled hook and removed after its disabled
        // hook.
        const auto& views = UiViewRegistry::GetInstance()->Entities();
        const bool registered = std::find(views.begin(), views.end(), this) != views.end();
        journal->push_back(what + (registered ? " registered" : " unregistered"));
    }
};

// A level view of a kind of its own, standing in the manager's hierarchy.
class SpecialLevelView : public UpgradeLevelView {};

class ViewFrameworkTest : public UiGameFixture {
protected:
    UiViewManager& Manager() { return *UiViewManager::GetInstance(); }
    // Hands out the registry's own list, so a later call shows later changes; copy it if an
    // earlier state has to be kept.
    const std::vector<UiView*>& Registered() { return UiViewRegistry::GetInstance()->Entities(); }
};

TEST_F(ViewFrameworkTest, AViewKnownOnlyAsATemplateIsCreatedOnceInactiveAndUnregistered) {
    auto* first = Manager().GetView<UpgradeLevelView>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetSceneObject().Parent(), viewsObject);
    EXPECT_FALSE(first->GetSceneObject().ActiveSelf());
    // The new view is inactive, and an inactive view is not entered in the registry until it is
    // shown.
    EXPECT_TRUE(Registered().empty());

    // The same pointer and an unchanged child count show that the second request reuses the first
    // instance instead of creating another from the template.
    EXPECT_EQ(Manager().GetView<UpgradeLevelView>(), first);
    EXPECT_EQ(viewsObject->Children().size(), 1u);

    // Each type has its own template.
    auto* cashDeskView = Manager().GetView<UpgradeCashDeskView>();
    ASSERT_NE(cashDeskView, nullptr);
    EXPECT_EQ(viewsObject->Children().size(), 2u);
}

// The two lookups match differently: a template must have exactly the requested type, while a view
// already in the hierarchy may be of a derived type. UpgradeLevelView is a UiView, yet its
// template does not answer a request for UiView.
TEST_F(ViewFrameworkTest, AViewOfASubclassInTheHierarchyServesButATemplateOfASubclassDoesNot) {
    // No template's root view is exactly a UiView: nothing is created, the error names the type.
    TestLog::ExpectError("View of type Larkspur::UI::UiView is not known by the UiViewManager. Add it under "
                         "hierarchy or to a prefab list.");
    EXPECT_EQ(Manager().GetView<UiView>(), nullptr);
    EXPECT_TRUE(viewsObject->Children().empty());

    Engine::SceneObject& special = World().CreateObject("Special", viewsObject);
    // Deactivated before the component is added, so the lookup has to find a view that is not
    // active.
    special.SetActive(false);
    auto& view = special.AddComponent<SpecialLevelView>();
    EXPECT_EQ(Manager().GetView<UpgradeLevelView>(), &view);
    // The count stays at one because the manager returned the SpecialLevelView and did not also
    // create an UpgradeLevelView from its template.
    EXPECT_EQ(viewsObject->Children().size(), 1u);
}

TEST_F(ViewFrameworkTest, ShowAndHideRegisterAroundTheHooksWithOrWithoutAnimations) {
    for (const bool skipAnimations : {false, true}) {
        SCOPED_TRACE(skipAnimations ? "skipping animations" : "animated");
        std::vector<std::string> journal;
        Engine::SceneObject& object = World().CreateObject("Journal", viewsObject);
        object.SetActive(false);
        auto& view = object.AddComponent<JournalView>();
        view.journal = &journal;

        // No frame is stepped between Show, Hide and the checks, so this view must become active
        // and inactive within the calls themselves, even on the animated path.
        view.Show(skipAnimations);
        EXPECT_TRUE(object.ActiveSelf());
        view.Show(skipAnimations); // already visible: not enabled again
        EXPECT_EQ(std::count(Registered().begin(), Registered().end(), &view), 1);
        view.Hide(skipAnimations);
        EXPECT_FALSE(object.ActiveSelf());
        EXPECT_TRUE(Registered().empty());
        // Exactly two entries: the second Show added neither a registration nor another enabled
        // hook.
        EXPECT_EQ(journal, (std::vector<std::string>{"enabled registered", "disabled registered"}));

        // Destroyed at once, because the view points at this pass's journal, and so that the next
        // pass starts without a view left over.
        World().DestroyImmediate(object);
    }
}

// Nobody calls Show here: adding the component to an active object is enough to register it, in
// order of creation. The journals stay null, so the hooks write nothing.
TEST_F(ViewFrameworkTest, AnActiveViewIsRegisteredFromItsStartAndUnregisteredWhenDestroyed) {
    Engine::SceneObject& first = World().CreateObject("First", viewsObject);
    auto& firstView = first.AddComponent<JournalView>();
    Engine::SceneObject& second = World().CreateObject("Second", viewsObject);
    auto& secondView = second.AddComponent<JournalView>();
    EXPECT_EQ(Registered(), (std::vector<UiView*>{&firstView, &secondView}));

    World().Destroy(first);
    // Destroy, unlike DestroyImmediate, is given a frame to take effect before the registry is
    // read.
    Step();
    EXPECT_EQ(Registered(), (std::vector<UiView*>{&secondView}));
}

class SlideHidingAnimationTest : public UiGameFixture {
protected:
    SlideHidingAnimationTest() {
        // The panel starts at neither marker, so reaching one proves a real move: from y 600 up to
        // 960 when shown, or down to -400 when hidden.
        panel = &Element("Panel", {540, 600}, {400, 400});
        visible = &Element("Visible", {540, 960}, {1, 1});
        hidden = &Element("Hidden", {540, -400}, {1, 1});
        slide = &panel->GetSceneObject().AddComponent<SlideHidingAnimation>();
        slide->animatedTransform = panel;
        slide->visiblePosition = visible;
        slide->hiddenPosition = hidden;
        subscriptions += slide->Showing.Subscribe([this] { journal.push_back("showing"); });
        subscriptions += slide->Shown.Subscribe([this] { journal.push_back("shown"); });
        subscriptions += slide->Hiding.Subscribe([this] { journal.push_back("hiding"); });
        subscriptions += slide->Hidden.Subscribe([this] { journal.push_back("hidden"); });
    }
    // Returns the events since the previous call and empties the journal, so consecutive checks do
    // not see the same event twice.
    std::vector<std::string> Taken() { return std::exchange(journal, {}); }

    Engine::UI::RectTransform* panel = nullptr;
    Engine::UI::RectTransform* visible = nullptr;
    Engine::UI::RectTransform* hidden = nullptr;
    SlideHidingAnimation* slide = nullptr;
    std::vector<std::string> journal;
    // Declared last and so destroyed first, which ends the subscriptions while the journal their
    // callbacks write to still exists.
    Engine::CompositeSubscription subscriptions;
};

TEST_F(SlideHidingAnimationTest, AnAnimatedSlideEndsAtItsMarkerAndRaisesShownAfterHalfASecond) {
    EXPECT_FALSE(slide->IsVisible());
    slide->Show(false);
    EXPECT_TRUE(slide->IsVisible());
    EXPECT_EQ(Taken(), std::vector<std::string>{"showing"});
    // The slide must still be under way after 20 frames and finished after 20 + 12 = 32.
    // IsVisible, by contrast, is already true when Show returns.
    Step(20);
    EXPECT_NE(panel->AnchoredPosition(), visible->AnchoredPosition());
    EXPECT_TRUE(Taken().empty());
    Step(12);
    EXPECT_EQ(Taken(), std::vector<std::string>{"shown"});
    EXPECT_EQ(panel->AnchoredPosition(), visible->AnchoredPosition());

    // Showing a visible panel replays it from where it stands.
    slide->Show(false);
    Step(32);
    EXPECT_EQ(Taken(), (std::vector<std::string>{"showing", "shown"}));
}

TEST_F(SlideHidingAnimationTest, AnInstantSlideJumpsAndRaisesNoEndEvent) {
    slide->Show(false);
    Step(5);
    // Interrupts the running slide after 5 frames. The panel stands at the hidden marker before
    // another frame is stepped, and "hiding" is raised without a matching "hidden".
    slide->Hide(true);
    EXPECT_FALSE(slide->IsVisible());
    EXPECT_EQ(panel->AnchoredPosition(), hidden->AnchoredPosition());
    // Long enough for the interrupted slide to have ended, had it survived: it may neither raise
    // "shown" nor pull the panel back.
    Step(60);
    EXPECT_EQ(Taken(), (std::vector<std::string>{"showing", "hiding"}));
    EXPECT_EQ(panel->AnchoredPosition(), hidden->AnchoredPosition());
}

TEST_F(SlideHidingAnimationTest, AnInterruptedSlideRaisesNoShown) {
    slide->Show(false);
    Step(15);
    slide->Hide(false);
    // By now 15 + 29 = 44 frames have passed since Show, beyond the length of a full slide, so a
    // missing "shown" means it was cancelled. The hide runs its own full time from its start and
    // ends within the next 3 frames.
    Step(29);
    EXPECT_EQ(Taken(), (std::vector<std::string>{"showing", "hiding"}));
    Step(3);
    EXPECT_EQ(Taken(), std::vector<std::string>{"hidden"});
    EXPECT_EQ(panel->AnchoredPosition(), hidden->AnchoredPosition());
    Step(60);
    EXPECT_TRUE(Taken().empty());
}

class DragAwareButtonTest : public UiGameFixture {};

// A finger pressed over the button centre, then moved, then lifted; offsets from the centre.
struct Gesture {
    // Moves are offsets from the centre, not from the previous move. The clicks flag is the
    // expectation for the drag-aware button alone; the plain one is expected to click for each
    // gesture.
    const char* name;
    std::vector<glm::vec2> moves;
    bool clicks;
};

TEST_F(DragAwareButtonTest, ADragOverTheButtonIsNoClickAndATapBelowTheThresholdClicks) {
    auto& dragAware = MakeButton<DragAwareButton>("DragAware", {540, 1400});
    auto& plain = MakeButton("Plain", {540, 500});
    Step();

    const std::vector<Gesture> gestures = {
        {"a tap without movement", {}, true},
        {"a tap that travels 9 pixels", {{3, 0}, {6, 0}, {9, 0}}, true},
        // The distance travelled counts, not the distance from the press.
        {"a wiggle within 6 pixels that travels 12", {{6, 0}, {0, 0}}, false},
        {"a drag away and back", {{60, 0}, {150, 40}, {0, 0}}, false},
        {"a drag that ends elsewhere over the button", {{-120, 0}, {-150, 20}}, false},
    };
    // The scene's event system updates before the touch input; one made later updates after it, so
    // the touch input handles the release before the click is judged.
    for (const bool eventSystemFirst : {true, false}) {
        SCOPED_TRACE(eventSystemFirst ? "event system first" : "touch input first");
        // The swap is not undone, so this order has to be the last one tried.
        if (!eventSystemFirst) {
            World().FindObject("UI/EventSystem")->GetComponent<Engine::UI::EventSystem>()->SetEnabled(false);
            World().CreateObject("Late event system").AddComponent<Engine::UI::EventSystem>();
            Step();
        }
        // The gestures are built around this threshold: steps of 3 + 3 + 3 = 9 stay below it,
        // while 6 out and 6 back = 12 exceed it although the finger ends where it began.
        ASSERT_EQ(World().GetSystem<Engine::UI::UiSystem>().CurrentEventSystem()->pixelDragThreshold, 10);
        for (const Gesture& gesture : gestures) {
            SCOPED_TRACE(gesture.name);
            for (Engine::UI::Button* button : std::vector<Engine::UI::Button*>{&dragAware, &plain}) {
                const glm::vec2 center = button == &plain ? glm::vec2(540, 500) : glm::vec2(540, 1400);
                int clicks = 0;
                auto subscription = button->Clicked.Subscribe([&clicks] { ++clicks; });
                input().PostTouchDown(0, center);
                Step();
                for (const glm::vec2& move : gesture.moves) {
                    input().PostTouchMove(0, center + move);
                    Step();
                }
                // Lifts the finger where the last move left it, so that the release adds no
                // distance of its own.
                input().PostTouchUp(0,
                                    center + (gesture.moves.empty() ? glm::vec2(0) : gesture.moves.back()));
                Step();
                // A plain button clicks whenever the release is over it.
                EXPECT_EQ(clicks, button == &plain ? 1 : (gesture.clicks ? 1 : 0)) << button->Name();
            }
        }
    }
}

TEST_F(DragAwareButtonTest, ASecondFingerDraggingElsewhereCountsTowardTheDrag) {
    auto& button = MakeButton<DragAwareButton>("DragAware", {540, 1400});
    Step();
    input().PostTouchDown(0, {540, 1400});
    input().PostTouchDown(1, {200, 300});
    Step();
    // Finger 0 rests on the button while finger 1 travels from y 300 to 340. Those 40 pixels alone
    // exceed the threshold and cost finger 0 its click.
    input().PostTouchMove(1, {200, 340});
    Step();
    EXPECT_TRUE(button.Dragging());
    EXPECT_FLOAT_EQ(button.AccumulatedDrag(), 40);
    input().PostTouchUp(1, {200, 340});
    input().PostTouchUp(0, {540, 1400});
    Step();
    EXPECT_EQ(button.ClickCount(), 0);
}

TEST_F(DragAwareButtonTest, DragDistancesAreReferencePixels) {
    // On a screen of half the reference size a 6-pixel drag is 12 reference pixels: no click.
    input().SetScreenSize(540, 960);
    auto& button = MakeButton<DragAwareButton>("DragAware", {540, 1400});
    Step();
    // At half scale the button's centre (540, 1400) lies at screen (270, 700), and the 6 pixels
    // moved count as 6 / 0.5 = 12.
    Touch({270, 700}, {{276, 700}});
    EXPECT_FLOAT_EQ(button.AccumulatedDrag(), 12);
    EXPECT_EQ(button.ClickCount(), 0);
    // Three screen pixels are 6 reference pixels. The click also shows that a new press restarts
    // the sum, since 12 + 6 would be over the threshold.
    Touch({270, 700}, {{273, 700}});
    EXPECT_EQ(button.ClickCount(), 1);
}

TEST_F(DragAwareButtonTest, AClickAfterTheFingerWentUpIsNeverSwallowed) {
    auto& button = MakeButton<DragAwareButton>("DragAware", {540, 1400});
    Step();
    Touch({540, 1400}, {{540, 1600}, {540, 1400}});
    EXPECT_EQ(button.ClickCount(), 0);
    EXPECT_FALSE(button.Dragging());
    // The distance, 200 up and 200 back, outlasts the release while Dragging is cleared. The late
    // click below must therefore not be refused because of the old distance.
    EXPECT_GE(button.AccumulatedDrag(), 400);
    Step();
    Engine::UI::PointerEventData late;
    button.OnPointerClick(late);
    EXPECT_EQ(button.ClickCount(), 1);
}

TEST_F(DragAwareButtonTest, AClickBouncesTheButtonBackToItsScale) {
    auto& button = MakeButton("Bouncy", {540, 1400});
    button.GetSceneObject().AddComponent<ButtonClickBounce>();
    Engine::Transform& transform = button.GetTransform();
    Step();
    Tap({540, 1400});
    // Catches the bounce in mid-flight, so the next tap arrives while the scale is off 1. Were
    // that scale taken as the new resting size, the button would not return to exactly 1.
    Step(3);
    EXPECT_NE(transform.LocalScale(), glm::vec3(1));
    Tap({540, 1400}); // completes the running bounce first
    Step(20);
    EXPECT_EQ(transform.LocalScale(), glm::vec3(1));
    EXPECT_EQ(button.ClickCount(), 2);
}

} // namespace
} // namespace Larkspur::UI
