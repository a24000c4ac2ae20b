/*
 * Passes the arguments to RunCommandLine and exits with its result.
 */
#include "app/Cli.h"

int main(int argc, char** argv) {
    return Larkspur::App::RunCommandLine(argc, argv);
}
