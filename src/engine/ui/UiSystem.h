// UiSystem: the user interface of one World (world.GetSystem<Engine::UI::UiSystem>()). It keeps
// the enabled canvases, the shared atlas of glyphs and panel shapes, the default font, the sprites
// known by name and the ray casters into the 3D scene; in the Render phase of each frame it lays
// out every canvas and builds the frame's draw data, one UiDrawList per canvas, back to front
// (screen canvases by sortingOrder, above the world canvases).
//
// The screen size comes from the World's InputSystem (1080 x 1920 when headless). Layout also runs
// when the event system asks for it before handling pointers, so hits always see this frame's
// rectangles. Headless Worlds may switch the draw data off (SetBuildsDrawData(false)); tests that
// read labels need only the layout. Without draw data the Render phase lays out nothing: layout
// runs only when pointers need it (EnsureLayout), so an idle headless interface costs nothing.
#pragma once

#include "engine/World.h"
#include "engine/input/IUiRaycaster.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiDrawData.h"

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::UI {

class Canvas;
class EventSystem;
class PhysicsRaycaster;
class UiCamera;

class UiSystem final : public IWorldSystem {
public:
    explicit UiSystem(World& world);
    ~UiSystem() override;

    SystemPhase Phase() const override { return SystemPhase::Render; }
    void Step(World& world) override;

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    void Register(PhysicsRaycaster& raycaster);
    void Unregister(PhysicsRaycaster& raycaster);
    // Screen canvases topmost first, then world canvases.
    const std::vector<Canvas*>& CanvasesTopmostFirst() const { return sorted_; }

    UiAtlas& Atlas() { return atlas_; }
    void SetDefaultFont(std::shared_ptr<Font> font) { defaultFont_ = std::move(font); }
    const Font* DefaultFont() const { return defaultFont_.get(); }

    void RegisterSprite(std::shared_ptr<Sprite> sprite);
    const Sprite* FindSprite(std::string_view name) const;

    // The first enabled UiCamera of the scene, kept until it goes away.
    const UiCamera* MainCamera() const;

    glm::vec2 ScreenSize() const;
    // Lays out every canvas.
    void UpdateLayout();
    // Lays out every canvas unless that was done already in this frame.
    void EnsureLayout();
    // Interface hits at a screen position (canvases topmost first, each topmost graphic first),
    // then the 3D hits of the physics ray casters, nearest first.
    void RaycastAll(const glm::vec2& screenPosition, std::vector<UiRaycastResult>& results) const;

    // The enabled event system that routes this World's pointers; null while there is none.
    EventSystem* CurrentEventSystem() const { return eventSystem_; }
    void SetCurrentEventSystem(EventSystem* eventSystem) { eventSystem_ = eventSystem; }

    void SetBuildsDrawData(bool builds) { buildsDrawData_ = builds; }
    bool BuildsDrawData() const { return buildsDrawData_; }
    std::span<const UiDrawList> DrawLists() const { return {drawLists_.data(), drawListCount_}; }
    // Draw commands of this frame over all canvases.
    std::size_t DrawCommandCount() const;

private:
    void Sort();

    World& world_;
    UiAtlas atlas_;
    std::shared_ptr<Font> defaultFont_;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites_;
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> sorted_;
    std::vector<PhysicsRaycaster*> physicsRaycasters_;
    std::vector<UiDrawList> drawLists_;
    std::size_t drawListCount_ = 0;
    mutable Ref<UiCamera> mainCamera_;
    bool buildsDrawData_ = true;
    std::int64_t laidOutFrame_ = -1;
    EventSystem* eventSystem_ = nullptr;
};

} // namespace Engine::UI
