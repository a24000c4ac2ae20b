// How the commands that play tell the player why the game did not start.
#pragma once

#include "game/GameContent.h"
#include "game/GameStartup.h"

#include <iosfwd>

namespace Larkspur::App {

// Prints every problem of content and that the game does not start; false when there is none.
bool ReportContentProblems(const GameContent& content, std::ostream& err);

// Prints why start failed; false when the game started.
bool ReportStartFailure(const GameStartResult& start, const GameContent& content, std::ostream& err);

} // namespace Larkspur::App
