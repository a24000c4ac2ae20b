/*
 * Starts single tweens on transforms, widgets and plain variables, steps a World frame by frame
 * and checks the values written, the callbacks run and the tweens left in the system. A tween runs
 * from the next step on, reports its loops and its completion through callbacks, and is removed
 * after completing unless auto-kill is off. Landing values are mostly compared exactly, values
 * under way with a tolerance. The later tests cover what ends a tween early: a destroyed target, a
 * kill by handle or by target, and callbacks that change the set of tweens while the system steps
 * through it.
 */
#include "TweenFixture.h"

#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace {

using namespace TweenTesting;

using TweenTest = TweenFixture;

// --- Reaching the end ---------------------------------------------------------------------------

TEST_F(TweenTest, MoveReachesItsEndExactlyOnTheLastFrameThenCompletesAndDies) {
    transform.SetPosition({1.0f, 2.0f, 3.0f});
    // Binary floats cannot hold these components exactly, so start + (end - start) may miss them
    // by a rounding error. The equality check after the last frame asks for the end value itself.
    const glm::vec3 end(4.1f, -2.7f, 9.3f);
    std::vector<std::string> events;
    Tween tween = DoMove(transform, end, 1.0f).OnComplete([&] { events.push_back("complete"); }).OnKill([&] {
        events.push_back("kill");
    });

    Run(30);
    // OutQuad gives 0.75 at half time, so x should be 1 + 3.1 * 0.75 = 3.325.
    const glm::vec3 halfway = glm::vec3(1, 2, 3) + (end - glm::vec3(1, 2, 3)) * 0.75f; // OutQuad by default
    EXPECT_NEAR(transform.Position().x, halfway.x, 1e-4f);
    EXPECT_NEAR(transform.Position().z, halfway.z, 1e-4f);
    // Frame 59 of 60: one frame short of the duration, neither callback may have run.
    Run(29);
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_TRUE(events.empty());

    Run(1);
    EXPECT_EQ(transform.Position(), end);
    // The order matters: OnComplete runs first, then OnKill, both in the frame that reaches the
    // end.
    EXPECT_EQ(events, (std::vector<std::string>{"complete", "kill"}));
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(tweens.Count(), 0u);
}

TEST_F(TweenTest, CompletesOnTheFrameThatReachesItsDurationWhateverTheFrameTime) {
    // Some of these do not add up to 1 s in float (1/50 and 1/25 fall short), some overshoot.
    for (const float frameTime : {1.0f / 60, 1.0f / 50, 1.0f / 30, 1.0f / 25, 0.1f}) {
        World caseWorld;
        Transform& moved = caseWorld.CreateObject("Moved").GetTransform();
        // Rounded and not truncated, since 1 / frameTime may come out just below the whole number
        // and lose a frame.
        const int frames = static_cast<int>(std::lround(1.0f / frameTime));
        Tween tween = DoLocalMoveX(moved, 1, 1);
        // Stops one frame early, so the checks below catch a tween that finishes a frame too soon
        // as well as one that finishes too late.
        for (int i = 0; i < frames - 1; ++i) {
            caseWorld.Step(frameTime);
        }
        EXPECT_TRUE(tween.IsActive()) << "frame time " << frameTime;
        caseWorld.Step(frameTime);
        EXPECT_FALSE(tween.IsActive()) << "frame time " << frameTime;
        EXPECT_EQ(moved.LocalPosition().x, 1.0f) << "frame time " << frameTime;
    }
}

// One kind of transform tween, with a function to start it, a function to read the result and the
// value expected after 1 s. The child starts at local position (1, 1, 1) with a scale of 1.
struct EndCase {
    const char* name;
    std::function<void(Transform&)> play; // starts the tweens on a child of a moved, scaled parent
    std::function<glm::vec3(const Transform&)> read;
    glm::vec3 expected;
};

const EndCase kEndCases[] = {
    {"world move under a moved, scaled parent",
     [](Transform& t) {
         // The parent stands at x = 10 with scale 2, so the local position has to end at (-3.5, 2,
         // 2.5) for the world position to be (3, 4, 5).
         DoMove(t, {3, 4, 5}, 1);
     },
     [](const Transform& t) { return t.Position(); },
     {3, 4, 5}},
    {"local move",
     [](Transform& t) {
         DoLocalMove(t, {3, 4, 5}, 1);
     },
     [](const Transform& t) { return t.LocalPosition(); },
     {3, 4, 5}},
    {"relative local move",
     [](Transform& t) {
         // Added to the start of (1, 1, 1), which gives (2, 0, 3).
         DoLocalMove(t, {1, -1, 2}, 1).SetRelative();
     },
     [](const Transform& t) { return t.LocalPosition(); },
     {2, 0, 3}},
    {"axis moves run side by side",
     [](Transform& t) {
         // Each tween may write its own axis only: y is finished after 0.5 s and has to keep -2
         // while x goes on, and z stays at 1.
         DoLocalMoveX(t, 7, 1);
         DoLocalMoveY(t, -2, 0.5f);
     },
     [](const Transform& t) { return t.LocalPosition(); },
     {7, -2, 1}},
    {"delayed move",
     [](Transform& t) {
         // Delay and duration add up to the 1 s that the test runs.
         DoLocalMove(t, {0, 0, 0}, 0.5f).SetDelay(0.5f);
     },
     [](const Transform& t) { return t.LocalPosition(); },
     {0, 0, 0}},
    {"jump",
     [](Transform& t) {
         // Three hops of height 2 whose extra height has to be back at zero on landing, leaving y
         // at 1.
         DoLocalJump(t, {5, 1, 1}, 2, 3, 1);
     },
     [](const Transform& t) { return t.LocalPosition(); },
     {5, 1, 1}},
    {"uniform scale",
     [](Transform& t) { DoScale(t, 2.5f, 1); },
     [](const Transform& t) { return t.LocalScale(); },
     {2.5f, 2.5f, 2.5f}},
    {"relative scale",
     [](Transform& t) {
         // Relative scales are added and not multiplied: 1 + 1, 1 + 0 and 1 - 0.5.
         DoScale(t, {1, 0, -0.5f}, 1).SetRelative();
     },
     [](const Transform& t) { return t.LocalScale(); },
     {2, 1, 0.5f}},
    {"custom curve",
     [](Transform& t) { DoLocalMoveZ(t, 9, 1).SetEase([](float p) { return p * p; }); },
     [](const Transform& t) { return t.LocalPosition(); },
     {1, 1, 9}},
};

TEST_F(TweenTest, TransformTweensLandOnTheirEndValues) {
    for (const EndCase& c : kEndCases) {
        World caseWorld;
        SceneObject& parent = caseWorld.CreateObject("Parent");
        // An offset and a scale on the parent make world and local positions differ, so a tween
        // that mixes them up misses its end value.
        parent.GetTransform().SetLocalPosition({10, 0, 0});
        parent.GetTransform().SetLocalScale(glm::vec3(2));
        SceneObject& child = caseWorld.CreateObject("Child", &parent);
        child.GetTransform().SetLocalPosition({1, 1, 1});
        c.play(child.GetTransform());
        for (int i = 0; i < 60; ++i) {
            caseWorld.Step(kFrame);
        }
        const glm::vec3 value = c.read(child.GetTransform());
        EXPECT_NEAR(value.x, c.expected.x, 1e-5f) << c.name;
        EXPECT_NEAR(value.y, c.expected.y, 1e-5f) << c.name;
        EXPECT_NEAR(value.z, c.expected.z, 1e-5f) << c.name;
        // Tweens that finished must also have left the system, including the one that ended at
        // half time.
        EXPECT_EQ(caseWorld.GetSystem<TweenSystem>().Count(), 0u) << c.name;
    }
}

TEST_F(TweenTest, DelayHoldsTheStartAndReadsItOnlyWhenTheTweenBegins) {
    transform.SetLocalPosition({0, 0, 0});
    // The end is worked out from the position found when the delay is over, and not from the
    // position at this call.
    DoLocalMoveX(transform, 1, 1).SetDelay(0.5f).SetRelative();
    Run(15);
    transform.SetLocalPosition({5, 0, 0}); // moved by other code during the delay
    Run(15);
    // The delay of 0.5 s has just passed, so the object still stands where the other code put it.
    EXPECT_NEAR(transform.LocalPosition().x, 5.0f, 1e-5f);
    Run(60);
    EXPECT_NEAR(transform.LocalPosition().x, 6.0f, 1e-6f) << "relative to where it stood after the delay";
}

TEST_F(TweenTest, JumpHopsAboveTheStraightLine) {
    transform.SetLocalPosition({0, 0, 0});
    // Two hops of height 2 along 4 units of x. With the linear ease, time and progress are the
    // same, so the top of the first hop comes at 0.25 s with x = 1.
    DoLocalJump(transform, {4, 0, 0}, 2.0f, 2, 1.0f).SetEase(Ease::Linear);
    Run(15); // a quarter of the way: top of the first hop
    EXPECT_NEAR(transform.LocalPosition().x, 1.0f, 1e-4f);
    EXPECT_NEAR(transform.LocalPosition().y, 2.0f, 1e-4f);
    Run(15); // between the hops
    EXPECT_NEAR(transform.LocalPosition().y, 0.0f, 1e-4f);
}

TEST_F(TweenTest, RotationsTurnTheShortWayOrBeyond360AsAsked) {
    SceneObject& spinner = world.CreateObject("Spinner");
    // Both tweens get the same angles and differ only in the mode. The check at half time is the
    // one that tells them apart, because after a full turn the spinner is back at the identity
    // rotation as well.
    DoLocalRotate(transform, {0, 0, 360}, 1, RotateMode::Fast).SetEase(Ease::Linear);
    DoLocalRotate(spinner.GetTransform(), {0, 0, 360}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Run(30);
    // The absolute value is needed because q and -q are the same rotation; a result near 1 means
    // equal rotations.
    EXPECT_NEAR(std::abs(glm::dot(transform.LocalRotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-5f)
        << "360 degrees the short way is no turn at all";
    EXPECT_NEAR(
        std::abs(glm::dot(spinner.GetTransform().LocalRotation(), Transform::EulerToQuat({0, 0, 180}))), 1.0f,
        1e-5f);
    Run(30);
    EXPECT_NEAR(std::abs(glm::dot(spinner.GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0))), 1.0f,
                1e-5f);
}

TEST_F(TweenTest, QuaternionAndLookAtRotationsEndOnTheirTarget) {
    // glm::angleAxis expects radians and an axis of unit length, hence the conversion and the
    // normalize.
    const glm::quat turned = glm::angleAxis(glm::radians(120.0f), glm::normalize(glm::vec3(1, 2, 3)));
    DoLocalRotateQuaternion(transform, turned, 0.3f);
    SceneObject& watcher = world.CreateObject("Watcher");
    watcher.GetTransform().SetPosition({1, 0, 1});
    // From (1, 0, 1) to (1, 0, -5) the direction is straight along -z, which is the forward vector
    // expected below.
    DoLookAt(watcher.GetTransform(), {1, 0, -5}, 0.3f);
    // 18 frames are the 0.3 s that both tweens last.
    Run(18);
    EXPECT_NEAR(std::abs(glm::dot(transform.LocalRotation(), turned)), 1.0f, 1e-6f);
    const glm::vec3 forward = watcher.GetTransform().Forward();
    EXPECT_NEAR(forward.x, 0.0f, 1e-5f);
    EXPECT_NEAR(forward.z, -1.0f, 1e-5f);
}

// --- Loops --------------------------------------------------------------------------------------

struct LoopCase {
    LoopType type;
    // -1 loops without end.
    int loops;
    int frames; // of 1/60 s; each loop lasts 1 s
    float expectedX;
    // Counts finished loops, the last one included, whereas OnComplete runs once after the last of
    // them.
    int expectedStepCompletes;
    bool expectedActive;
};

// A linear local move of x from 0 to 10 over 1 s.
const LoopCase kLoopCases[] = {
    {LoopType::Restart, 3, 75, 2.5f, 1, true},      // second loop restarted from 0
    {LoopType::Restart, 3, 180, 10.0f, 3, false},   // ends at the end
    {LoopType::Yoyo, 2, 75, 7.5f, 1, true},         // coming back
    {LoopType::Yoyo, 2, 120, 0.0f, 2, false},       // back at the start
    {LoopType::Yoyo, 3, 180, 10.0f, 3, false},      // an odd count ends at the end
    {LoopType::Incremental, 2, 90, 15.0f, 1, true}, // the second loop goes from 10 to 20
    {LoopType::Incremental, 2, 120, 20.0f, 2, false},
    {LoopType::Restart, -1, 6015, 2.5f, 100, true}, // endless
    {LoopType::Yoyo, -1, 6045, 7.5f, 100, true},
};

// Frames turn into loops and a rest: 75 frames are one loop plus 0.25 s, so Restart is at 2.5 and
// Yoyo, on its way back, at 7.5. The endless cases run for 100.25 s and 100.75 s; after 100 loops
// a yoyo moves forwards again, which gives 7.5 at 0.75 s.
TEST_F(TweenTest, LoopsRestartYoyoAndIncrementAsAsked) {
    for (const LoopCase& c : kLoopCases) {
        World caseWorld;
        Transform& moved = caseWorld.CreateObject("Moved").GetTransform();
        int stepCompletes = 0;
        int completes = 0;
        Tween tween = DoLocalMoveX(moved, 10, 1)
                          .SetEase(Ease::Linear)
                          .SetLoops(c.loops, c.type)
                          .OnStepComplete([&] { ++stepCompletes; })
                          .OnComplete([&] { ++completes; });
        for (int i = 0; i < c.frames; ++i) {
            caseWorld.Step(kFrame);
        }
        const std::string name = "type " + std::to_string(static_cast<int>(c.type)) + ", loops " +
                                 std::to_string(c.loops) + ", frames " + std::to_string(c.frames);
        // A loose tolerance, as rounding of the frame times can show after several thousand
        // frames.
        EXPECT_NEAR(moved.LocalPosition().x, c.expectedX, 2e-4f) << name;
        EXPECT_EQ(stepCompletes, c.expectedStepCompletes) << name;
        EXPECT_EQ(tween.IsActive(), c.expectedActive) << name;
        EXPECT_EQ(completes, c.expectedActive ? 0 : 1) << name;
        if (!c.expectedActive) {
            // A finished tween has to stand on its end value itself, however many frames led
            // there.
            EXPECT_EQ(moved.LocalPosition().x, c.expectedX) << name << ": exactly";
        }
    }
}

TEST_F(TweenTest, RewindingAYoyoReturnsToTheAuthoredValueAndPauses) {
    const glm::vec3 authored(0.8f, 0.9f, 1.1f);
    transform.SetLocalScale(authored);
    Tween pulse = DoScale(transform, 1.04f, 0.3f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    // 27 frames are 0.45 s: the first 0.3 s grew the scale, and the remaining 0.15 s are on the
    // way back.
    Run(27); // inside the second, backward half
    // Makes sure that the rewind below has something to undo.
    ASSERT_NE(transform.LocalScale(), authored);

    // The return value counts the tweens found for this target.
    EXPECT_EQ(tweens.Rewind(transform), 1);
    EXPECT_EQ(transform.LocalScale(), authored);
    EXPECT_TRUE(pulse.IsActive());
    EXPECT_FALSE(pulse.IsPlaying());
    Run(10);
    EXPECT_EQ(transform.LocalScale(), authored);

    pulse.Play();
    // 18 frames are one forward half of 0.3 s. Had the rewind kept the old time of 0.45 s, the
    // tween would now be in the middle of its third half, near 0.92.
    Run(18);
    EXPECT_NEAR(transform.LocalScale().x, 1.04f, 1e-5f) << "plays again from the start";
}

// --- Control --------------------------------------------------------------------------------------

TEST_F(TweenTest, PauseHoldsTimeAndPlayResumes) {
    Tween tween = DoLocalMoveX(transform, 10, 1).SetEase(Ease::Linear);
    Run(30);
    tween.Pause();
    // Half a second passes in the World, but neither the tween's own time nor its value may move.
    Run(30);
    EXPECT_NEAR(tween.Elapsed(), 0.5f, 1e-5f);
    EXPECT_NEAR(transform.LocalPosition().x, 5.0f, 1e-4f);
    tween.Play();
    // Time resumes from 0.5 s, so 30 more frames reach the end.
    Run(30);
    EXPECT_EQ(transform.LocalPosition().x, 10.0f);
    EXPECT_FALSE(tween.IsActive());
}

// Each case acts on a linear tween at its halfway point, x = 5, and the checks follow without
// another step, so the call itself has to settle the value, the callbacks and the handle.
TEST_F(TweenTest, CompleteKillAndAutoKillSettleTheValueAsDocumented) {
    struct Case {
        const char* name;
        std::function<void(Tween&)> act;
        float expectedX;
        bool completed;
        bool active;
    };
    const Case cases[] = {
        {"Complete", [](Tween& t) { t.Complete(); }, 10.0f, true, false},
        {"Kill(true)", [](Tween& t) { t.Kill(true); }, 10.0f, true, false},
        {"Kill()", [](Tween& t) { t.Kill(); }, 5.0f, false, false},
        {"Complete without auto-kill",
         [](Tween& t) {
             // Has to come before Complete, which otherwise removes the tween and leaves the
             // handle inactive.
             t.SetAutoKill(false);
             t.Complete();
         },
         10.0f, true, true},
        {"Restart after a kept completion",
         [](Tween& t) {
             t.SetAutoKill(false);
             t.Complete();
             // Restart puts x back to 0 at once. The completion already counted stays at one,
             // because the new run has not ended.
             t.Restart();
         },
         0.0f, true, true},
    };
    for (const Case& c : cases) {
        World caseWorld;
        Transform& moved = caseWorld.CreateObject("Moved").GetTransform();
        int completes = 0;
        int kills = 0;
        Tween tween =
            DoLocalMoveX(moved, 10, 1).SetEase(Ease::Linear).OnComplete([&] { ++completes; }).OnKill([&] {
                ++kills;
            });
        for (int i = 0; i < 30; ++i) {
            caseWorld.Step(kFrame);
        }
        c.act(tween);
        EXPECT_NEAR(moved.LocalPosition().x, c.expectedX, 1e-4f) << c.name;
        EXPECT_EQ(completes, c.completed ? 1 : 0) << c.name;
        EXPECT_EQ(tween.IsActive(), c.active) << c.name;
        // OnKill runs exactly when the tween is gone, so a tween kept after completion has not
        // called it.
        EXPECT_EQ(kills, c.active ? 0 : 1) << c.name;
    }
}

TEST_F(TweenTest, HandleOfADeadTweenIsHarmless) {
    Tween tween = DoLocalMoveX(transform, 1, 0.1f);
    // The tween lasts 6 frames, so it is finished and removed by now.
    Run(10);
    ASSERT_FALSE(tween.IsActive());
    Tween reused = DoLocalMoveY(transform, 1, 1); // may take the freed record
    // The old handle must not reach a newer tween, even one that sits in the same record; the
    // checks on the new tween below would show it.
    tween.Kill();
    tween.Pause();
    tween.SetLoops(-1);
    EXPECT_TRUE(reused.IsActive());
    EXPECT_TRUE(reused.IsPlaying());
    // A handle without a live tween reports a duration of 0.
    EXPECT_EQ(tween.Duration(), 0.0f);
    // A handle that was not given a tween has to accept the same calls.
    Tween never;
    never.Kill();
    EXPECT_FALSE(never.IsActive());
}

// --- Time -----------------------------------------------------------------------------------------

TEST_F(TweenTest, ScaledTweensFollowTheTimeScaleAndUnscaledOnesIgnoreIt) {
    SceneObject& other = world.CreateObject("Other");
    Tween scaled = DoLocalMoveX(transform, 1, 1);
    // SetUpdate(true) makes the tween follow unscaled time.
    Tween unscaled = DoLocalMoveX(other.GetTransform(), 1, 1).SetUpdate(true);
    world.GetTime().SetTimeScale(0.0f);
    // One real second at scale 0: enough for the unscaled tween to finish, while the scaled one
    // must not advance at all.
    Run(60);
    EXPECT_EQ(transform.LocalPosition().x, 0.0f);
    EXPECT_EQ(scaled.Elapsed(), 0.0f);
    EXPECT_FALSE(unscaled.IsActive());
    EXPECT_EQ(other.GetTransform().LocalPosition().x, 1.0f);

    world.GetTime().SetTimeScale(2.0f);
    // The scaled tween still has its whole second ahead, and 30 frames at scale 2 cover it.
    Run(30);
    EXPECT_FALSE(scaled.IsActive()) << "1 scaled second passes in 0.5 real seconds at scale 2";
    EXPECT_EQ(transform.LocalPosition().x, 1.0f);
}

// --- Blendable moves ------------------------------------------------------------------------------

TEST_F(TweenTest, BlendableMovesAddTheirOffsetsToEachOtherAndToOtherCode) {
    transform.SetPosition({1, 1, 1});
    DoBlendableMoveBy(transform, {0, 2, 0}, 1).SetEase(Ease::Linear);
    DoBlendableMoveBy(transform, {3, 0, 1}, 0.5f).SetEase(Ease::Linear);
    Run(15);
    // A tween that wrote absolute positions would wipe this out in the next frame; these add only
    // their change since the last write, so the 10 survives.
    transform.Translate({0, 0, 10}); // other code moves it too
    Run(15);
    // At 0.5 s the second move is finished, 1 + 3 = 4, and the first is halfway, 1 + 1 = 2.
    EXPECT_NEAR(transform.Position().x, 4.0f, 1e-5f);
    EXPECT_NEAR(transform.Position().y, 2.0f, 1e-5f);
    Run(30);
    EXPECT_NEAR(transform.Position().x, 4.0f, 1e-5f);
    EXPECT_NEAR(transform.Position().y, 3.0f, 1e-5f);
    // The start of 1, the 1 from the second move and the 10 from the other code.
    EXPECT_NEAR(transform.Position().z, 12.0f, 1e-5f);
}

TEST_F(TweenTest, RewoundBlendableYoyoTakesBackItsOwnOffsetOnly) {
    transform.SetPosition({0, 0, 0});
    Tween bob = DoBlendableMoveBy(transform, {0, 0.5f, 0}, 0.5f)
                    .SetEase(Ease::InOutSine)
                    .SetLoops(-1, LoopType::Yoyo);
    DoBlendableMoveBy(transform, {1, 0, 0}, 0.25f);
    // After 40 frames, about 0.67 s, the bob is on its way back with some offset still applied,
    // and the move along x is finished.
    Run(40);
    // Only the bob's share of y is taken out; putting back the position from its start would also
    // undo the x move.
    bob.Rewind();
    EXPECT_NEAR(transform.Position().y, 0.0f, 1e-6f);
    EXPECT_NEAR(transform.Position().x, 1.0f, 1e-6f);
}

// --- Punches --------------------------------------------------------------------------------------

TEST_F(TweenTest, PunchesComeBackExactlyToTheStart) {
    const glm::vec3 startPosition(0.3f, -1.7f, 2.9f);
    const glm::vec3 startScale(1.1f, 0.7f, 1.3f);
    // Three ways to end a punch: running out of time, Complete and Kill(true). They must all give
    // back the start exactly, with no trace of the swing left by rounding.
    const std::function<void(Tween&, World&)> endings[] = {
        [](Tween&, World& w) {
            // One second is longer than the longest punch, so the first call finishes all three
            // tweens, and the two later calls find nothing left to run.
            for (int i = 0; i < 60; ++i) {
                w.Step(kFrame);
            }
        },
        [](Tween& t, World&) { t.Complete(); },
        [](Tween& t, World&) { t.Kill(true); },
    };
    for (const auto& ending : endings) {
        World caseWorld;
        Transform& punched = caseWorld.CreateObject("Punched").GetTransform();
        punched.SetLocalPosition(startPosition);
        punched.SetLocalScale(startScale);
        Tween position = DoPunchPosition(punched, {0.5f, 0.25f, 0}, 0.5f, 10, 1);
        Tween scale = DoPunchScale(punched, glm::vec3(0.1f), 0.25f, 5, 1);
        glm::vec3 uiScale = startScale; // a UI element's scale, reached through a getter and a setter
        Tween value =
            DoPunch([&] { return uiScale; }, [&](glm::vec3 v) { uiScale = v; }, glm::vec3(0.1f), 0.25f, 1, 1);
        // 7 frames are about 0.12 s, so even the punches of 0.25 s are still swinging when the
        // ending is applied.
        for (int i = 0; i < 7; ++i) {
            caseWorld.Step(kFrame);
        }
        // Without these checks a punch that did not move anything would pass the test as well.
        ASSERT_NE(punched.LocalPosition(), startPosition);
        ASSERT_NE(punched.LocalScale(), startScale);
        ASSERT_NE(uiScale, startScale);
        ending(position, caseWorld);
        ending(scale, caseWorld);
        ending(value, caseWorld);
        EXPECT_EQ(punched.LocalPosition(), startPosition);
        EXPECT_EQ(punched.LocalScale(), startScale);
        EXPECT_EQ(uiScale, startScale);
    }
}

TEST_F(TweenTest, PunchReachesThePunchAndElasticityLimitsTheSwingBack) {
    transform.SetLocalPosition({0, 0, 0});
    SceneObject& stiff = world.CreateObject("Stiff");
    // The two punches differ only in the last argument, the elasticity: 1 here and 0 below.
    DoPunchPosition(transform, {1, 0, 0}, 1.0f, 4, 1.0f).SetEase(Ease::Linear);
    DoPunchPosition(stiff.GetTransform(), {1, 0, 0}, 1.0f, 4, 0.0f).SetEase(Ease::Linear);
    // Starting from 0, the value both objects rest at, keeps stiffLowest at exactly 0 unless the
    // object goes below its start.
    float highest = 0, lowest = 0, stiffLowest = 0;
    for (int i = 0; i < 60; ++i) {
        // Sampled in each frame, because the extremes lie somewhere inside the second and are gone
        // at its end.
        world.Step(kFrame);
        highest = std::max(highest, transform.LocalPosition().x);
        lowest = std::min(lowest, transform.LocalPosition().x);
        stiffLowest = std::min(stiffLowest, stiff.GetTransform().LocalPosition().x);
    }
    EXPECT_NEAR(highest, 1.0f, 1e-3f);
    EXPECT_LT(lowest, -0.5f) << "elasticity 1 swings back past the start";
    EXPECT_GE(stiffLowest, 0.0f) << "elasticity 0 never swings back past the start";
}

TEST_F(TweenTest, PunchRotationReturnsToTheStartRotation) {
    const glm::quat start = Transform::EulerToQuat({0, 30, 0});
    transform.SetLocalRotation(start);
    // Read back from the transform, so that the comparisons use the rotation as it is stored.
    const glm::quat authored = transform.LocalRotation();
    Tween punch = DoPunchRotation(transform, {0, 0, 45}, 2.0f, 5, 1);
    Run(20);
    // The dot product is the cosine of half the angle, so 0.999 asks for a turn of more than about
    // 5 degrees.
    ASSERT_LT(std::abs(glm::dot(transform.LocalRotation(), authored)), 0.999f);
    punch.Complete();
    EXPECT_NEAR(std::abs(glm::dot(transform.LocalRotation(), authored)), 1.0f, 1e-6f);
}

TEST_F(TweenTest, ShakeJittersAndSettlesOnTheStart) {
    transform.SetLocalPosition({2, 2, 2});
    DoShakePosition(transform, 0.5f, {1, 1, 0}, 10);
    float farthest = 0;
    // Stops one frame before the end of the 30, so the last frame can be checked apart.
    for (int i = 0; i < 29; ++i) {
        world.Step(kFrame);
        farthest = std::max(farthest, glm::length(transform.LocalPosition() - glm::vec3(2)));
        EXPECT_EQ(transform.LocalPosition().z, 2.0f) << "no strength on z";
    }
    // The jitter has to be visible; a shake that stands still would also end on its start.
    EXPECT_GT(farthest, 0.2f);
    Run(1);
    EXPECT_EQ(transform.LocalPosition(), glm::vec3(2));
}

// --- Targets --------------------------------------------------------------------------------------

TEST_F(TweenTest, DestroyedTransformStopsItsTweensQuietly) {
    int callbacks = 0;
    Tween tween =
        DoMove(transform, {5, 5, 5}, 1).OnComplete([&] { ++callbacks; }).OnKill([&] { ++callbacks; });
    // A paused tween does not advance, yet it must be dropped with its target all the same.
    Tween paused = DoScale(transform, 2, 1);
    paused.Pause();
    Run(10);
    world.Destroy(object); // freed at the end of the next frame
    Run(2);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(paused.IsActive());
    // Both callbacks of the tween share the counter: losing the target counts neither as a
    // completion nor as a kill.
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(tweens.Count(), 0u);
}

TEST_F(TweenTest, DestroyedTargetStopsAValueTweenWithoutCallingItsSetter) {
    // The setter below writes through a reference to this widget, so a write after the widget is
    // freed would touch dead memory. Naming the widget as the target is what tells the tween to
    // stop.
    Widget& widget = object.AddComponent<Widget>();
    int writes = 0;
    Tween fade = DoFade([&widget] { return widget.alpha; },
                        [&widget, &writes](float alpha) {
                            ++writes;
                            widget.alpha = alpha;
                        },
                        0.0f, 1.0f, &widget);
    Run(10);
    // One write per frame and none when the tween is made, so the counter shows each frame in
    // which the setter ran.
    ASSERT_EQ(writes, 10);
    // Destroys the component alone; its object stays, so it is the component itself that the tween
    // has to watch.
    world.Destroy(widget);
    Run(1); // the component is freed at the end of this frame; the tween wrote once more before that
    const int writesBeforeFree = writes;
    Run(5);
    EXPECT_EQ(writes, writesBeforeFree);
    EXPECT_FALSE(fade.IsActive());
}

TEST_F(TweenTest, TargetSetByHandDiesWithItsObjectToo) {
    Widget& presenter = world.CreateObject("Presenter").AddComponent<Widget>();
    const glm::vec3 authored = transform.LocalScale();
    // The punch moves one object but names a component of another as its target, and the loss of
    // that target alone has to end it.
    Tween punch = DoPunchScale(transform, glm::vec3(0.1f), 1.0f, 5, 1).SetTarget(presenter);
    Run(10);
    world.Destroy(presenter.GetSceneObject());
    Run(2);
    EXPECT_FALSE(punch.IsActive());
    const glm::vec3 frozen = transform.LocalScale();
    Run(30);
    EXPECT_EQ(transform.LocalScale(), frozen) << "the transform itself lives on, unwritten";
    // The scale stays where the punch left it, since losing the target does not restore the start.
    EXPECT_NE(frozen, authored);
}

TEST_F(TweenTest, CallbackThatDestroysTheTargetAtOnceEndsTheTweenBeforeItsNextWrite) {
    int kills = 0;
    // The first loop ends in frame 6, and the same frame goes on to show the second loop.
    DoLocalMoveX(transform, 1, 0.1f)
        .SetLoops(3)
        .OnStepComplete([this] { world.DestroyImmediate(object); })
        .OnKill([&] { ++kills; });
    Run(10);
    // The object disappears in the middle of the tween's own step, so the target has to be checked
    // again after a callback and before the next write, not only at the start of the frame.
    EXPECT_EQ(tweens.Count(), 0u);
    // As with a delayed destroy, OnKill is not called.
    EXPECT_EQ(kills, 0);
}

TEST_F(TweenTest, KillCompleteAndRewindFindTweensByTheirTarget) {
    Widget& label = object.AddComponent<Widget>();
    SceneObject& other = world.CreateObject("Other");
    // SetTarget makes the tween answer to the label and no longer to the object it scales, as the
    // counts below show.
    Tween labelPunch = DoPunchScale(transform, glm::vec3(0.1f), 0.25f, 1, 1).SetTarget(label);
    Tween ownMove = DoLocalMoveX(transform, 3, 1);
    Tween otherMove = DoLocalMoveX(other.GetTransform(), 3, 1);
    Tween fade = DoFade([&] { return label.alpha; }, [&](float a) { label.alpha = a; }, 0, 1, &label);
    Run(6);

    EXPECT_TRUE(tweens.IsTweening(label));
    // Completing lands both tweens on their ends: the punch back on scale 1, the fade on alpha 0.
    EXPECT_EQ(tweens.Complete(label), 2) << "the punch and the fade name the label";
    EXPECT_EQ(transform.LocalScale(), glm::vec3(1));
    EXPECT_EQ(label.alpha, 0.0f);
    EXPECT_FALSE(labelPunch.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_TRUE(ownMove.IsPlaying()) << "a transform tween's target is its scene object, not the label";

    // A transform and its scene object find the same tween: Rewind is given the one here, and Kill
    // the other below.
    EXPECT_EQ(tweens.Rewind(other.GetTransform()), 1);
    EXPECT_EQ(other.GetTransform().LocalPosition().x, 0.0f);
    EXPECT_EQ(tweens.Kill(other), 1);
    EXPECT_FALSE(otherMove.IsActive());

    // With true the tween is completed before it is removed, so x lands on 3.
    EXPECT_EQ(tweens.Kill(object, true), 1);
    EXPECT_EQ(transform.LocalPosition().x, 3.0f);
    // Finding nothing is not an error and returns 0.
    EXPECT_EQ(tweens.Kill(label), 0);
    EXPECT_FALSE(tweens.IsTweening(object));
    EXPECT_EQ(tweens.Count(), 0u);
}

TEST_F(TweenTest, KillAllEndsEverything) {
    DoLocalMoveX(transform, 3, 1).SetLoops(-1);
    Sequence::Create(world).Append(DoScale(transform, 2, 1));
    float value = 0;
    DoValue(0, 1, 1, [&](float v) { value = v; });
    // Counts the tween inside the sequence too: the endless move, the sequence, its scale tween
    // and the value tween.
    EXPECT_EQ(tweens.Count(), 4u);
    // Returns 3 and not 4, because the scale tween goes with its sequence and is not counted by
    // itself.
    EXPECT_EQ(tweens.KillAll(true), 3);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(transform.LocalScale(), glm::vec3(2));
    EXPECT_EQ(tweens.Count(), 0u);
}

// --- Callbacks that change the set of tweens ----------------------------------------------------

TEST_F(TweenTest, CallbacksMayKillAndCreateTweensWhileTheSystemSteps) {
    SceneObject& other = world.CreateObject("Other");
    std::vector<std::string> events;
    Tween victim =
        DoLocalMoveX(other.GetTransform(), 1, 1).OnKill([&] { events.push_back("victim killed"); });
    Tween created;
    // Ends in frame 6, and its callback both removes a tween and adds one while the system is
    // still going through its tweens.
    DoLocalMoveX(transform, 1, 0.1f).OnComplete([&] {
        victim.Kill();
        created = DoLocalMoveY(transform, 1, 0.1f).OnComplete([&] { events.push_back("created done"); });
    });
    // Finishes a loop in frame 3 and kills itself in the callback, so its kill comes before the
    // victim's in the list of events.
    Tween selfKiller = DoLocalMoveZ(transform, 1, 0.05f).SetLoops(-1);
    selfKiller.OnStepComplete([&] {
        selfKiller.Kill();
        events.push_back("self killed");
    });
    float last = 0;
    // Declared before the tween is made, so that its own setter can use the handle; the setter
    // first runs in a later step, when the handle has been assigned.
    Tween killedBySetter;
    killedBySetter = DoValue(0, 1, 1, [&](float v) {
        last = v;
        // With OutQuad the value is about 0.098 in frame 3 and 0.129 in frame 4, so the kill
        // happens in frame 4 and last stays below 0.2.
        if (v > 0.1f) {
            killedBySetter.Kill();
        }
    });
    int completesAfterKill = 0;
    Tween killedOnLastWrite;
    killedOnLastWrite = DoValue(0, 1, 0.1f, [&](float v) {
                            // The comparison is exact because the last write delivers the end
                            // value itself, in frame 6.
                            if (v == 1.0f) {
                                killedOnLastWrite.Kill();
                            }
                        }).OnComplete([&] { ++completesAfterKill; });
    Run(6);
    EXPECT_EQ(events, (std::vector<std::string>{"self killed", "victim killed"}));
    EXPECT_FALSE(killedOnLastWrite.IsActive());
    EXPECT_EQ(completesAfterKill, 0) << "a tween killed by its own setter does not complete";
    EXPECT_TRUE(created.IsActive());
    // The tween made in frame 6 lasts 0.1 s, so it is finished by frame 12.
    Run(6);
    EXPECT_EQ(events.back(), "created done");
    EXPECT_FALSE(killedBySetter.IsActive());
    EXPECT_GT(last, 0.1f);
    EXPECT_LT(last, 0.2f);
    EXPECT_EQ(tweens.Count(), 0u);
}

// Any engine system a callback uses for the first time comes into being during the tween phase.
template <int N> class ProbeSystem : public IWorldSystem {
public:
    // N is not used for anything but to make separate types, since the World keeps its systems by
    // type.
    explicit ProbeSystem(World&) {}
    // The render phase comes after the tween phase, so a system made by a tween callback still
    // gets its turn in the same frame.
    SystemPhase Phase() const override { return SystemPhase::Render; }
    void Step(World&) override { ++steps; }
    int steps = 0;
};
using EarlySystem = ProbeSystem<0>;
using LateSystem = ProbeSystem<1>;

TEST_F(TweenTest, CallbackMayBringUpANewEngineSystem) {
    world.GetSystem<EarlySystem>(); // registered after the tween system, so the World's list must grow
    DoLocalMoveX(transform, 1, 0.1f).OnComplete([this] { world.GetSystem<LateSystem>(); });
    // The move ends in frame 6, where the callback makes the system; frames 6 and 7 then give the
    // two steps expected below.
    Run(7);
    // FindSystem only looks, whereas GetSystem would make the system here and hide a failure.
    // ASSERT is used because the next line dereferences the pointer.
    ASSERT_NE(world.FindSystem<LateSystem>(), nullptr);
    EXPECT_EQ(world.FindSystem<LateSystem>()->steps, 2) << "stepped from the frame it was made in";
}

// --- Routines -------------------------------------------------------------------------------------

Routine AwaitTween(Tween tween, bool& resumed) {
    // The handle is passed by value and so lives in the coroutine, but resumed is a reference and
    // must outlive it. The wait ends in the same way for a completed and for a killed tween.
    co_await tween.Awaiter();
    resumed = true;
}

TEST_F(TweenTest, RoutineAwaitingATweenResumesOnceItCompletesOrIsKilled) {
    Widget& host = object.AddComponent<Widget>();
    bool completedResumed = false;
    bool killedResumed = false;
    Tween move = DoLocalMoveX(transform, 1, 0.5f);
    // Loops without end, so only the Kill below can release the second routine.
    Tween endless = DoLocalMoveY(transform, 1, 0.5f).SetLoops(-1);
    host.StartRoutine(AwaitTween(move, completedResumed));
    host.StartRoutine(AwaitTween(endless, killedResumed));
    while (move.IsActive()) {
        // The routine must not go on while the tween it waits for is still active.
        EXPECT_FALSE(completedResumed);
        world.Step(0.1f);
    }
    // The tween ended in the last step of the loop; one more step gives the routine its turn.
    world.Step(0.1f);
    EXPECT_TRUE(completedResumed);
    EXPECT_FALSE(killedResumed);
    // Killed between two frames, and the next step has to resume the routine.
    endless.Kill();
    world.Step(0.1f);
    EXPECT_TRUE(killedResumed);
}

} // namespace
