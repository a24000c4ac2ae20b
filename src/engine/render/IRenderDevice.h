// IRenderDevice: what executes the engine's draw lists. The GL ES backend draws them; the headless
// one records them so that tests can count draw calls and check what would be drawn. The engine
// never talks to a graphics API itself.
#pragma once

#include <glm/glm.hpp>

namespace Engine {

struct DrawList;

class IRenderDevice {
public:
    virtual ~IRenderDevice() = default;
    // The size of the surface drawn into, in pixels (the screen size cameras use).
    virtual glm::ivec2 DrawableSize() const = 0;
    // Draws one frame; the list is valid during the call only.
    virtual void Submit(const DrawList& list) = 0;
};

} // namespace Engine
