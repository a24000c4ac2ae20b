// Canvas: the root of a tree of interface elements, drawn as one batch.
//
// A screen canvas covers the screen. Its units are those of the reference screen (1080 x 1920 by
// default): the scale factor blends the ratios of the screen to the reference in width and height
// (matchWidthOrHeight 0 keeps the width, 1 the height, 0.5 their geometric mean), and the canvas
// measures the screen divided by it. So on the reference screen one unit is one pixel, and on any
// other the layout keeps its proportions along the matched side. Canvases draw in sortingOrder, the
// highest on top.
//
// A world canvas lies in the scene: its RectTransform's size in canvas units, mapped to the world by
// its Transform (scale it down: 0.01 makes 100 units one metre); a UiCamera (worldCamera, or the
// scene's first) turns pointer positions into hits on it. worldPixelsPerUnit sets how finely its
// text is rasterised.
//
// Each layout pass walks the tree in hierarchy order, computing every RectTransform, running
// layout groups, applying canvas groups and masks, and listing the graphics in drawing order. The
// pass allocates nothing once its lists have grown.
#pragma once

#include "engine/core/Ref.h"
#include "engine/input/IUiRaycaster.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiDrawData.h"

#include <glm/glm.hpp>
#include <vector>

namespace Engine::Content {
template <class T> class TypeDescription;
}

namespace Engine::UI {

class RectTransform;
class UiCamera;
class UiSystem;

enum class RenderMode { ScreenSpace, WorldSpace };

class Canvas : public Component {
public:
    static void Describe(Content::TypeDescription<Canvas>& d);

    RenderMode renderMode = RenderMode::ScreenSpace;
    glm::vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;
    // The player's interface size on a screen canvas, multiplying the scale factor (0.5 to 2).
    float userScale = 1;
    int sortingOrder = 0;
    Ref<UiCamera> worldCamera;
    float worldPixelsPerUnit = 1;

    bool IsScreenSpace() const { return renderMode == RenderMode::ScreenSpace; }
    // Screen pixels per canvas unit (screen canvases) at the last layout pass.
    float ScaleFactor() const { return scaleFactor_; }
    // The canvas's size in its units.
    glm::vec2 Size() const { return size_; }
    const std::vector<Graphic*>& Graphics() const { return graphics_; }

    // A screen position (pixels, y up) in canvas units; for a world canvas, where the camera's ray
    // meets the canvas plane, with the distance along the ray. False when it misses the plane.
    bool ScreenToCanvasPoint(const glm::vec2& screenPosition, glm::vec2& canvasPoint,
                             float* distance = nullptr) const;
    // A pointer movement in screen pixels as a movement in canvas units (screen canvases; world
    // canvases by the camera's ray at both ends).
    glm::vec2 ScreenToCanvasDelta(const glm::vec2& from, const glm::vec2& to) const;
    // The other way: a point in canvas units at the screen position (pixels, y up) where it shows;
    // for a world canvas through its camera. False when a world canvas has no camera or the point
    // lies behind it.
    bool CanvasToScreenPoint(const glm::vec2& canvasPoint, glm::vec2& screenPosition) const;

    // Run by the UiSystem.
    void UpdateLayout(const glm::vec2& screenSize);
    void BuildDrawList(UiDrawList& list, UiAtlas& atlas, const Font* defaultFont);
    // Appends the hit graphics' objects at a screen position, topmost first.
    void Raycast(const glm::vec2& screenPosition, std::vector<UiRaycastResult>& results) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct WalkState {
        float alpha;
        bool raycastable;
        bool clipped;
        UiRect clip;
    };
    void Walk(SceneObject& object, const RectTransform& parent, const WalkState& state);
    void Place(SceneObject& object, RectTransform& rect, const RectTransform* parent,
               const WalkState& parentState);
    const UiCamera* Camera() const;
    glm::mat4 CanvasToWorld() const;

    float scaleFactor_ = 1;
    glm::vec2 size_{0, 0};
    glm::vec2 screenSize_{0, 0};
    std::vector<Graphic*> graphics_;
    RectTransform* root_ = nullptr;
};

} // namespace Engine::UI
