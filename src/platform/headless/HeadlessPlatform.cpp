#include "platform/headless/HeadlessPlatform.h"

namespace Larkspur::Platform::Headless {

const char* BackendName() {
    return "headless";
}

} // namespace Larkspur::Platform::Headless
