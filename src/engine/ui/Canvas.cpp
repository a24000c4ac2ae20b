/*
 * Lays out a tree of rect transforms and turns the graphics found there into a draw list and
 * raycast hits. UpdateLayout has to run first: it sets the size, scale and root, then Place and
 * Walk recurse through the tree and refill graphics_, parents before children. BuildDrawList reads
 * that list forwards and Raycast reads it backwards, both using the placement that Place stored on
 * each graphic. The point conversions depend on the same size and scale.
 */
#include "engine/ui/Canvas.h"

#include "engine/World.h"
#include "engine/content/TypeDescription.h"
#include "engine/core/MemoCast.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiSystem.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace Engine::UI {
namespace {

// An untinted quad keeps its own red, green and blue but still fades with the tint: quad alpha 1,
// tint alpha 0.5 and group alpha 0.5 give 0.25.
Color32 Multiply(const UiQuad& quad, const Color& tint, float alpha) {
    const Color base = FromColor32(quad.color);
    Color result = quad.tinted ? base * tint : Color(base.x, base.y, base.z, base.w * tint.w);
    result.w *= alpha;
    return ToColor32(result);
}

// Cuts an axis-aligned quad (canvas units) to a clip rectangle; false when nothing is left.
bool Clip(glm::vec2& min, glm::vec2& max, glm::vec2& uvMin, glm::vec2& uvMax, const UiRect& clip) {
    const glm::vec2 newMin = glm::max(min, clip.min);
    const glm::vec2 newMax = glm::min(max, clip.max);
    // Equality counts as empty, which also rejects quads of zero width or height before the
    // division by size below.
    if (newMax.x <= newMin.x || newMax.y <= newMin.y) {
        return false;
    }
    const glm::vec2 size = max - min;
    const glm::vec2 uvSize = uvMax - uvMin;
    // Texture coordinates move in proportion to the cut: a quad from 0 to 10 with uv 0 to 1,
    // clipped at 4, starts at uv 0.4. This also holds when uvMin is greater than uvMax, as it is
    // for mirrored quads.
    const glm::vec2 uvNewMin = uvMin + uvSize * (newMin - min) / size;
    const glm::vec2 uvNewMax = uvMin + uvSize * (newMax - min) / size;
    min = newMin;
    max = newMax;
    uvMin = uvNewMin;
    uvMax = uvNewMax;
    return true;
}

} // namespace

void Canvas::Describe(Content::TypeDescription<Canvas>& d) {
    d.Field("renderMode", &Canvas::renderMode);
    d.Field("referenceResolution", &Canvas::referenceResolution);
    d.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    d.Field("sortingOrder", &Canvas::sortingOrder);
    d.Field("worldCamera", &Canvas::worldCamera);
    d.Field("worldPixelsPerUnit", &Canvas::worldPixelsPerUnit);
}

void Canvas::OnEnable() {
    GetWorld().GetSystem<UiSystem>().Register(*this);
}

void Canvas::OnDisable() {
    // The lookup may return null here, in which case there is nothing to unregister from.
    if (UiSystem* system = GetWorld().FindSystem<UiSystem>()) {
        system->Unregister(*this);
    }
}

// The canvas's own camera wins over the system's main camera. The result can be null, so callers
// have to check it.
const UiCamera* Canvas::Camera() const {
    if (const UiCamera* camera = worldCamera.Get()) {
        return camera;
    }
    const UiSystem* system = GetWorld().FindSystem<UiSystem>();
    return system ? system->MainCamera() : nullptr;
}

// Canvas points count from the rect's minimum corner, while the transform sits at the pivot, hence
// the shift. With size 200 by 100 and pivot 0.5, canvas point (100, 50) lands on the transform's
// position.
glm::mat4 Canvas::CanvasToWorld() const {
    const glm::vec2 pivot = root_ ? root_->pivot : glm::vec2(0.5f);
    return GetTransform().LocalToWorldMatrix() *
           glm::translate(glm::mat4(1.0f), glm::vec3(-pivot * size_, 0.0f));
}

bool Canvas::ScreenToCanvasPoint(const glm::vec2& screenPosition, glm::vec2& canvasPoint,
                                 float* distance) const {
    if (IsScreenSpace()) {
        canvasPoint = screenPosition / scaleFactor_;
        if (distance) {
            *distance = 0;
        }
        return true;
    }
    const UiCamera* camera = Camera();
    if (!camera) {
        return false;
    }
    const Ray ray = camera->ScreenPointToRay(screenPosition, screenSize_);
    const glm::mat4 toWorld = CanvasToWorld();
    // Column 3 of the matrix is the canvas origin in world space, and columns 0 and 1 are its
    // axes. Their cross product is the plane's normal; it needs no normalising because its length
    // cancels out in t.
    const glm::vec3 origin(toWorld[3]);
    const glm::vec3 normal = glm::cross(glm::vec3(toWorld[0]), glm::vec3(toWorld[1]));
    const float denominator = glm::dot(ray.direction, normal);
    // The ray runs parallel to the canvas plane, so there is no single hit point.
    if (std::abs(denominator) < 1e-12f) {
        return false;
    }
    const float t = glm::dot(origin - ray.origin, normal) / denominator;
    // The plane lies behind the start of the ray.
    if (t < 0) {
        return false;
    }
    const glm::vec3 hit = ray.origin + ray.direction * t;
    const glm::vec4 local = glm::inverse(toWorld) * glm::vec4(hit, 1.0f);
    canvasPoint = glm::vec2(local.x, local.y);
    // The ray's direction may not have unit length, so t is scaled to give a distance in world
    // units.
    if (distance) {
        *distance = t * glm::length(ray.direction);
    }
    return true;
}

glm::vec2 Canvas::ScreenToCanvasDelta(const glm::vec2& from, const glm::vec2& to) const {
    glm::vec2 a{0, 0};
    glm::vec2 b{0, 0};
    // If either point misses the canvas the delta is zero, so a caller can't tell a miss from no
    // movement.
    if (!ScreenToCanvasPoint(from, a) || !ScreenToCanvasPoint(to, b)) {
        return glm::vec2(0);
    }
    return b - a;
}

bool Canvas::CanvasToScreenPoint(const glm::vec2& canvasPoint, glm::vec2& screenPosition) const {
    if (IsScreenSpace()) {
        screenPosition = canvasPoint * scaleFactor_;
        return true;
    }
    const UiCamera* camera = Camera();
    if (!camera) {
        return false;
    }
    const glm::vec3 world(CanvasToWorld() * glm::vec4(canvasPoint, 0.0f, 1.0f));
    return camera->WorldToScreenPoint(world, screenSize_, screenPosition);
}

void Canvas::UpdateLayout(const glm::vec2& screenSize) {
    // Cleared before the early return below, so a canvas without a root rect keeps no graphics
    // from an earlier layout.
    graphics_.clear();
    screenSize_ = screenSize;
    root_ = GetComponent<RectTransform>();
    UiRect rootRect;
    UiAffine rootToCanvas;
    if (IsScreenSpace()) {
        // At least 1 on each axis, which keeps the divisions below away from zero.
        const glm::vec2 reference = glm::max(referenceResolution, glm::vec2(1));
        // Width and height ratios are blended as logarithms so that doubling and halving cancel
        // out. A 2000 by 500 screen with a 1000 by 1000 reference gives 1 and -1: match 0.5 yields
        // scale 1, match 0 yields 2.
        const float logWidth = std::log2(screenSize.x / reference.x);
        const float logHeight = std::log2(screenSize.y / reference.y);
        const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        scaleFactor_ =
            std::exp2(logWidth + (logHeight - logWidth) * match) * std::clamp(userScale, 0.5f, 2.0f);
        size_ = screenSize / scaleFactor_;
        // The root rect is centred on its own origin, and the offset of half the size moves its
        // minimum corner to canvas point (0, 0).
        rootRect = UiRect{-size_ * 0.5f, size_ * 0.5f};
        rootToCanvas.origin = size_ * 0.5f;
    } else {
        // In world space the scale only reaches the graphics through MeshContext; the size comes
        // from the root rect and points are converted by matrix.
        scaleFactor_ = worldPixelsPerUnit > 0 ? worldPixelsPerUnit : 1.0f;
        size_ = root_ ? glm::max(root_->sizeDelta, glm::vec2(0)) : glm::vec2(100);
        const glm::vec2 pivot = root_ ? root_->pivot : glm::vec2(0.5f);
        rootRect = UiRect{-pivot * size_, (glm::vec2(1) - pivot) * size_};
        rootToCanvas.origin = pivot * size_;
    }
    if (!root_) {
        return;
    }
    root_->SetComputed(rootRect, rootToCanvas);
    // The walk starts fully opaque, open to raycasts and unclipped. With no parent given, Place
    // keeps the rect computed just above.
    Place(GetSceneObject(), *root_, nullptr, WalkState{1, true, false, {}});
}

void Canvas::Walk(SceneObject& object, const RectTransform& parent, const WalkState& state) {
    for (SceneObject* child : object.Children()) {
        // A child with its own Canvas is left out along with everything below it, since that
        // canvas gathers its own graphics.
        if (!child->ActiveSelf() || child->GetComponent<Canvas>()) {
            continue;
        }
        // A child without a RectTransform ends the walk on its branch, even if objects below it
        // have one.
        if (RectTransform* rect = child->GetComponent<RectTransform>()) {
            Place(*child, *rect, &parent, state);
        }
    }
}

void Canvas::Place(SceneObject& object, RectTransform& rect, const RectTransform* parent,
                   const WalkState& parentState) {
    LayoutGroup* group = nullptr;
    WalkState state = parentState;
    // Groups are gathered in a pass of their own, so a CanvasGroup affects graphics on the same
    // object whatever the component order. Alphas multiply down the tree: 0.5 inside 0.5 gives
    // 0.25. If several layout groups are live, the last one is used.
    for (const auto& component : object.Components()) {
        if (!component->Enabled() || !IsLive(*component)) {
            continue;
        }
        if (auto* layout = MemoCast<LayoutGroup>(component.get())) {
            group = layout;
        } else if (auto* canvasGroup = MemoCast<CanvasGroup>(component.get())) {
            state.alpha *= canvasGroup->alpha;
            state.raycastable = state.raycastable && canvasGroup->blocksRaycasts;
        }
    }
    // The order from here on matters: the group fits this object's size before its rect is
    // computed, and arranges the children after that but before Walk computes theirs.
    if (group) {
        group->FitOwnSize(rect);
    }
    if (parent) {
        rect.Compute(parent->Rect(), parent->LocalToCanvas());
    }
    bool masks = false;
    for (const auto& component : object.Components()) {
        if (!component->Enabled() || !IsLive(*component)) {
            continue;
        }
        if (auto* graphic = MemoCast<Graphic>(component.get())) {
            graphic->SetPlacement(
                Graphic::Placement{&rect, state.alpha, state.raycastable, state.clipped, state.clip});
            graphics_.push_back(graphic);
        } else if (MemoCast<RectMask>(component.get())) {
            masks = true;
        }
    }
    // Applied after this object's graphics have taken their placement, so a mask clips its
    // descendants and not the graphics beside it.
    if (masks) {
        const UiRect bounds = rect.CanvasBounds();
        // Nested masks narrow the clip to their overlap. The first mask takes its bounds as they
        // are, because the inherited clip holds no area yet.
        state.clip = state.clipped ? state.clip.Intersect(bounds) : bounds;
        state.clipped = true;
    }
    if (group) {
        group->ArrangeChildren(rect);
    }
    Walk(object, rect, state);
}

void Canvas::BuildDrawList(UiDrawList& list, UiAtlas& atlas, const Font* defaultFont) {
    list.Clear();
    list.worldSpace = !IsScreenSpace();
    list.sortingOrder = sortingOrder;
    list.screenSize = glm::ivec2(screenSize_);
    if (IsScreenSpace()) {
        list.canvasToScreen = glm::scale(glm::mat4(1.0f), glm::vec3(scaleFactor_, scaleFactor_, 1.0f));
        // Vertices stay in canvas units in both modes; here the projection maps the canvas size to
        // the full screen.
        list.projection = glm::ortho(0.0f, size_.x, 0.0f, size_.y, -1.0f, 1.0f);
        list.canvasToWorld = glm::mat4(1.0f);
    } else {
        list.canvasToScreen = glm::mat4(1.0f);
        list.projection = glm::mat4(1.0f);
        list.canvasToWorld = CanvasToWorld();
    }
    const MeshContext context{atlas, scaleFactor_, defaultFont};
    for (Graphic* graphic : graphics_) {
        const Graphic::Placement& placement = graphic->GetPlacement();
        const Color tint = graphic->color * graphic->StateTint();
        const float alpha = placement.alpha;
        // Tested before Mesh is called, so a fully transparent graphic builds no mesh.
        if (alpha * tint.w <= 0.0f) {
            continue;
        }
        const std::vector<UiQuad>& mesh = graphic->Mesh(context, placement.rect->Rect());
        const UiAffine& map = placement.rect->LocalToCanvas();
        const bool aligned = map.IsAxisAligned();
        for (const UiQuad& quad : mesh) {
            const Color32 color = Multiply(quad, tint, alpha);
            if (color.a == 0) {
                continue;
            }
            glm::vec2 corners[4];
            glm::vec2 uvs[4];
            if (aligned) {
                glm::vec2 min = map.Apply(quad.min);
                glm::vec2 max = map.Apply(quad.max);
                glm::vec2 uvMin = quad.uvMin;
                glm::vec2 uvMax = quad.uvMax;
                // A mirroring map reverses the corners: 2 and 5 under a scale of -1 become -2 and
                // -5. Swapping restores the order Clip relies on, and swapping the uvs along with
                // them keeps the image mirrored.
                for (int axis = 0; axis < 2; ++axis) {
                    if (min[axis] > max[axis]) {
                        std::swap(min[axis], max[axis]);
                        std::swap(uvMin[axis], uvMax[axis]);
                    }
                }
                if (placement.clipped && !Clip(min, max, uvMin, uvMax, placement.clip)) {
                    continue;
                }
                corners[0] = min;
                corners[1] = {max.x, min.y};
                corners[2] = max;
                corners[3] = {min.x, max.y};
                uvs[0] = uvMin;
                uvs[1] = {uvMax.x, uvMin.y};
                uvs[2] = uvMax;
                uvs[3] = {uvMin.x, uvMax.y};
            } else {
                corners[0] = map.Apply(quad.min);
                corners[1] = map.Apply({quad.max.x, quad.min.y});
                corners[2] = map.Apply(quad.max);
                corners[3] = map.Apply({quad.min.x, quad.max.y});
                uvs[0] = quad.uvMin;
                uvs[1] = {quad.uvMax.x, quad.uvMin.y};
                uvs[2] = quad.uvMax;
                uvs[3] = {quad.uvMin.x, quad.uvMax.y};
                if (placement.clipped) {
                    const UiRect& clip = placement.clip;
                    bool inside = false;
                    for (const glm::vec2& corner : corners) {
                        inside = inside || clip.Contains(corner);
                    }
                    if (!inside) {
                        continue;
                    }
                }
            }
            // Neighbouring quads with the same texture share one command, and a new one starts
            // only at a change, which preserves drawing order. Textures A, A, B, A give three
            // commands of 12, 6 and 6 indices.
            if (list.commands.empty() || list.commands.back().texture != quad.texture) {
                list.commands.push_back(
                    UiDrawCommand{quad.texture, static_cast<std::uint32_t>(list.indices.size()), 0});
            }
            const auto base = static_cast<std::uint32_t>(list.vertices.size());
            for (int i = 0; i < 4; ++i) {
                list.vertices.push_back(UiVertex{corners[i], uvs[i], color});
            }
            // Two triangles share the diagonal from corner 0 to corner 2. Indices count from the
            // start of the whole vertex list, so the second quad uses 4, 5, 6, 6, 7, 4.
            for (std::uint32_t index : {0u, 1u, 2u, 2u, 3u, 0u}) {
                list.indices.push_back(base + index);
            }
            list.commands.back().indexCount += 6;
        }
    }
}

void Canvas::Raycast(const glm::vec2& screenPosition, std::vector<UiRaycastResult>& results) const {
    glm::vec2 point{0, 0};
    float distance = 0;
    if (!ScreenToCanvasPoint(screenPosition, point, &distance)) {
        return;
    }
    // Runs backwards so that the graphic drawn last, on top, is the first result. Alpha plays no
    // part here: a fully transparent graphic can still be hit.
    for (auto it = graphics_.rbegin(); it != graphics_.rend(); ++it) {
        const Graphic* graphic = *it;
        const Graphic::Placement& placement = graphic->GetPlacement();
        // Liveness is tested again because graphics_ dates from the last layout.
        if (!graphic->raycastTarget || !placement.raycastable || !IsLive(*graphic)) {
            continue;
        }
        if (placement.clipped && !placement.clip.Contains(point)) {
            continue;
        }
        glm::vec2 local{0, 0};
        // The point is taken back into the rect's own space, so rotated rects are tested by their
        // true shape and not by their bounds.
        if (placement.rect->LocalToCanvas().InverseApply(point, local) &&
            placement.rect->Rect().Contains(local)) {
            results.push_back(UiRaycastResult{Ref<SceneObject>(&graphic->GetSceneObject()), distance});
        }
    }
}

} // namespace Engine::UI
