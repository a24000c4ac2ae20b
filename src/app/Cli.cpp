#include "app/Cli.h"

namespace Larkspur::App {

int RunCommandLine(int, char**) {
    return 0;
}

} // namespace Larkspur::App
