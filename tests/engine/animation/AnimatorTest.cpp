/*
 * Drives an Animator inside a real World, one fixed frame at a time, and checks its playback,
 * cross-fades, parameters, warnings and the poses it hands on. The fixture gives its tests a fresh
 * World and one animator on a two-layer controller; they call the animator directly and let time
 * pass through Frames. Play and the start of a fade show at once, while progress and blend weights
 * move only when the World steps. The last test builds a faulty controller of its own to check the
 * fallbacks.
 */
#include "engine/animation/Animator.h"

#include "engine/World.h"
#include "support/LogExpectations.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Engine;

// A power of two, so that fade and state times add up exactly.
constexpr float kFrame = 1.0f / 16.0f;

// Builds a new controller on each call. A layer row holds name, weight, states and default state;
// a state row holds name, length in seconds, whether it loops, speed, and the parameter that
// multiplies the speed (empty for none). Hands leaves its default empty on purpose, to exercise
// the choice of its first state. Many expected numbers below follow from these lengths and speeds.
std::shared_ptr<AnimatorController> CustomerController() {
    auto controller = std::make_shared<AnimatorController>();
    controller->parameters = {{"Velocity", 0.0f}, {"InteractionSpeed", 1.0f}};
    controller->layers = {
        {"Body",
         1.0f,
         {{"Walk", 1.0f, true, 1.0f, ""},
          {"Idle", 2.0f, true, 1.0f, ""},
          {"SelectProduct", 2.0f, false, 1.0f, "InteractionSpeed"}},
         "Walk"},
        {"Hands",
         1.0f,
         {{"None", 1.0f, true, 1.0f, ""}, {"Carry", 0.5f, true, 1.0f, ""}, {"Wave", 0.5f, false, 2.0f, ""}},
         ""},
    };
    return controller;
}

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() : animator(world.CreateObject("Customer").AddComponent<Animator>()) {
        world.GetLog().SetEcho(false);
        animator.controller = CustomerController();
    }

    // Sixteen frames make one second at time scale 1. A count of 0 leaves the World unstepped,
    // which some table rows use to check a start time by itself.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.Step(kFrame);
        }
    }
    // Makes a std::string so that EXPECT_EQ against a literal compares the text and not pointers.
    std::string Current(int layer) const { return std::string(animator.GetCurrentStateInfo(layer).name); }
    float Time(int layer) const { return animator.GetCurrentStateInfo(layer).normalizedTime; }

    // Must stay declared before the animator: members are initialised in this order, and the
    // constructor creates the animator's object in this World. The World owns the component; the
    // fixture only refers to it.
    World world;
    Animator& animator;
};

// The hash is computed unsigned and kept as an int, so values from 0x80000000 up come out
// negative: 0xe40c292c is 3826002220, less 2^32 gives -468965076. The empty text yields the start
// value of the hash unchanged.
TEST(AnimatorHashTest, FnvOneA32BitStoredSigned) {
    static_assert(Animator::StringToHash("Walk") == 583849776, "usable in constants");
    struct Case {
        const char* text;
        int hash;
    };
    // Reference values of 32-bit FNV-1a: 0x811c9dc5, 0xe40c292c, 0xbf9cf968, 0xba408252.
    const Case cases[] = {
        {"", -2128831035}, {"a", -468965076}, {"foobar", -1080231576}, {"Velocity", -1170177454}};
    for (const Case& c : cases) {
        EXPECT_EQ(Animator::StringToHash(c.text), c.hash) << c.text;
    }
}

// No frame has run when these values are read, so the layers have to be set up without waiting for
// a first update.
TEST_F(AnimatorTest, StartsEveryLayerInItsDefaultState) {
    ASSERT_EQ(animator.LayerCount(), 2);
    EXPECT_EQ(animator.GetLayerName(1), "Hands");
    EXPECT_EQ(animator.GetLayerIndex("Hands"), 1);
    EXPECT_EQ(animator.GetLayerIndex("Legs"), -1);
    EXPECT_EQ(Current(0), "Walk") << "the authored default";
    EXPECT_EQ(Current(1), "None") << "no default authored: the first state";
    for (int layer = 0; layer < 2; ++layer) {
        EXPECT_EQ(Time(layer), 0.0f);
        EXPECT_FALSE(animator.IsInTransition(layer));
        EXPECT_EQ(animator.GetLayerWeight(layer), 1.0f);
    }
    const AnimatorStateInfo walk = animator.GetCurrentStateInfo(0);
    EXPECT_EQ(walk.nameHash, Animator::StringToHash("Walk"));
    EXPECT_TRUE(walk.IsName("Walk"));
    EXPECT_EQ(walk.length, 1.0f);
    EXPECT_TRUE(walk.loop);
    EXPECT_TRUE(animator.HasState(1, Animator::StringToHash("Wave")));
    EXPECT_FALSE(animator.HasState(0, Animator::StringToHash("Wave")));
    EXPECT_EQ(animator.GetFloat("InteractionSpeed"), 1.0f);
    // The lookups above that found nothing ("Legs", and "Wave" on layer 0) are plain questions and
    // must not warn, unlike a Play of an unknown state.
    EXPECT_TRUE(world.GetLog().Entries().empty());
}

TEST_F(AnimatorTest, PlayRestartsItsStateEvenWhenCurrent) {
    Frames(4);
    EXPECT_EQ(Time(0), 0.25f);
    animator.Play("Walk");
    EXPECT_EQ(Current(0), "Walk");
    EXPECT_EQ(Time(0), 0.0f) << "restarted at once, before the next update";

    // The hands state played twice from its beginning restarts each time.
    animator.Play("Wave", 1);
    // Two frames are 0.125 s; at speed 2 that is 0.25 s of the 0.5 s long Wave, hence 0.5.
    Frames(2);
    EXPECT_EQ(Time(1), 0.5f);
    animator.Play("Wave", 1);
    EXPECT_EQ(Time(1), 0.0f);

    // By hash, at a given normalized time; layer -1 finds the first layer that has the state.
    animator.Play(Animator::StringToHash("Carry"), -1, 0.5f);
    EXPECT_EQ(Current(1), "Carry");
    EXPECT_EQ(Time(1), 0.5f);
    EXPECT_EQ(Current(0), "Walk") << "other layers are untouched";

    // Play cancels a running cross-fade.
    animator.CrossFadeInFixedTime("Idle", 0.5f, 0);
    // One frame into a half-second fade leaves it clearly unfinished, so the checks after Play
    // show that the fade was dropped and not that it had ended.
    Frames(1);
    animator.Play("SelectProduct", 0);
    EXPECT_FALSE(animator.IsInTransition(0));
    EXPECT_FALSE(animator.GetNextStateInfo(0).IsValid());
    EXPECT_EQ(Current(0), "SelectProduct");
    EXPECT_EQ(Time(0), 0.0f);
}

TEST_F(AnimatorTest, LoopingStatesWrapAndOthersHoldTheirEnd) {
    struct Case {
        const char* state;
        float startAt;
        int frames;
        float expected;
    };
    // Expected is startAt + frames / 16 * speed / length, then wrapped for looping states or
    // limited to 1 for the others. Walk for 20 frames reaches 1.25 and wraps to 0.25; Wave for 5
    // frames reaches 0.3125 * 2 / 0.5 = 1.25 and is held at 1.
    const Case cases[] = {
        {"Walk", 0.0f, 8, 0.5f},           // 1 s long
        {"Walk", 0.0f, 16, 0.0f},          // one full cycle
        {"Walk", 0.0f, 20, 0.25f},         // into the second cycle
        {"Walk", 1.25f, 0, 0.25f},         // a start past the end wraps too
        {"Walk", -0.25f, 0, 0.75f},        //
        {"SelectProduct", 0.0f, 16, 0.5f}, // 2 s long
        {"SelectProduct", 0.0f, 40, 1.0f}, // held at its end
        {"SelectProduct", 1.5f, 0, 1.0f},  //
        {"Wave", 0.0f, 2, 0.5f},           // 0.5 s at speed 2
        {"Wave", 0.0f, 5, 1.0f},           //
    };
    for (const Case& c : cases) {
        // The start is a fraction of the state's length, not seconds. Each row restarts its state,
        // so rows don't depend on the time left by the row before.
        animator.Play(c.state, -1, c.startAt);
        Frames(c.frames);
        const int layer = std::string(c.state) == "Wave" ? 1 : 0;
        EXPECT_FLOAT_EQ(Time(layer), c.expected) << c.state << " from " << c.startAt << " after " << c.frames;
    }
}

TEST_F(AnimatorTest, SpeedTimeScaleAndSpeedParameterMultiply) {
    struct Case {
        float animatorSpeed;
        float timeScale;
        float interactionSpeed;
        float expectedAfterFourFrames; // SelectProduct is 2 s long
    };
    // Four frames are 0.25 s, an eighth of SelectProduct, and each factor multiplies that: with
    // all three at 2 it is 8 * 0.125 = 1.0, just the state's end. A time scale of 0 freezes the
    // state.
    const Case cases[] = {
        {1, 1, 1, 0.125f}, {2, 1, 1, 0.25f}, {1, 2, 1, 0.25f}, {1, 1, 2, 0.25f},
        {2, 2, 2, 1.0f},   {1, 0, 1, 0.0f},  {-1, 1, 1, 0.0f}, // a negative speed counts as 0
    };
    for (const Case& c : cases) {
        animator.SetSpeed(c.animatorSpeed);
        world.GetTime().SetTimeScale(c.timeScale);
        animator.SetFloat("InteractionSpeed", c.interactionSpeed);
        animator.Play("SelectProduct");
        Frames(4);
        EXPECT_FLOAT_EQ(Time(0), c.expectedAfterFourFrames)
            << "speed " << c.animatorSpeed << ", time scale " << c.timeScale << ", parameter "
            << c.interactionSpeed;
        // The reported speed combines the animator's speed and the parameter but leaves out the
        // time scale: in the row with time scale 0 it is still 1 although the state stands still.
        EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo(0).speed,
                        std::max(c.animatorSpeed, 0.0f) * c.interactionSpeed);
    }
    // The parameter only drives the states that name it.
    animator.SetSpeed(1);
    world.GetTime().SetTimeScale(1);
    // If the parameter applied to Walk as well, four frames would bring it to 0.75 instead of
    // 0.25.
    animator.SetFloat("InteractionSpeed", 3);
    animator.Play("Walk");
    Frames(4);
    EXPECT_FLOAT_EQ(Time(0), 0.25f);
}

TEST_F(AnimatorTest, CrossFadeBlendsForFixedSecondsThenSwitches) {
    animator.Play("Idle", 0); // 2 s long
    animator.CrossFadeInFixedTime("SelectProduct", 0.25f, 0);
    struct Expect {
        int frame;
        bool inTransition;
        const char* current;
        float currentTime;
        float nextTime;
        float nextWeight;
    };
    // Both states are 2 s long, so a frame moves each by 1/32, and the 0.25 s fade takes four
    // frames of weight 0.25. On frame 4 SelectProduct becomes current and keeps the 4/32 it gained
    // while fading in, rather than starting over; from then on there is no next state.
    const Expect timeline[] = {
        {0, true, "Idle", 0.0f, 0.0f, 0.0f},
        {1, true, "Idle", 1.0f / 32, 1.0f / 32, 0.25f},
        {2, true, "Idle", 2.0f / 32, 2.0f / 32, 0.5f},
        {3, true, "Idle", 3.0f / 32, 3.0f / 32, 0.75f},
        {4, false, "SelectProduct", 4.0f / 32, 0.0f, 0.0f},
        {5, false, "SelectProduct", 5.0f / 32, 0.0f, 0.0f},
    };
    int frame = 0;
    for (const Expect& e : timeline) {
        // Rows carry frame numbers counted from the start of the fade, so only the difference to
        // the previous row is played.
        Frames(e.frame - frame);
        frame = e.frame;
        const AnimatorLayerPose pose = animator.GetLayerPose(0);
        EXPECT_EQ(animator.IsInTransition(0), e.inTransition) << "frame " << frame;
        EXPECT_EQ(pose.inTransition, e.inTransition) << "frame " << frame;
        EXPECT_EQ(Current(0), e.current) << "frame " << frame;
        EXPECT_FLOAT_EQ(Time(0), e.currentTime) << "frame " << frame;
        EXPECT_FLOAT_EQ(pose.nextWeight, e.nextWeight) << "frame " << frame;
        EXPECT_FLOAT_EQ(pose.currentWeight, 1.0f - e.nextWeight) << "frame " << frame;
        if (e.inTransition) {
            EXPECT_TRUE(animator.GetNextStateInfo(0).IsName("SelectProduct"));
            EXPECT_FLOAT_EQ(animator.GetNextStateInfo(0).normalizedTime, e.nextTime) << "frame " << frame;
        } else {
            EXPECT_FALSE(animator.GetNextStateInfo(0).IsValid());
        }
    }
    EXPECT_FALSE(animator.IsInTransition(1)) << "layers fade independently";

    // The fade runs on animator time: at speed 2 it takes half the frames.
    animator.SetSpeed(2);
    // Without a layer the state is looked up, and Walk is found on layer 0. Each frame now counts
    // for 0.125 s, so the 0.25 s fade is over after two.
    animator.CrossFadeInFixedTime("Walk", 0.25f);
    Frames(1);
    EXPECT_TRUE(animator.IsInTransition(0));
    Frames(1);
    EXPECT_FALSE(animator.IsInTransition(0));
    EXPECT_EQ(Current(0), "Walk");
}

TEST_F(AnimatorTest, CrossFadeEdgeCases) {
    // Into the current state: it fades into a fresh start of itself.
    Frames(4);
    animator.CrossFadeInFixedTime("Walk", 0.25f, 0);
    EXPECT_TRUE(animator.IsInTransition(0));
    // The outgoing Walk keeps its progress of 0.25 while the incoming one starts at 0: the same
    // state runs twice, with separate times, during the fade.
    EXPECT_EQ(Time(0), 0.25f);
    EXPECT_TRUE(animator.GetNextStateInfo(0).IsName("Walk"));
    EXPECT_EQ(animator.GetNextStateInfo(0).normalizedTime, 0.0f);

    // Interrupted: the new fade starts from the state that was fading in, with its progress.
    animator.CrossFadeInFixedTime("Idle", 0.25f, 0);
    // Two frames are 0.125 s: half of the fade, and 1/16 of the 2 s long Idle. The next call thus
    // interrupts a fade that is halfway through.
    Frames(2);
    animator.CrossFadeInFixedTime("SelectProduct", 0.25f, 0);
    // Idle becomes the state faded from although it had only half the weight, and the new fade's
    // weight starts again from 0.
    EXPECT_EQ(Current(0), "Idle");
    EXPECT_FLOAT_EQ(Time(0), 1.0f / 16);
    EXPECT_TRUE(animator.GetNextStateInfo(0).IsName("SelectProduct"));
    EXPECT_EQ(animator.GetLayerPose(0).nextWeight, 0.0f);

    // A duration of zero is a Play.
    animator.CrossFadeInFixedTime("Carry", 0.0f, 1);
    EXPECT_FALSE(animator.IsInTransition(1));
    EXPECT_EQ(Current(1), "Carry");
}

TEST_F(AnimatorTest, FloatParametersByNameOrHash) {
    animator.SetFloat("Velocity", 0.75f);
    EXPECT_EQ(animator.GetFloat(Animator::StringToHash("Velocity")), 0.75f);
    animator.SetFloat(Animator::StringToHash("Velocity"), 0.5f);
    EXPECT_EQ(animator.GetFloat("Velocity"), 0.5f);
    EXPECT_TRUE(animator.HasParameter(Animator::StringToHash("InteractionSpeed")));

    // Set three times so that a warning on each call would be counted as 3. The value isn't kept
    // either: reading the unknown parameter gives 0, and neither that read nor HasParameter adds a
    // warning.
    for (int frame = 0; frame < 3; ++frame) {
        animator.SetFloat("Sped", 2.0f);
    }
    EXPECT_EQ(animator.GetFloat("Sped"), 0.0f);
    EXPECT_FALSE(animator.HasParameter(Animator::StringToHash("Sped")));
    EXPECT_EQ(world.GetLog().Count(LogLevel::Warning), 1u) << "an unknown parameter is warned about once";
    EXPECT_TRUE(world.GetLog().Contains(LogLevel::Warning, "'Sped'"));

    animator.Play("Idle");
    animator.SetLayerWeight(1, 2.0f);
    EXPECT_EQ(animator.GetLayerWeight(1), 1.0f) << "clamped";
    animator.SetLayerWeight(1, 0.25f);
    // Rebind puts everything back to what the controller authored: Velocity to 0, Body to Walk,
    // and the Hands weight to 1, not to the 0.25 set just before.
    animator.Rebind();
    EXPECT_EQ(animator.GetFloat("Velocity"), 0.0f);
    EXPECT_EQ(Current(0), "Walk");
    EXPECT_EQ(animator.GetLayerWeight(1), 1.0f);
}

TEST_F(AnimatorTest, UnknownStateOrLayerWarnsAndKeepsTheCurrentState) {
    animator.Play("Idle", 0);
    // Leaves Idle at 0.125 s of 2 s, that is 1/16. A failed call that restarted the state would
    // lose this progress, so the loop below checks it after each row.
    Frames(2);
    struct Case {
        const char* call;
        std::function<void()> act;
        const char* message;
    };
    // Carry exists, but only on Hands: naming a layer limits the search to it, so asking for Carry
    // on layer 0 fails just like an unknown name.
    const Case cases[] = {
        {"Play by name", [&] { animator.Play("Run"); }, "no state 'Run' on any layer"},
        {"Play by hash", [&] { animator.Play(Animator::StringToHash("Run"), 0); }, "no state with hash"},
        {"Play on the wrong layer", [&] { animator.Play("Carry", 0); },
         "no state 'Carry' on layer 0 ('Body')"},
        {"CrossFade by name", [&] { animator.CrossFadeInFixedTime("Run", 0.2f, 0); }, "CrossFadeInFixedTime"},
        {"CrossFade anywhere", [&] { animator.CrossFadeInFixedTime("Run", 0.2f); }, "on any layer"},
        {"Play on a missing layer", [&] { animator.Play("Idle", 5); }, "no layer 5"},
    };
    for (const Case& c : cases) {
        // Cleared for each row so that the count of 1 covers this call alone. The same missing
        // state has to warn again every time, unlike an unknown parameter.
        world.GetLog().Clear();
        c.act();
        EXPECT_EQ(world.GetLog().Count(LogLevel::Warning), 1u) << c.call;
        EXPECT_TRUE(world.GetLog().Contains(LogLevel::Warning, c.message)) << c.call;
        EXPECT_EQ(Current(0), "Idle") << c.call;
        EXPECT_FLOAT_EQ(Time(0), 1.0f / 16) << c.call;
        EXPECT_FALSE(animator.IsInTransition(0)) << c.call;
        EXPECT_EQ(Current(1), "None") << c.call;
    }
    EXPECT_EQ(world.GetLog().Entries().back().context, "Customer") << "the log names the animator's object";
}

TEST_F(AnimatorTest, NoControllerMeansNoLayers) {
    animator.controller = nullptr;
    EXPECT_EQ(animator.LayerCount(), 0);
    // Stepping and playing without a controller must be harmless: Play warns as for an unknown
    // state, and the state info of the missing layer is merely invalid.
    Frames(1);
    animator.Play("Walk");
    EXPECT_TRUE(world.GetLog().Contains(LogLevel::Warning, "no state 'Walk' on any layer"));
    EXPECT_FALSE(animator.GetCurrentStateInfo(0).IsValid());
    // The new controller takes effect without Rebind and without a frame in between.
    animator.controller = CustomerController();
    EXPECT_EQ(Current(0), "Walk") << "a new controller starts from its defaults";
}

TEST_F(AnimatorTest, AdvancesOnlyWhileActiveAndEnabled) {
    Frames(2);
    animator.SetEnabled(false);
    Frames(2);
    // The object is switched off before the component is enabled again, so the animator is stopped
    // first by its own flag and then by its object. Of the eight frames in this test only the
    // first two and the last two count, which gives 4/16.
    animator.GetSceneObject().SetActive(false);
    animator.SetEnabled(true);
    Frames(2);
    EXPECT_FLOAT_EQ(Time(0), 2.0f / 16);
    animator.GetSceneObject().SetActive(true);
    Frames(2);
    EXPECT_FLOAT_EQ(Time(0), 4.0f / 16) << "the state is kept across disabling";
}

// Keeps a copy of the layers from each call for the tests to read later. It is a Component so that
// it lives on a scene object and can be destroyed with it while the animator goes on.
class RecordingPoser : public Component, public IAnimatorPoser {
public:
    std::vector<std::vector<AnimatorLayerPose>> calls;
    bool wanted = true;
    void ApplyPose(const Animator& /*animator*/, std::span<const AnimatorLayerPose> layers) override {
        // The span only views the caller's layers, so they are copied before the call returns.
        calls.emplace_back(layers.begin(), layers.end());
    }
    bool WantsPose() const override { return wanted; }
};

TEST_F(AnimatorTest, PoserReceivesEveryLayerAfterEachUpdate) {
    // The poser sits on an object of its own, so that destroying it further down leaves the
    // animator alive.
    SceneObject& presentation = world.CreateObject("Presentation");
    auto& poser = presentation.AddComponent<RecordingPoser>();
    // This frame runs before a poser is set, so it isn't among the recorded calls.
    Frames(1);
    animator.SetPoser(&poser);
    animator.SetLayerWeight(1, 0.5f);
    animator.CrossFadeInFixedTime("Idle", 0.25f, 0);
    Frames(1);
    ASSERT_EQ(poser.calls.size(), 1u);
    const std::vector<AnimatorLayerPose>& layers = poser.calls[0];
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0].layerName, "Body");
    EXPECT_TRUE(layers[0].current.IsName("Walk"));
    EXPECT_TRUE(layers[0].next.IsName("Idle"));
    // The first of the four frames of a 0.25 s fade has moved a quarter of the weight from Walk to
    // Idle. These weights are separate from the layer's own weight, as Hands shows with 0.5 beside
    // a full current weight of 1.
    EXPECT_FLOAT_EQ(layers[0].currentWeight, 0.75f);
    EXPECT_FLOAT_EQ(layers[0].nextWeight, 0.25f);
    EXPECT_EQ(layers[1].layerIndex, 1);
    EXPECT_EQ(layers[1].layerWeight, 0.5f);
    EXPECT_TRUE(layers[1].current.IsName("None"));
    EXPECT_EQ(layers[1].currentWeight, 1.0f);
    EXPECT_FALSE(layers[1].next.IsValid());

    Frames(2);
    EXPECT_EQ(poser.calls.size(), 3u);
    // The calls are counted before this point because `poser` refers to a component that goes with
    // its object; after this only the animator may be examined.
    world.Destroy(presentation);
    Frames(2); // the poser is gone: the animator stops calling it
    // Clearing a poser that has already been destroyed must work too. By then the fade has had
    // more than its four frames, so Idle being current shows that the states ran on.
    animator.ClearPoser();
    Frames(1);
    EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorTest, PoserThatWantsNoPoseIsSkippedWhileStatesRunOn) {
    SceneObject& presentation = world.CreateObject("Presentation");
    auto& poser = presentation.AddComponent<RecordingPoser>();
    animator.SetPoser(&poser);
    poser.wanted = false;
    // Half a second is eight frames, so the fade is still running after the three frames without a
    // pose.
    animator.CrossFadeInFixedTime("Idle", 0.5f, 0);
    Frames(3);
    EXPECT_TRUE(poser.calls.empty());
    EXPECT_TRUE(animator.IsInTransition(0)) << "the fade runs on unposed";
    poser.wanted = true;
    Frames(1);
    ASSERT_EQ(poser.calls.size(), 1u);
    // The pose handed over is this frame's whole pose: four frames into the half-second fade.
    ASSERT_FALSE(poser.calls[0].empty());
    EXPECT_FLOAT_EQ(poser.calls[0][0].nextWeight, 0.5f);
}

TEST(AnimatorControllerTest, ContentErrorsAreLoggedAndSafeChoicesMade) {
    // Five messages for the five faults built in below: Speed given twice, Walk naming the missing
    // parameter Tempo, two states called Walk, Pose with no length, and a default state Run that
    // the layer lacks.
    TestLog::ExpectError("two parameters named 'Speed'");
    TestLog::ExpectError("no parameter 'Tempo'");
    TestLog::ExpectError("unique in their layer");
    TestLog::ExpectError("'Pose': the length must be positive");
    TestLog::ExpectError("no default state 'Run'");
    World world;
    world.GetLog().SetEcho(false);
    auto controller = std::make_shared<AnimatorController>();
    controller->SetAssetPath("animators/customer.json");
    controller->parameters = {{"Speed", 1.0f}, {"Speed", 2.0f}};
    controller->layers = {{"Body",
                           1.0f,
                           {{"Walk", 1.0f, true, 1.0f, "Tempo"},
                            {"Walk", 2.0f, true, 1.0f, ""},
                            {"Pose", 0.0f, false, 1.0f, ""}},
                           "Run"}};
    auto& animator = world.CreateObject("Customer").AddComponent<Animator>();
    animator.controller = controller;
    EXPECT_EQ(animator.LayerCount(), 1);
    const Log& log = world.GetLog();
    // No frame has run yet: the faults are reported by the time the layers are first asked for.
    // One error per fault, and the layer is still usable.
    EXPECT_EQ(log.Count(LogLevel::Error), 5u);
    for (const char* fragment :
         {"animators/customer.json", "two parameters named 'Speed'", "no parameter 'Tempo'",
          "unique in their layer", "'Pose': the length must be positive", "no default state 'Run'"}) {
        EXPECT_TRUE(log.Contains(LogLevel::Error, fragment)) << fragment;
    }
    EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Walk"))
        << "the first state stands in for the default";
    EXPECT_EQ(animator.GetCurrentStateInfo(0).length, 1.0f) << "the first of the duplicates is kept";
    // As with the states, the first of the two parameters named Speed wins, so its value is 1 and
    // not 2.
    EXPECT_EQ(animator.GetFloat("Speed"), 1.0f);
    animator.Play("Pose");
    // Progress can't be worked out by dividing by a length of 0, so the state counts as finished:
    // one step puts the non-looping Pose at 1.
    world.Step(kFrame);
    EXPECT_EQ(animator.GetCurrentStateInfo(0).normalizedTime, 1.0f) << "a zero length ends at once";
}

} // namespace
