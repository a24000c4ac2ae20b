/*
 * Builds sequences out of tweens, intervals and callbacks, steps a World by fixed frame times and
 * checks what the setters wrote, which callbacks ran and whether the handles are still active. A
 * sequence is laid out first and runs once the World steps; from then on it refuses further items.
 * The tests follow it through layout, loops, rewinding, completion, the loss of a target and a
 * routine that waits for it. Tests with a table of cases give each case its own World, and the
 * others share the fixture's World and object.
 */
#include "TweenFixture.h"

#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace {

using namespace TweenTesting;

using SequenceTest = TweenFixture;

// Lies outside the 0 to 1 that the value tweens here write, so a variable still holding it shows
// that its setter has not run yet.
constexpr float kUnwritten = -1.0f;

// Steps of 0.25 s are exact in binary, so timeline positions land exactly on the layout's times.
constexpr float kQuarter = 0.25f;

// The layout on the timeline: a runs 0 to 1, b is joined to it at 0 to 0.5, the interval fills 1
// to 1.5, the callback sits at 1.5, c is inserted at 0.25 to 0.75, and d runs 1.5 to 2. Inserting
// c does not move the point where the next Append goes, because c ends before the sequence does.
TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbackFollowTheirLayout) {
    float a = kUnwritten, b = kUnwritten, c = kUnwritten, d = kUnwritten;
    std::vector<std::string> events;
    bool completed = false;
    Sequence sequence = Sequence::Create(world)
                            .Append(DoValue(0, 1, 1.0f, [&](float v) { a = v; }).SetEase(Ease::Linear))
                            .Join(DoValue(0, 1, 0.5f, [&](float v) { b = v; }).SetEase(Ease::Linear))
                            .AppendInterval(0.5f)
                            .AppendCallback([&] { events.push_back("callback"); })
                            .Insert(0.25f, DoValue(0, 1, 0.5f, [&](float v) { c = v; }).SetEase(Ease::Linear))
                            .Append(DoValue(0, 1, 0.5f, [&](float v) {
                                        // Records the first write only; it must come before the
                                        // assignment below, which overwrites the marker.
                                        if (d == kUnwritten) {
                                            events.push_back("d starts");
                                        }
                                        d = v;
                                    }).SetEase(Ease::Linear));
    sequence.OnComplete([&] { completed = true; });
    // 1 s for a, 0.5 s for the interval and 0.5 s for d; the joined and inserted tweens overlap a
    // and add nothing.
    EXPECT_EQ(sequence.Duration(), 2.0f);

    // Expected state after one step: row i is checked at (i + 1) * 0.25 s, so the eight rows end
    // at 2 s.
    struct Row {
        float a, b, c, d;
        std::size_t events;
    };
    const Row rows[] = {
        {0.25f, 0.5f, 0.0f, kUnwritten, 0}, // 0.25: c reached at its insertion time
        {0.5f, 1.0f, 0.5f, kUnwritten, 0},  // 0.5: the joined tween ends with the first half of a
        {0.75f, 1.0f, 1.0f, kUnwritten, 0}, {1.0f, 1.0f, 1.0f, kUnwritten, 0},
        {1.0f, 1.0f, 1.0f, kUnwritten, 0}, // the interval
        {1.0f, 1.0f, 1.0f, 0.0f, 2},       // 1.5: the callback, then the tween appended after it
        {1.0f, 1.0f, 1.0f, 0.5f, 2},        {1.0f, 1.0f, 1.0f, 1.0f, 2},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        // Checked before the step, so the sequence may complete in the last step but not in an
        // earlier one.
        EXPECT_FALSE(completed) << "step " << i;
        world.Step(kQuarter);
        const Row& row = rows[i];
        EXPECT_EQ(a, row.a) << "step " << i + 1;
        EXPECT_EQ(b, row.b) << "step " << i + 1;
        EXPECT_EQ(c, row.c) << "step " << i + 1;
        EXPECT_EQ(d, row.d) << "step " << i + 1;
        EXPECT_EQ(events.size(), row.events) << "step " << i + 1;
    }
    // Both fall at 1.5 s, where items run in the order they were added.
    EXPECT_EQ(events, (std::vector<std::string>{"callback", "d starts"}));
    EXPECT_TRUE(completed);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, PrependPutsItemsBeforeEverythingElse) {
    float a = kUnwritten, b = kUnwritten;
    Sequence sequence = Sequence::Create(world)
                            .Append(DoValue(0, 1, 0.5f, [&](float v) { a = v; }).SetEase(Ease::Linear))
                            .Prepend(DoValue(0, 1, 0.25f, [&](float v) { b = v; }).SetEase(Ease::Linear))
                            .PrependInterval(0.25f);
    EXPECT_EQ(sequence.Duration(), 1.0f);
    world.Step(kQuarter);
    // The timeline stands at b's start, so b has received its start value while a is still
    // untouched.
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(a, kUnwritten);
    world.Step(kQuarter);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(a, 0.0f);
    // A single step of 0.5 s that carries a from its start to its end.
    world.Step(2 * kQuarter);
    EXPECT_EQ(a, 1.0f);
}

// One run of a sequence with two loops: how far to step it, and what x and the two callback
// counters must show then.
struct SequenceLoopCase {
    LoopType type;
    int steps; // of 0.25 s; one loop lasts 1 s
    float expected;
    int callbacks;        // at 0.25
    int callbacksAtStart; // at 0
    bool active;
};

// x goes 0 -> -1 in the first half of the timeline, then -> 1; callbacks sit at 0 and 0.25.
const SequenceLoopCase kSequenceLoopCases[] = {
    {LoopType::Restart, 1, -0.5f, 1, 1, true},
    {LoopType::Restart, 5, -0.5f, 2, 2, true}, // second loop: back to the authored 0, then on
    {LoopType::Restart, 8, 1.0f, 2, 2, false},
    {LoopType::Yoyo, 5, 0.0f, 1, 1, true},  // timeline at 0.75 on the way back
    {LoopType::Yoyo, 7, -0.5f, 2, 1, true}, // the callback at 0.25 ran again on the way back
    {LoopType::Yoyo, 8, 0.0f, 2, 2, false}, // back at the authored start, and at the callback at 0
};

// The second tween is given only its end value and reads its start, -1, from x when it begins. A
// restarted loop has to run from the authored 0: after 5 steps x is halfway from 0 to -1, which is
// -0.5, whereas starting from the 1 left by the first loop would give 0.
TEST_F(SequenceTest, LoopsRestartFromTheAuthoredStartOrPlayBackwards) {
    for (const SequenceLoopCase& c : kSequenceLoopCases) {
        World caseWorld;
        float x = 0;
        int callbacks = 0;
        int callbacksAtStart = 0;
        const auto get = [&] { return x; };
        const auto set = [&](float v) { x = v; };
        Sequence sequence = Sequence::Create(caseWorld)
                                .Append(DoFloat(get, set, -1, 0.5f).SetEase(Ease::Linear))
                                .Append(DoFloat(get, set, 1, 0.5f).SetEase(Ease::Linear))
                                .InsertCallback(0.25f, [&] { ++callbacks; })
                                .InsertCallback(0, [&] { ++callbacksAtStart; });
        sequence.SetLoops(2, c.type);
        for (int i = 0; i < c.steps; ++i) {
            caseWorld.Step(kQuarter);
        }
        const std::string name =
            "type " + std::to_string(static_cast<int>(c.type)) + ", steps " + std::to_string(c.steps);
        EXPECT_EQ(x, c.expected) << name;
        EXPECT_EQ(callbacks, c.callbacks) << name;
        EXPECT_EQ(callbacksAtStart, c.callbacksAtStart) << name;
        EXPECT_EQ(sequence.IsActive(), c.active) << name;
    }
}

// Gives the angle a sign so that small turns either way compare directly: 356 becomes -4, and 180
// stays 180.
float AngleZ(const Transform& transform) {
    float z = transform.LocalEulerAngles().z;
    return z > 180.0f ? z - 360.0f : z;
}

TEST_F(SequenceTest, RewoundShakeRestsUntilRestartedAndRewindsToItsStart) {
    // Exact in binary, like kQuarter, and four of them make up one tween of 0.25 s.
    constexpr float kSixteenth = 1.0f / 16.0f;
    Sequence shake = Sequence::Create(world)
                         .Append(DoLocalRotate(transform, {0, 0, -4}, 0.25f).SetEase(Ease::Linear))
                         .Append(DoLocalRotate(transform, {0, 0, 4}, 0.25f).SetEase(Ease::Linear));
    shake.SetLoops(-1);
    // Rewinding before the first step also pauses, so the 30 frames that follow must leave the
    // rotation untouched.
    shake.Rewind();
    Run(30);
    EXPECT_TRUE(shake.IsActive());
    EXPECT_FALSE(shake.IsPlaying());
    EXPECT_EQ(transform.LocalRotation(), glm::quat(1, 0, 0, 0));

    shake.Restart();
    Run(4, kSixteenth);
    EXPECT_NEAR(AngleZ(transform), -4.0f, 1e-3f);
    Run(3, kSixteenth);
    EXPECT_NEAR(AngleZ(transform), 2.0f, 1e-3f) << "three quarters of the way from -4 to 4";
    // Undoes both tweens: the second began at -4, so going back to its start alone would leave the
    // object turned.
    shake.Rewind();
    EXPECT_NEAR(AngleZ(transform), 0.0f, 1e-4f) << "the first tween's start, not the second's";

    shake.Restart();
    // 9/16 s is one loop of 0.5 s plus 1/16 s, a quarter of the first tween's way from 0 to -4.
    Run(9, kSixteenth);
    EXPECT_NEAR(AngleZ(transform), -1.0f, 1e-3f) << "each loop starts over from the start rotation";

    shake.Rewind();
    EXPECT_NEAR(AngleZ(transform), 0.0f, 1e-4f);
    Run(10);
    EXPECT_NEAR(AngleZ(transform), 0.0f, 1e-4f);
}

// Once appended, the child is driven by the sequence: its handle still reports its state, but Kill
// and Pause through it are refused with a warning. Its own callbacks keep working.
TEST_F(SequenceTest, TweensInsideBelongToTheSequence) {
    int childCompletes = 0, childKills = 0, sequenceCompletes = 0;
    Tween child =
        DoLocalMoveX(transform, 1, 0.5f).OnComplete([&] { ++childCompletes; }).OnKill([&] { ++childKills; });
    Sequence sequence = Sequence::Create(world).Append(child);
    sequence.SetLoops(2).OnComplete([&] { ++sequenceCompletes; });

    child.Kill();
    child.Pause();
    EXPECT_TRUE(world.GetLog().Contains(LogLevel::Warning, "inside a sequence"));
    // At 0.1 s the child is still inside its 0.5 s, so it would show here if the kill or the pause
    // had taken effect.
    Run(6);
    EXPECT_TRUE(child.IsActive());
    EXPECT_TRUE(child.IsPlaying());

    // 66 frames in all, or 1.1 s, which is past the two loops of 0.5 s.
    Run(60);
    EXPECT_EQ(childCompletes, 2) << "once per loop of the sequence";
    EXPECT_EQ(sequenceCompletes, 1);
    EXPECT_EQ(childKills, 1) << "killed with its sequence";
    EXPECT_FALSE(child.IsActive());
    EXPECT_EQ(transform.LocalPosition().x, 1.0f);
}

TEST_F(SequenceTest, AddingToAStartedSequenceOrAddingAStartedTweenIsRefused) {
    Tween started = DoLocalMoveY(transform, 1, 1);
    Sequence sequence = Sequence::Create(world).Append(DoLocalMoveX(transform, 1, 1));
    // One step is enough to start both the free tween and the sequence, and after that neither may
    // be combined any more.
    Run(1);
    sequence.Append(DoLocalMoveZ(transform, 1, 1));
    EXPECT_EQ(sequence.Duration(), 1.0f);
    Sequence other = Sequence::Create(world).Append(started);
    EXPECT_EQ(other.Duration(), 0.0f);
    // One warning for each of the two refusals.
    EXPECT_EQ(world.GetLog().Count(LogLevel::Warning), 2u);
    Run(1);
    EXPECT_TRUE(started.IsPlaying()) << "the refused tween plays on by itself";
}

TEST_F(SequenceTest, CompleteJumpsToTheEndWithoutInternalCallbacks) {
    float a = kUnwritten, b = kUnwritten;
    int internal = 0, completes = 0;
    Sequence sequence = Sequence::Create(world)
                            .Append(DoValue(0, 1, 1, [&](float v) { a = v; }))
                            .AppendCallback([&] { ++internal; })
                            .Append(DoValue(0, 1, 1, [&](float v) { b = v; }));
    sequence.OnComplete([&] { ++completes; });
    // Stops at 0.5 s, with a under way, the callback at 1 s still ahead and b not begun.
    Run(30);
    sequence.Complete();
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f) << "a tween not reached yet is sent to its end too";
    EXPECT_EQ(internal, 0);
    // The sequence's own OnComplete runs although the callback on the timeline was skipped.
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, FloatingTextRisesFadesAndDestroysItselfAtTheEnd) {
    SceneObject& text = world.CreateObject("FloatingText");
    Widget& group = text.AddComponent<Widget>();
    text.GetTransform().SetPosition({1, 0, 0});
    // The handle is not kept, as the tween system runs the sequence without it. The move takes 0
    // to 1 s and the fade 0.5 to 1.5 s, so OnComplete destroys the object after 90 frames.
    Sequence::Create(world)
        .Insert(0, DoBlendableMoveBy(text.GetTransform(), {0, 2, 0}, 1))
        .Insert(0.5f, DoFade([&group] { return group.alpha; }, [&group](float alpha) { group.alpha = alpha; },
                             0, 1, &group))
        .OnComplete([this, &text] { world.Destroy(text); });
    Run(30);
    EXPECT_NEAR(group.alpha, 1.0f, 1e-6f) << "the fade starts at 0.5 s";
    // Halfway in time, the default OutQuad is at 0.75, and 0.75 * 2 is 1.5.
    EXPECT_NEAR(text.GetTransform().Position().y, 1.5f, 1e-4f);
    Run(30);
    EXPECT_NEAR(text.GetTransform().Position().y, 2.0f, 1e-5f) << "stops rising after 1 s";
    EXPECT_GT(group.alpha, 0.0f) << "and keeps fading in place";
    Run(30);
    EXPECT_EQ(world.FindObject("FloatingText"), nullptr);
    EXPECT_EQ(tweens.Count(), 0u);
}

TEST_F(SequenceTest, LosingTheTargetOfAnyTweenInsideEndsTheSequenceQuietly) {
    SceneObject& first = world.CreateObject("First");
    SceneObject& second = world.CreateObject("Second");
    int callbacks = 0;
    Sequence sequence = Sequence::Create(world)
                            .Append(DoLocalMoveX(first.GetTransform(), 1, 0.5f))
                            .Append(DoLocalMoveX(second.GetTransform(), 1, 0.5f));
    // One counter serves both callbacks, so 0 proves that neither ran.
    sequence.OnComplete([&] { ++callbacks; }).OnKill([&] { ++callbacks; });
    Run(10);
    world.Destroy(second); // not reached by the timeline yet
    // The object is freed at the end of the first frame, and the second lets the sequence notice.
    Run(2);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_EQ(callbacks, 0);
    // The first object lives on, so this shows that its half-finished tween stopped along with the
    // sequence.
    const float frozen = first.GetTransform().LocalPosition().x;
    Run(30);
    EXPECT_EQ(first.GetTransform().LocalPosition().x, frozen);
    EXPECT_EQ(tweens.Count(), 0u);
}

// The references are not copied into the coroutine, so root, seat and seated must outlive it. The
// turn of 0.3 s is joined to the jump of 0.5 s, hence the wait lasts 0.5 s.
Routine SitDown(Transform& root, const Transform& seat, bool& seated) {
    Sequence jump = Sequence::Create(root.GetSceneObject().GetWorld())
                        .Append(DoJump(root, seat.Position(), 0, 1, 0.5f))
                        .Join(DoRotateQuaternion(root, seat.Rotation(), 0.3f));
    // EXPECT and not ASSERT, because a failing ASSERT uses a plain return, which a coroutine does
    // not allow.
    EXPECT_EQ(jump.Duration(), 0.5f);
    co_await jump.Awaiter();
    seated = true;
}

TEST_F(SequenceTest, RoutineWaitsForAJumpAndTurnToComplete) {
    Widget& host = object.AddComponent<Widget>();
    SceneObject& seat = world.CreateObject("Seat");
    seat.GetTransform().SetPositionAndRotation({2, 0, 3}, Transform::EulerToQuat({0, 90, 0}));
    bool seated = false;
    host.StartRoutine(SitDown(transform, seat.GetTransform(), seated));
    for (int i = 0; i < 5; ++i) {
        world.Step(0.1f);
        EXPECT_FALSE(seated) << "step " << i + 1;
    }
    // The five steps above cover the 0.5 s of the jump; the routine has to have resumed by the
    // sixth.
    world.Step(0.1f);
    EXPECT_TRUE(seated);
    EXPECT_EQ(transform.Position(), glm::vec3(2, 0, 3));
    // A quaternion and its negation describe the same rotation, so only the size of the dot
    // product counts.
    EXPECT_NEAR(std::abs(glm::dot(transform.Rotation(), seat.GetTransform().Rotation())), 1.0f, 1e-6f);
}

} // namespace
