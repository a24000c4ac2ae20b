#include "engine/ui/UiSystem.h"

#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PhysicsRaycaster.h"
#include "engine/ui/UiCamera.h"

#include <algorithm>

namespace Engine::UI {

UiSystem::UiSystem(World& world) : world_(world) {
    canvases_.reserve(16);
    sorted_.reserve(16);
    drawLists_.reserve(16);
}

UiSystem::~UiSystem() = default;

namespace {

// Whether a draws below b: screen-space canvases first, then the higher sorting order.
bool DrawsBefore(const Canvas* a, const Canvas* b) {
    if (a->IsScreenSpace() != b->IsScreenSpace()) {
        return a->IsScreenSpace();
    }
    return a->sortingOrder > b->sortingOrder;
}

} // namespace

void UiSystem::Register(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) != canvases_.end()) {
        return;
    }
    canvases_.push_back(&canvas);
    // The canvas enabled last goes first among those of its order (no sort of all the others: a
    // crowd enables and disables canvases every frame).
    sorted_.insert(std::lower_bound(sorted_.begin(), sorted_.end(), &canvas, DrawsBefore), &canvas);
}

void UiSystem::Unregister(Canvas& canvas) {
    std::erase(canvases_, &canvas);
    std::erase(sorted_, &canvas);
}

void UiSystem::Register(PhysicsRaycaster& raycaster) {
    if (std::find(physicsRaycasters_.begin(), physicsRaycasters_.end(), &raycaster) ==
        physicsRaycasters_.end()) {
        physicsRaycasters_.push_back(&raycaster);
    }
}

void UiSystem::Unregister(PhysicsRaycaster& raycaster) {
    std::erase(physicsRaycasters_, &raycaster);
}

void UiSystem::Sort() {
    sorted_.assign(canvases_.begin(), canvases_.end());
    // Stable: canvases of equal order keep the order in which they were enabled, the later on top.
    std::stable_sort(sorted_.begin(), sorted_.end(), DrawsBefore);
    // Within equal orders the later-enabled canvas is on top, so comes first.
    for (auto begin = sorted_.begin(); begin != sorted_.end();) {
        auto end = std::find_if(begin, sorted_.end(), [&](const Canvas* c) {
            return c->IsScreenSpace() != (*begin)->IsScreenSpace() ||
                   c->sortingOrder != (*begin)->sortingOrder;
        });
        std::reverse(begin, end);
        begin = end;
    }
}

void UiSystem::RegisterSprite(std::shared_ptr<Sprite> sprite) {
    if (sprite) {
        std::string name = sprite->name;
        sprites_[std::move(name)] = std::move(sprite);
    }
}

const Sprite* UiSystem::FindSprite(std::string_view name) const {
    const auto found = sprites_.find(name);
    return found == sprites_.end() ? nullptr : found->second.get();
}

const UiCamera* UiSystem::MainCamera() const {
    if (const UiCamera* camera = mainCamera_.Get(); camera && camera->IsActiveAndEnabled()) {
        return camera;
    }
    UiCamera* found = world_.FindObjectOfType<UiCamera>();
    mainCamera_ = Ref<UiCamera>(found);
    return found;
}

glm::vec2 UiSystem::ScreenSize() const {
    if (const InputSystem* input = world_.FindSystem<InputSystem>()) {
        return glm::vec2(static_cast<float>(input->ScreenWidth()), static_cast<float>(input->ScreenHeight()));
    }
    return glm::vec2(static_cast<float>(InputSystem::kDefaultScreenWidth),
                     static_cast<float>(InputSystem::kDefaultScreenHeight));
}

void UiSystem::UpdateLayout() {
    // A canvas may have changed its order since the last frame.
    bool sorted = true;
    for (std::size_t i = 1; i < sorted_.size() && sorted; ++i) {
        const Canvas* a = sorted_[i - 1];
        const Canvas* b = sorted_[i];
        sorted = a->IsScreenSpace() != b->IsScreenSpace() ? a->IsScreenSpace()
                                                          : a->sortingOrder >= b->sortingOrder;
    }
    if (!sorted) {
        Sort();
    }
    const glm::vec2 screen = ScreenSize();
    for (Canvas* canvas : sorted_) {
        canvas->UpdateLayout(screen);
    }
    laidOutFrame_ = world_.GetTime().FrameCount();
}

void UiSystem::EnsureLayout() {
    if (laidOutFrame_ != world_.GetTime().FrameCount()) {
        UpdateLayout();
    }
}

void UiSystem::RaycastAll(const glm::vec2& screenPosition, std::vector<UiRaycastResult>& results) const {
    for (const Canvas* canvas : sorted_) {
        canvas->Raycast(screenPosition, results);
    }
    for (const PhysicsRaycaster* raycaster : physicsRaycasters_) {
        raycaster->Raycast(screenPosition, ScreenSize(), results);
    }
}

void UiSystem::Step(World& /*world*/) {
    if (!buildsDrawData_) {
        return;
    }
    UpdateLayout();
    // Back to front: world canvases first, then screen canvases from the lowest order up.
    drawListCount_ = sorted_.size();
    if (drawLists_.size() < drawListCount_) {
        drawLists_.resize(drawListCount_);
    }
    for (std::size_t i = 0; i < drawListCount_; ++i) {
        sorted_[drawListCount_ - 1 - i]->BuildDrawList(drawLists_[i], atlas_, defaultFont_.get());
    }
    for (std::size_t i = drawListCount_; i < drawLists_.size(); ++i) {
        drawLists_[i].Clear();
    }
}

std::size_t UiSystem::DrawCommandCount() const {
    std::size_t count = 0;
    for (std::size_t i = 0; i < drawListCount_ && i < drawLists_.size(); ++i) {
        count += drawLists_[i].commands.size();
    }
    return count;
}

} // namespace Engine::UI
