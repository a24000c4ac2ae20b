// The effects of the shipped market, headless and stepped with fixed frames: the coins of a sale at
// its desk, the sparkles of an unlock and of a level-up (and none for what a save restores), and
// the reduce-motion switch, which stills punches, pulses and wobbles and calms the coins.
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiCamera.h"
#include "game/applicationsetup/MotionSection.h"
#include "game/economy/PlayerLevel.h"
#include "game/economy/PlayerResources.h"
#include "game/market/MarketSection.h"
#include "game/market/cashdesks/CashDesk.h"
#include "game/market/cashdesks/CashDeskEffects.h"
#include "game/support/GameWorld.h"
#include "game/ui/presenters/LevelUpButtonPresenter.h"
#include "game/visuals/AssignCameraToCanvas.h"
#include "game/visuals/IconShakeTween.h"
#include "game/visuals/LookAtCameraPlane.h"
#include "game/visuals/PunchTween.h"
#include "game/visuals/UnlockEffects.h"

#include <glm/gtx/quaternion.hpp>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Larkspur::Economy::PlayerLevel;
using Larkspur::Economy::PlayerResources;
using Larkspur::Market::CashDesks::CashDesk;
using Larkspur::Market::CashDesks::CashDeskEffects;

// Runs the game without a window and judges its visual effects by counting particles, reading
// transforms and asking components whether they are moving. The first fixture builds the game from
// its content directory and offers helpers that find desks, wait for a sale and flip the motion
// setting. Its tests cause one event, then look either at once or after a number of frames. The
// second fixture builds a game without that content and checks two camera helpers on objects the
// tests make themselves. GoogleTest constructs a new fixture for each test, so none sees another's
// objects.
constexpr float Frame = 1.0f / 60;

// An effect keeps its variants as child objects, and the version is the name of the child whose
// particle system is wanted: "Lively" or "Calm" in the tests below.
Engine::ParticleSystem& Particles(Engine::SceneObject& effect, const char* version) {
    Engine::SceneObject* child = effect.FindChild(version);
    EXPECT_NE(child, nullptr) << effect.Name() << "/" << version;
    return *child->GetComponent<Engine::ParticleSystem>();
}

// glm's roll is the turn about z in radians, here given in degrees. It is signed, so callers that
// only ask how far something is tilted take the absolute value.
float ZAngle(const Engine::Transform& transform) {
    return glm::degrees(glm::roll(transform.LocalRotation()));
}

class VisualEffectsTest : public ::testing::Test {
protected:
    VisualEffectsTest() { Start(); }
    // Kept apart from the constructor because the save test calls it a second time, after a
    // restart, to build the game again within one fixture.
    void Start() {
        game.BuildGame(LARKSPUR_CONTENT_DIR);
        game.Step(Frame, 2);
    }
    Engine::World& World() { return game.World(); }
    // The added half rounds to the nearest frame: 0.5 s gives 30 frames, and a quotient that
    // floating point leaves at 17.999 gives 18, where the bare cast would drop one.
    void StepSeconds(float seconds) { game.Step(Frame, static_cast<int>(seconds / Frame + 0.5f)); }
    void SetReduceMotion(bool reduce) {
        // The section object lasts for this line only. The change has to reach components already
        // in the scene without a frame being run, as several tests read them straight after this
        // call.
        Larkspur::ApplicationSetup::Settings::Sections::MotionSection().SetReduceMotion(reduce);
    }
    // The first desk that is open from the start, and one of the same section that is locked.
    CashDesk& OpenDesk() {
        for (CashDesk* desk : World().FindObjectsOfType<CashDesk>()) {
            if (desk->Unlocked().Value()) {
                return *desk;
            }
        }
        // ADD_FAILURE marks the test as failed but does not leave the function, and a reference
        // still has to be returned, so some desk stands in.
        ADD_FAILURE() << "no open desk";
        return *World().FindObjectOfType<CashDesk>();
    }
    CashDesk& LockedDesk() {
        for (CashDesk* desk : World().FindObjectsOfType<CashDesk>(true)) {
            auto* section = desk->GetComponentInParent<Larkspur::Market::MarketSection>();
            // Takes the first locked desk whose section is open, whichever section that is. A desk
            // with no section above it is passed over by the null check.
            if (!desk->Unlocked().Value() && section && section->Unlocked().Value()) {
                return *desk;
            }
        }
        ADD_FAILURE() << "no locked desk in an open section";
        return *World().FindObjectOfType<CashDesk>();
    }
    // Steps until the desk's next sale; its coin bursts as seen at that moment.
    struct Sale {
        std::size_t lively = 0;
        std::size_t calm = 0;
        // Stays at the origin when neither version has a particle at the sale.
        glm::vec3 firstCoin{0};
    };
    Sale NextSale(CashDesk& desk) {
        Engine::SceneObject& burst = *desk.GetSceneObject().FindChild("Coin burst");
        Sale sale;
        bool sold = false;
        // The counts are taken inside the event, before the rest of the frame can move or add
        // particles. The handler overwrites its result, so with two sales in one frame the later
        // one would be reported.
        Engine::Subscription watch = desk.ServiceFinished.Subscribe([&](CashDesk&, double) {
            sold = true;
            sale.lively = Particles(burst, "Lively").ParticleCount();
            sale.calm = Particles(burst, "Calm").ParticleCount();
            // Falls back to the calm coins when no lively ones are out, so the same helper serves
            // both motion settings.
            const Engine::ParticleSystem& shown =
                sale.lively ? Particles(burst, "Lively") : Particles(burst, "Calm");
            if (shown.ParticleCount() > 0) {
                // Reads the coin at the highest index in use. The check above keeps the unsigned
                // count from wrapping round at zero.
                sale.firstCoin = shown.GetParticle(shown.ParticleCount() - 1).position;
            }
        });
        // Stops in the frame of the sale, or after 3600 frames, which are 60 seconds of game time,
        // so that a desk that never sells fails the test and does not hang it.
        for (int frame = 0; frame < 60 * 60 && !sold; ++frame) {
            game.Step(Frame);
        }
        // The handler holds references to locals of this call, so it has to be gone before they
        // are.
        watch.Dispose();
        EXPECT_TRUE(sold) << "a sale within a minute";
        return sale;
    }

    Larkspur::Testing::GameWorld game;
};

TEST_F(VisualEffectsTest, EverySaleBurstsCoinsOverItsTillThatFallAndFadeIntoAReusedPool) {
    CashDesk& desk = OpenDesk();
    Engine::SceneObject& burst = *desk.GetSceneObject().FindChild("Coin burst");
    Engine::ParticleSystem& coins = Particles(burst, "Lively");
    // The address of the particle storage, noted before the first sale. Finding the same address
    // after three sales shows that none of them moved the pool to new memory.
    const Engine::Particle* pool = coins.PoolData();
    const glm::vec3 till = burst.GetTransform().Position();

    for (int sale = 0; sale < 3; ++sale) {
        SCOPED_TRACE(sale);
        const Sale seen = NextSale(desk);
        EXPECT_GE(seen.lively, 6u) << "the coins are out in the frame of the sale";
        EXPECT_EQ(seen.calm, 0u);
        EXPECT_LT(glm::distance(seen.firstCoin, till), 0.2f) << "born over this desk's till";
        StepSeconds(1.0f);
        // Only an upper bound: a second after the sale, the coin at index 0 must be less than 1.5
        // units above the till.
        EXPECT_LT(coins.GetParticle(0).position.y, till.y + 1.5f) << "falling";
    }
    EXPECT_EQ(coins.PoolData(), pool);
    EXPECT_EQ(coins.DroppedCount(), 0u);
    // Each desk has a burst of its own, so a sale that set off the effect at the wrong desk would
    // show up in these counts.
    for (CashDesk* other : World().FindObjectsOfType<CashDesk>(true)) {
        if (other != &desk) {
            EXPECT_EQ(Particles(*other->GetSceneObject().FindChild("Coin burst"), "Lively").ParticleCount(),
                      0u)
                << "only the desk that sold";
        }
    }
}

TEST_F(VisualEffectsTest, WithReducedMotionASaleShowsTheCalmCoinsOnly) {
    SetReduceMotion(true);
    const Sale seen = NextSale(OpenDesk());
    EXPECT_EQ(seen.lively, 0u);
    EXPECT_EQ(seen.calm, 3u);
}

TEST_F(VisualEffectsTest, AnUnlockSparklesOnceAndAnUnlockRestoredFromTheSaveDoesNot) {
    CashDesk& desk = LockedDesk();
    const std::string path = desk.GetSceneObject().Name();
    Engine::SceneObject& sparkles = *desk.GetSceneObject().FindChild("Unlock sparkles");
    auto& effects = *sparkles.GetComponent<Larkspur::Visuals::UnlockEffects>();
    // A second passes before the first check, so an effect wrongly set off while the game starts
    // would already have been counted.
    StepSeconds(1.0f);
    EXPECT_EQ(effects.InvokeCount(), 0);
    EXPECT_FALSE(Particles(sparkles, "Lively").IsAlive());

    desk.Unlock();
    // No frame runs between the unlock and these checks: the sparkles have to start within the
    // call itself.
    EXPECT_EQ(effects.InvokeCount(), 1);
    EXPECT_GT(Particles(sparkles, "Lively").ParticleCount(), 10u);
    // Unlocking an open desk again must not count as news. The two seconds that follow also let
    // the first sparkles die out.
    desk.Unlock();
    StepSeconds(2.0f);
    EXPECT_EQ(effects.InvokeCount(), 1) << "once";
    EXPECT_FALSE(Particles(sparkles, "Lively").IsAlive()) << "over";

    // Relies on the last section found being locked. The assertion ends the test here if the
    // content no longer has it so, as unlocking an open section would prove nothing.
    auto* section = World().FindObjectsOfType<Larkspur::Market::MarketSection>(true).back();
    ASSERT_FALSE(section->Unlocked().Value());
    auto* sectionSparkles = section->GetSceneObject()
                                .FindChild("Unlock sparkles")
                                ->GetComponent<Larkspur::Visuals::UnlockEffects>();
    section->Unlock();
    EXPECT_EQ(sectionSparkles->InvokeCount(), 1) << "a section too";

    // The save now holds an unlocked desk and an unlocked section. Nothing found before this point
    // is used afterwards; the effects are looked up anew in the rebuilt game.
    game.PauseAndRestart();
    Start();
    StepSeconds(1.0f);
    int restored = 0;
    for (auto* unlock : World().FindObjectsOfType<Larkspur::Visuals::UnlockEffects>(true)) {
        // Summed over the effects found, so a single one that fired for a restored unlock is
        // enough to fail the test.
        restored += unlock->InvokeCount();
    }
    EXPECT_EQ(restored, 0) << "the save's unlocks are no news";
}

TEST_F(VisualEffectsTest, ALevelUpShowersSparklesInFrontOfTheCamera) {
    Engine::SceneObject& sparkles = *World().FindObject("Camera/Level-up sparkles");
    EXPECT_FALSE(Particles(sparkles, "Lively").IsAlive()) << "not for the starting level";
    PlayerLevel::GetInstance()->LevelUp();
    EXPECT_GT(Particles(sparkles, "Lively").ParticleCount(), 20u);
    // The shower has to be over before the second level-up, or its leftover particles would be
    // taken for lively ones under reduced motion.
    StepSeconds(3.0f);
    EXPECT_FALSE(Particles(sparkles, "Lively").IsAlive());

    SetReduceMotion(true);
    PlayerLevel::GetInstance()->LevelUp();
    EXPECT_FALSE(Particles(sparkles, "Lively").IsAlive());
    EXPECT_GT(Particles(sparkles, "Calm").ParticleCount(), 0u);
}

TEST_F(VisualEffectsTest, ReducedMotionStillsTheMoneyPunchTheLevelPulseAndTheStarsShake) {
    Engine::Transform& money = World().FindObject("HUD/Money/Amount")->GetTransform();
    Engine::Transform& star = World().FindObject("HUD/Level/Icon")->GetTransform();
    auto& pulse =
        *World().FindObject("HUD/Level")->GetComponent<Larkspur::UI::Presenters::LevelUpButtonPresenter>();
    auto& shake = *World().FindObject("HUD/Level/Icon")->GetComponent<Larkspur::Visuals::IconShakeTween>();
    // A copy of the scale at rest, taken before any money is earned. Later readings are compared
    // with it exactly.
    const glm::vec3 moneyScale = money.LocalScale();
    EXPECT_FALSE(shake.Wanted()) << "no level ready yet";
    EXPECT_EQ(ZAngle(star), 0.0f);

    struct Look {
        bool moneyPunched;
        bool pulsing;
        bool shaking;
    };
    // Earns twice what the next level asks for, so that a level is ready, and reads all three
    // motions four frames later, about 0.07 s into them. The half second afterwards gives the
    // punch time to end before the scale is compared again.
    const auto look = [&] {
        PlayerResources::GetInstance()->EarnMoney(PlayerLevel::GetInstance()->NextLevelMoney().Value() * 2);
        game.Step(Frame, 4);
        Look seen{money.LocalScale() != moneyScale, pulse.Animating(), std::abs(ZAngle(star)) > 0.5f};
        StepSeconds(0.5f);
        return seen;
    };
    const Look lively = look();
    EXPECT_TRUE(lively.moneyPunched);
    EXPECT_TRUE(lively.pulsing);
    EXPECT_TRUE(lively.shaking);
    EXPECT_TRUE(shake.Wanted());

    SetReduceMotion(true);
    // Read with no frame in between: the switch itself has to stop the motion and put the star
    // back upright.
    EXPECT_FALSE(pulse.Animating()) << "the pulse stops at the switch";
    EXPECT_FALSE(shake.Shaking()) << "so does the shake";
    EXPECT_NEAR(ZAngle(star), 0.0f, 1e-3f) << "back at rest";
    const Look calm = look();
    EXPECT_FALSE(calm.moneyPunched);
    EXPECT_FALSE(calm.pulsing);
    EXPECT_FALSE(calm.shaking);
    EXPECT_EQ(money.LocalScale(), moneyScale);

    SetReduceMotion(false);
    // Nothing is earned between the switch and this check, so both components must still know,
    // after standing still, that a level is waiting.
    EXPECT_TRUE(pulse.Animating()) << "a level is still ready";
    EXPECT_TRUE(shake.Shaking());

    // The money earned above may pay for more than one level. Taking just one could leave the next
    // one ready, and the shake would rightly go on.
    while (PlayerLevel::GetInstance()->CanLevelUp()) {
        PlayerLevel::GetInstance()->LevelUp();
    }
    game.Step(Frame, 2);
    EXPECT_FALSE(shake.Wanted()) << "the level is taken";
    EXPECT_FALSE(shake.Shaking());
    EXPECT_NEAR(ZAngle(star), 0.0f, 1e-3f) << "at rest";
    EXPECT_FALSE(pulse.Animating());
}

TEST_F(VisualEffectsTest, AnIconPunchWobblesTwoSecondsInSevenUnlessMotionIsReduced) {
    Engine::SceneObject& icon = World().CreateObject("Icon");
    auto& punch = icon.AddComponent<Larkspur::Visuals::PunchTween>();
    game.Step(Frame);
    struct Moment {
        float at; // seconds since the first frame
        bool moving;
    };
    float now = 0.0f;
    // The cycle lasts seven seconds and wobbles in its first two. So 0.3 and 1.5 fall in the
    // wobble, 3.0 and 6.5 in the pause, and 7.4 is 0.4 s into the second cycle.
    for (const Moment m : {Moment{0.3f, true}, Moment{1.5f, true}, Moment{3.0f, false}, Moment{6.5f, false},
                           Moment{7.4f, true}}) {
        // Steps only what is left up to the wanted time, counting the extra frame each measurement
        // takes. After 0.3 s and one frame, 1.5 is 71 frames away.
        StepSeconds(m.at - now);
        now = m.at;
        const float angle = ZAngle(icon.GetTransform());
        game.Step(Frame);
        now += Frame;
        // Movement is the change of angle over one frame, not the angle itself, since a wobble
        // also passes through zero.
        EXPECT_EQ(std::abs(ZAngle(icon.GetTransform()) - angle) > 1e-3f, m.moving) << m.at;
    }
    SetReduceMotion(true);
    EXPECT_FALSE(punch.Wobbling());
    EXPECT_NEAR(ZAngle(icon.GetTransform()), 0.0f, 1e-3f);
    // The clock would then stand near 15.4 s, about 1.4 s into the third cycle and so in its
    // wobble, had the cycle gone on turning the icon.
    StepSeconds(8.0f);
    EXPECT_NEAR(ZAngle(icon.GetTransform()), 0.0f, 1e-3f);
    SetReduceMotion(false);
    EXPECT_TRUE(punch.Wobbling());
}

} // namespace

namespace {

class CameraUtilitiesTest : public ::testing::Test {
protected:
    // Called without a content directory, unlike in the fixture above; the tests add the cameras,
    // plane and canvases they need.
    CameraUtilitiesTest() { game.BuildGame(); }
    Engine::World& World() { return game.World(); }
    // The tag is what the components under test search by. The object carries both camera
    // components, so one helper serves the plane test and the canvas test, which needs the
    // UiCamera.
    Engine::SceneObject& MakeCamera(const std::string& tag, glm::vec3 euler) {
        Engine::SceneObject& object = World().CreateObject("Camera " + tag);
        object.SetTag(tag);
        object.AddComponent<Engine::Camera>();
        object.AddComponent<Engine::UI::UiCamera>();
        object.GetTransform().SetEulerAngles(euler);
        return object;
    }

    Larkspur::Testing::GameWorld game;
};

TEST_F(CameraUtilitiesTest, APlaneTurnsParallelToTheTaggedCameraOnceThereIsOne) {
    Engine::SceneObject& plane = World().CreateObject("Sign");
    plane.GetTransform().SetPosition({3, 1, 2});
    plane.GetTransform().SetEulerAngles({0, 30, 0});
    const glm::quat authored = plane.GetTransform().Rotation();
    auto& look = plane.AddComponent<Larkspur::Visuals::LookAtCameraPlane>();
    EXPECT_EQ(look.CameraTag, "UICamera");
    game.Step(Frame, 3);
    EXPECT_EQ(plane.GetTransform().Rotation(), authored) << "untouched without a camera";

    MakeCamera("MainCamera", {50, -25, 0}); // another tag: not this plane's camera
    game.Step(Frame);
    EXPECT_EQ(plane.GetTransform().Rotation(), authored);

    // Made only after the plane has been through several frames, so a component that searched for
    // its camera just once, at its start, would fail here.
    Engine::SceneObject& camera = MakeCamera("UICamera", {50, -25, 0});
    // Set well away from the plane, so that facing the camera and facing the same way as the
    // camera are different directions.
    camera.GetTransform().SetPosition({10, 20, -10});
    game.Step(Frame);
    const Engine::Transform& view = camera.GetTransform();
    // The dot product of two unit vectors is 1 only when they point the same way. Forward and up
    // together settle the whole rotation, without comparing quaternions, where q and -q mean the
    // same turn.
    EXPECT_NEAR(glm::dot(plane.GetTransform().Forward(), view.Forward()), 1.0f, 1e-5f)
        << "looks along the camera, not at it";
    EXPECT_NEAR(glm::dot(plane.GetTransform().Up(), view.Up()), 1.0f, 1e-5f);
    EXPECT_EQ(plane.GetTransform().Position(), glm::vec3(3, 1, 2));

    camera.GetTransform().SetEulerAngles({30, 40, 0});
    game.Step(Frame);
    EXPECT_NEAR(glm::dot(plane.GetTransform().Forward(), view.Forward()), 1.0f, 1e-5f) << "follows it";
}

TEST_F(CameraUtilitiesTest, ACanvasTakesTheTaggedCameraWhenCreatedOrNone) {
    struct Case {
        const char* tag;
        bool found;
    };
    Engine::SceneObject& camera = MakeCamera("UICamera", {0, 0, 0});
    for (const Case c : {Case{"UICamera", true}, Case{"NoSuchCamera", false}}) {
        Engine::SceneObject& object = World().CreateObject(std::string("Canvas ") + c.tag);
        // Kept inactive until the tag is set, so that the component acts on this case's tag and
        // not on its default. The result is read right after activation, with no frame run.
        object.SetActive(false);
        auto& canvas = object.AddComponent<Engine::UI::Canvas>();
        canvas.renderMode = Engine::UI::RenderMode::WorldSpace;
        // The canvas starts with a valid camera, so the case of the unknown tag shows that the
        // reference is cleared, not merely left empty.
        canvas.worldCamera = Engine::Ref<Engine::UI::UiCamera>(camera.GetComponent<Engine::UI::UiCamera>());
        object.AddComponent<Larkspur::Visuals::AssignCameraToCanvas>().cameraTag = c.tag;
        object.SetActive(true);
        EXPECT_EQ(canvas.worldCamera.Get() != nullptr, c.found) << c.tag;
    }
}

} // namespace
