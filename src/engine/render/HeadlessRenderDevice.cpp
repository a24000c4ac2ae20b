/*
 * Counts submitted frames and copies each list, since the caller refills its own.
 */
#include "engine/render/HeadlessRenderDevice.h"

namespace Engine {

void HeadlessRenderDevice::Submit(const DrawList& list) {
    ++frames_;
    last_ = list;
}

} // namespace Engine
