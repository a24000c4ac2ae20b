// The `larkspur` command line.
#pragma once

namespace Larkspur::App {

int RunCommandLine(int argc, char** argv);

} // namespace Larkspur::App
