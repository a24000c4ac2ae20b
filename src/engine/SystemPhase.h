// The points of a frame at which engine systems are stepped (see World for the frame order).
#pragma once

namespace Engine {

enum class SystemPhase { Input, Tweens, Navigation, Render };

} // namespace Engine
