/*
 * Counts submitted draw lists and keeps only the latest.
 */
#include "platform/headless/HeadlessRenderDevice.h"

namespace Platform::Headless {

void HeadlessRenderDevice::Submit(const Engine::DrawList& list) {
    ++frames_;
    last_ = list;
}

} // namespace Platform::Headless
