// Particle systems stepped with fixed frames: emission by burst and rate, the pool, motion, the
// curves over a particle's life, determinism, and how the particles reach the draw list.
#include "engine/render/ParticleSystem.h"

#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessRenderDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using namespace Engine;

constexpr float Frame = 1.0f / 60.0f;

// Gives each test a headless device that keeps the last frame's draw list, a main camera, and
// meshes and materials to share between systems.
class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystemTest() {
        world.GetSystem<RenderSystem>().SetDevice(&device);
        SceneObject& cameraObject = world.CreateObject("Camera");
        cameraObject.SetTag(Camera::MainCameraTag);
        camera = &cameraObject.AddComponent<Camera>();
        // Twenty up and twenty back with a pitch of 45 degrees aims the camera at the origin,
        // where the systems are placed.
        cameraObject.GetTransform().SetPosition({0, 20, -20});
        cameraObject.GetTransform().SetEulerAngles({45, 0, 0});
    }

    // A system configured by `setUp` before it wakes (as content would author it).
    template <class F> ParticleSystem& Make(const std::string& name, F setUp, glm::vec3 position = {}) {
        // The object is inactive while the component is added and configured, so the system wakes
        // only at the end, with its final settings; the pool's capacity follows maxParticles as
        // set here.
        SceneObject& object = world.CreateObject(name);
        object.SetActive(false);
        object.GetTransform().SetPosition(position);
        auto& system = object.AddComponent<ParticleSystem>();
        // Assigned before setUp runs, so that setUp can replace them.
        system.mesh = plane;
        system.material = spark;
        setUp(system);
        object.SetActive(true);
        return system;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.Step(Frame);
        }
    }

    // Declared before the world because members are destroyed in reverse order: the render system
    // holds a pointer to the device, so the world has to go first.
    HeadlessRenderDevice device{{540, 960}};
    World world;
    Camera* camera = nullptr;
    std::shared_ptr<Mesh> plane = std::make_shared<Mesh>(PrimitiveType::Plane);
    std::shared_ptr<Mesh> coin = std::make_shared<Mesh>(PrimitiveType::Cylinder);
    // An alpha below 1 puts this material in the transparent part of the draw list, whereas gold,
    // left at its defaults, is drawn as opaque.
    std::shared_ptr<Material> spark = [] {
        auto m = std::make_shared<Material>();
        m->alpha = 0.95f;
        m->lit = false;
        return m;
    }();
    std::shared_ptr<Material> gold = std::make_shared<Material>();
};

TEST_F(ParticleSystemTest, ABurstPlaysAtOnceDiesAtItsLifetimeAndTheNextReusesThePool) {
    ParticleSystem& burst = Make("Coins", [](ParticleSystem& s) {
        s.maxParticles = 12;
        s.bursts = {{0.0f, 8}};
        s.startLifetime = {0.5f, 1.0f};
    });
    // Remembered before the first Play, so that the comparison at the end covers all the rounds.
    const Particle* pool = burst.PoolData();
    EXPECT_FALSE(burst.IsAlive()) << "nothing before Play";

    burst.Play();
    EXPECT_EQ(burst.ParticleCount(), 8u) << "the burst at time 0 is out in the frame that plays it";
    Step(20); // 0.33 s: before the shortest lifetime
    EXPECT_EQ(burst.ParticleCount(), 8u);
    EXPECT_TRUE(burst.IsEmitting()) << "for its duration of one second";
    // 61 frames in total, about 1.017 s: past both the longest lifetime and the emitting duration.
    Step(41); // past 1 s
    EXPECT_EQ(burst.ParticleCount(), 0u);
    EXPECT_FALSE(burst.IsAlive());

    // Each round needs 8 of the 12 slots, so a second round fits only if the first one's slots
    // were given back; otherwise DroppedCount would rise.
    for (int round = 0; round < 3; ++round) {
        burst.Play();
        Step(61);
        EXPECT_EQ(burst.ParticleCount(), 0u);
    }
    EXPECT_EQ(burst.PoolData(), pool) << "the pool is never rebuilt";
    EXPECT_EQ(burst.Capacity(), 12u);
    EXPECT_EQ(burst.DroppedCount(), 0u);
}

TEST_F(ParticleSystemTest, EmissionFollowsRateBurstsDurationAndLooping) {
    struct Case {
        const char* what;
        float rate;
        std::vector<ParticleBurst> bursts;
        bool looping;
        float seconds;
        std::size_t alive; // lifetime 10 s: every particle born so far is alive
        bool emitting;
    };
    // A single run emits for one second only, so 30 per second gives 30 even after 1.5 s. At 2.25
    // s the looping bursts have played two whole loops of 2 + 3 and the opening 2 of the third:
    // 12. The rate rows end between two particles, for example 10 * 3.05 = 30.5, so rounding
    // cannot tip the count.
    const Case cases[] = {
        {"a rate over the whole duration", 30.0f, {}, false, 1.5f, 30u, false},
        {"a rate part way", 30.0f, {}, false, 0.51f, 15u, true},
        {"bursts when their time passes", 0.0f, {{0.0f, 2}, {0.5f, 3}, {0.9f, 4}}, false, 0.6f, 5u, true},
        {"bursts again every loop", 0.0f, {{0.0f, 2}, {0.5f, 3}}, true, 2.25f, 12u, true},
        {"a rate over loops", 10.0f, {}, true, 3.05f, 30u, true},
    };
    for (const Case& c : cases) {
        ParticleSystem& system = Make(c.what, [&](ParticleSystem& s) {
            s.maxParticles = 100;
            s.rateOverTime = c.rate;
            s.bursts = c.bursts;
            s.looping = c.looping;
            s.startLifetime = {10.0f, 10.0f};
        });
        system.Play();
        // Rounds to the nearest whole frame: 0.51 s becomes 31 frames.
        Step(static_cast<int>(c.seconds / Frame + 0.5f));
        EXPECT_EQ(system.ParticleCount(), c.alive) << c.what;
        EXPECT_EQ(system.IsEmitting(), c.emitting) << c.what;
        system.Stop();
        // One more frame shows that stopping neither removes particles nor lets new ones out.
        Step();
        EXPECT_EQ(system.ParticleCount(), c.alive) << c.what << ": Stop lets the living finish";
        EXPECT_FALSE(system.IsEmitting());
    }
}

TEST_F(ParticleSystemTest, ALongFrameReplaysAFewLoopsOfAShortEmitterNotAll) {
    ParticleSystem& system = Make("Fountain", [](ParticleSystem& s) {
        // The pool is far larger than the limit checked below and the particles outlive the
        // simulated time, so neither a full pool nor deaths can explain a low count.
        s.maxParticles = 1000;
        s.duration = 0.01f;
        s.looping = true;
        s.bursts = {{0.0f, 1}};
        s.startLifetime = {100.0f, 100.0f};
    });
    system.Play();
    // The whole 30 s come in one call, as after a long stall, and not frame by frame.
    system.Simulate(30.0f); // 3000 loops' worth
    EXPECT_LE(system.ParticleCount(), 10u);
    EXPECT_TRUE(system.IsEmitting());
}

TEST_F(ParticleSystemTest, AFullPoolTakesNoMoreAndFreedSlotsAreTakenAgain) {
    ParticleSystem& system = Make("Sparkles", [](ParticleSystem& s) {
        s.maxParticles = 5;
        s.startLifetime = {0.5f, 0.5f};
    });
    system.Emit(8);
    EXPECT_EQ(system.ParticleCount(), 5u);
    EXPECT_EQ(system.DroppedCount(), 3u);
    // 31 frames are 0.517 s, just past the fixed lifetime of 0.5 s.
    Step(31);
    EXPECT_EQ(system.ParticleCount(), 0u);
    system.Emit(5);
    EXPECT_EQ(system.ParticleCount(), 5u);
    EXPECT_EQ(system.Capacity(), 5u);
    // The count of dropped particles is a running total: it keeps the 3 from the first Emit and
    // gains none from the second, which fits exactly.
    EXPECT_EQ(system.DroppedCount(), 3u);
    system.Clear();
    EXPECT_FALSE(system.IsAlive());

    ParticleSystem& typo = Make("Typo", [](ParticleSystem& s) { s.maxParticles = 2000000000; });
    // An absurd size is cut to the maximum and logged as a warning instead of being allocated.
    EXPECT_EQ(typo.Capacity(), static_cast<std::size_t>(ParticleSystem::MaxPoolSize));
    EXPECT_TRUE(world.GetLog().Contains(LogLevel::Warning, "asks for 2000000000 particles"));
    // A negative size gives an empty pool, so whatever is emitted is counted as dropped.
    ParticleSystem& none = Make("None", [](ParticleSystem& s) { s.maxParticles = -3; });
    none.Emit(2);
    EXPECT_EQ(none.ParticleCount(), 0u);
    EXPECT_EQ(none.DroppedCount(), 2u);
}

TEST_F(ParticleSystemTest, ParticlesFlyUpTheConeFallWithGravityAndSlowWithDrag) {
    ParticleSystem& straight = Make("Straight",
                                    [](ParticleSystem& s) {
                                        // With no cone angle the particle leaves exactly along the
                                        // object's up axis, which makes the result predictable.
                                        s.coneAngle = 0.0f;
                                        s.startSpeed = {4.0f, 4.0f};
                                        s.gravity = {0.0f, -10.0f, 0.0f};
                                        s.startLifetime = {5.0f, 5.0f};
                                    },
                                    {1, 2, 3});
    straight.GetTransform().SetEulerAngles({0, 0, -90}); // up turned to +x
    straight.Emit(1);
    // Over half a second gravity adds -10 * 0.5 = -5 to y in world space, although the emitter is
    // turned, and the sideways speed of 4 carries the particle 2 units from x = 1 to 3.
    straight.Simulate(0.5f);
    const Particle& p = straight.GetParticle(0);
    EXPECT_NEAR(p.velocity.x, 4.0f, 1e-4f);
    EXPECT_NEAR(p.velocity.y, -5.0f, 1e-4f);
    EXPECT_NEAR(p.position.x, 1.0f + 2.0f, 1e-4f);
    EXPECT_NEAR(p.position.z, 3.0f, 1e-4f);

    ParticleSystem& cone = Make("Cone", [](ParticleSystem& s) {
        s.maxParticles = 200;
        s.coneAngle = 30.0f;
        s.startSpeed = {1.0f, 1.0f};
        s.gravity = glm::vec3(0.0f);
        s.drag = 1.0f;
    });
    cone.Emit(200);
    // At speed 1, velocity.y is the cosine of the angle from up, so staying within 30 degrees
    // means at least 0.866. This is checked before any time passes, while drag has not yet slowed
    // the particles.
    for (std::size_t i = 0; i < cone.ParticleCount(); ++i) {
        const glm::vec3 v = cone.GetParticle(i).velocity;
        EXPECT_GE(v.y, std::cos(glm::radians(30.0f)) - 1e-4f) << "within the cone about up";
    }
    // Gravity is zero here, so only drag can change the speed.
    const float before = glm::length(cone.GetParticle(0).velocity);
    cone.Simulate(0.25f);
    EXPECT_LT(glm::length(cone.GetParticle(0).velocity), before);
}

TEST_F(ParticleSystemTest, SizeAndColourFollowTheirKeysOverALife) {
    ParticleSystem& system = Make("Curves", [](ParticleSystem& s) {
        // The keys are spread evenly over the life, so three sizes sit at 0, 0.5 and 1. At 0.25
        // the size is halfway from 0 to 1, at 0.75 halfway from 1 to 0.5, which is 0.75. Beyond 1
        // the last key holds.
        s.sizeOverLifetime = {0.0f, 1.0f, 0.5f};
        s.colorOverLifetime = {glm::vec4(1, 1, 1, 1), glm::vec4(1, 0.5f, 0, 0)};
    });
    struct Case {
        float t;
        float size;
        float alpha;
    };
    for (const Case c : {Case{0.0f, 0.0f, 1.0f}, Case{0.25f, 0.5f, 0.75f}, Case{0.5f, 1.0f, 0.5f},
                         Case{0.75f, 0.75f, 0.25f}, Case{1.0f, 0.5f, 0.0f}, Case{2.0f, 0.5f, 0.0f}}) {
        EXPECT_NEAR(system.SizeAt(c.t), c.size, 1e-5f) << c.t;
        EXPECT_NEAR(system.ColorAt(c.t).w, c.alpha, 1e-5f) << c.t;
    }
    // The keys are changed on a system that is already awake, and SizeAt has to use them at once.
    system.sizeOverLifetime.clear();
    EXPECT_EQ(system.SizeAt(0.3f), 1.0f) << "no keys: unchanged";
    system.sizeOverLifetime = {0.25f};
    EXPECT_EQ(system.SizeAt(0.9f), 0.25f) << "one key: constant";
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticlesAndTheWorldsRandomIsUntouched) {
    const auto positions = [](std::uint32_t seed) {
        World other;
        // The first number of an untouched world. Comparing it later relies on new worlds starting
        // from the same random state.
        const std::uint64_t worldFirst = World().GetRandom().NextUInt64();
        SceneObject& object = other.CreateObject("Sparkles");
        object.SetActive(false);
        auto& system = object.AddComponent<ParticleSystem>();
        system.seed = seed;
        // A wide disc and cone let the random draws show in the positions, so different seeds give
        // visibly different results.
        system.shapeRadius = 1.0f;
        system.coneAngle = 90.0f;
        object.SetActive(true);
        system.Emit(4);
        other.Step(Frame);
        std::vector<glm::vec3> out;
        for (std::size_t i = 0; i < system.ParticleCount(); ++i) {
            out.push_back(system.GetParticle(i).position);
        }
        // If the particles had drawn from the world's generator, its next number would no longer
        // be the first of the sequence.
        EXPECT_EQ(other.GetRandom().NextUInt64(), worldFirst);
        return out;
    };
    EXPECT_EQ(positions(7), positions(7));
    EXPECT_NE(positions(7), positions(8));
}

TEST_F(ParticleSystemTest, EveryParticleOfOneMeshAndMaterialIsOneBatchFacingTheCamera) {
    // Size and rotation have equal lower and upper bounds, so the matrices below can be checked
    // against exact values.
    const auto setUp = [](ParticleSystem& s) {
        s.maxParticles = 10;
        s.startSize = {0.5f, 0.5f};
        s.startRotation = {30.0f, 30.0f};
    };
    ParticleSystem& left = Make("Left", setUp, {-2, 0, 0});
    ParticleSystem& right = Make("Right", setUp, {2, 0, 0});
    ParticleSystem& coins = Make("Coins", [&](ParticleSystem& s) {
        setUp(s);
        s.mesh = coin;
        s.material = gold;
        s.renderMode = ParticleRenderMode::Mesh;
        s.meshScale = {1.0f, 0.2f, 1.0f};
    });
    left.Emit(3);
    right.Emit(4);
    coins.Emit(2);
    // Emitting alone draws nothing; the draw list is filled by a stepped frame.
    Step();
    const DrawList& list = device.LastFrame();
    // The sparks of both emitters merge into one batch of 3 + 4 = 7, as they share mesh and
    // material; the coins form the other.
    ASSERT_EQ(list.batches.size(), 2u);
    EXPECT_EQ(list.opaqueBatchCount, 1u) << "the coins";
    EXPECT_EQ(list.batches[0].mesh, coin.get());
    EXPECT_EQ(list.batches[0].instanceCount, 2u);
    const DrawBatch& sparks = list.batches[1];
    EXPECT_EQ(sparks.mesh, plane.get());
    EXPECT_EQ(sparks.material, spark.get());
    EXPECT_EQ(sparks.instanceCount, 7u);

    // The direction the camera looks in; a particle that faces the camera has its normal along the
    // opposite one.
    const glm::vec3 forward = camera->GetTransform().Forward();
    float lastDepth = 1e9f;
    for (std::uint32_t i = 0; i < sparks.instanceCount; ++i) {
        // Instances of all batches share one array, so the index is counted from the batch's first
        // instance.
        const glm::mat4& model = list.instances[sparks.firstInstance + i].model;
        // Column 1 is the image of the mesh's local y axis, taken here as the plane's normal.
        const glm::vec3 normal(model[1]);
        EXPECT_NEAR(glm::dot(glm::normalize(normal), -forward), 1.0f, 1e-5f) << "faces the camera";
        EXPECT_NEAR(glm::length(glm::vec3(model[0])), 0.5f, 1e-5f) << "sized";
        // With a roll of 30 degrees about the view axis, the particle's x axis makes that angle
        // with the camera's right.
        EXPECT_NEAR(glm::dot(glm::normalize(glm::vec3(model[0])), camera->GetTransform().Right()),
                    std::cos(glm::radians(30.0f)), 1e-4f)
            << "rolled";
        // Depth is measured along the view direction, not as distance from the camera. It may not
        // grow from one instance to the next, since blended particles have to be drawn back to
        // front, across both emitters.
        const float depth = glm::dot(glm::vec3(model[3]) - camera->GetTransform().Position(), forward);
        EXPECT_LE(depth, lastDepth + 1e-5f) << "farthest first";
        lastDepth = depth;
    }
    const glm::mat4& tumbling = list.instances[0].model;
    // The mesh is flattened to 0.2 in y and the particle size is 0.5: 0.2 * 0.5 = 0.1.
    EXPECT_NEAR(glm::length(glm::vec3(tumbling[1])), 0.1f, 1e-5f) << "mesh scale times size";

    left.GetSceneObject().SetActive(false);
    Step();
    // Only the 4 from the right emitter remain; the coins keep batch 0, so the sparks are still at
    // index 1.
    EXPECT_EQ(device.LastFrame().batches[1].instanceCount, 4u) << "an inactive system draws nothing";
    left.GetSceneObject().SetActive(true);
    EXPECT_EQ(left.ParticleCount(), 0u) << "and comes back empty";
}

} // namespace
