// The headless backend: no window, no GPU, no audio device. Tests, servers and simulation runs use
// it; the game behaves the same as on a device, it only draws and plays nothing.
#pragma once

namespace Larkspur::Platform::Headless {

const char* BackendName();

} // namespace Larkspur::Platform::Headless
