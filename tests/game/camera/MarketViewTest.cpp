// The shipped market as its camera sees it: wherever the rail camera stands in front of a section,
// the view is centred on it and the section observer names it; and at full crowd the frame stays within its
// draw-call budget, counted by the headless render device.
#include "engine/render/Camera.h"
#include "engine/render/HeadlessRenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "game/camera/RailCameraController.h"
#include "game/debugutils/AddLevelDebugAction.h"
#include "game/debugutils/UnlockSectionsDebugAction.h"
#include "game/market/MarketSection.h"
#include "game/market/triggers/SectionTrigger.h"
#include "game/support/GameWorld.h"

#include <gtest/gtest.h>

namespace {

using namespace Larkspur;

constexpr float kFrame = 1.0f / 60;

class MarketViewTest : public ::testing::Test {
protected:
    MarketViewTest() {
        game.BuildGame(LARKSPUR_CONTENT_DIR);
        world().FindObjectOfType<DebugUtils::UnlockSectionsDebugAction>()->UnlockSections();
        game.Step(kFrame, 2);
        Engine::Camera* camera = Engine::Camera::Main(world());
        rail =
            camera ? camera->GetSceneObject().GetComponent<CameraControl::RailCameraController>() : nullptr;
    }
    Engine::World& world() { return game.World(); }

    Testing::GameWorld game;
    CameraControl::RailCameraController* rail = nullptr;
};

TEST_F(MarketViewTest, TheSectionInViewFollowsTheCameraAlongTheRail) {
    ASSERT_NE(rail, nullptr);
    ASSERT_FLOAT_EQ(rail->RailLength(), 60) << "four open sections, 20 m apart";
    auto* observer = Market::Triggers::PlayerSectionObserver::GetInstance();
    ASSERT_NE(observer, nullptr);
    const char* sections[] = {"greengrocer", "bakery", "electronics", "foodcourt"};
    // Back and forth, so no section is named only because it was the last one seen.
    const int order[] = {0, 1, 2, 3, 2, 0, 3, 1};
    for (const int index : order) {
        SCOPED_TRACE(sections[index]);
        rail->JumpToStart();
        rail->ScrollAlong(20.0f * static_cast<float>(index));
        game.Step(kFrame, 2);
        Engine::SceneObject* object = world().FindObject(std::string("Market/") + sections[index]);
        ASSERT_NE(object, nullptr);
        Market::IMarketSection* expected = object->GetComponentInChildren<Market::MarketSection>(true);
        EXPECT_EQ(observer->Section().Value(), expected);
        // And the view is centred on it: the camera's forward meets the floor at its middle.
        const Engine::Transform& eye = rail->GetTransform();
        const glm::vec3 floor = eye.Position() + eye.Forward() * (-eye.Position().y / eye.Forward().y);
        EXPECT_NEAR(floor.x, object->GetTransform().Position().x, 0.1f);
        EXPECT_NEAR(floor.z, object->GetTransform().Position().z, 0.1f);
    }
}

TEST_F(MarketViewTest, AtFullCrowdEveryViewStaysWithinTheDrawCallBudget) {
    ASSERT_NE(rail, nullptr);
    auto* levels = world().FindObjectOfType<DebugUtils::AddLevelDebugAction>();
    ASSERT_NE(levels, nullptr);
    levels->AddLevel(16);
    Engine::HeadlessRenderDevice device({540, 960});
    auto& renderer = world().GetSystem<Engine::RenderSystem>();
    renderer.SetDevice(&device);
    game.Step(kFrame, 60 * 40);
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        rail->JumpToStart();
        rail->ScrollAlong(20.0f * static_cast<float>(index));
        game.Step(kFrame, 30);
        const Engine::DrawList& frame = device.LastFrame();
        EXPECT_GT(frame.instances.size(), 50u) << "the section's floor, walls, shelves and crowd";
        EXPECT_LE(frame.DrawCalls(), 150u);
    }
    renderer.SetDevice(nullptr);
}

} // namespace
