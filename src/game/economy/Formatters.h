#pragma once

#include "game/economy/INumberFormatter.h"

namespace Larkspur::Economy {

// Process-wide formatters shared by the UI and the logs.
// How large numbers are written: the game's short suffixes ("12.35K"), scientific ("1.23e4") or
// engineering, whose exponent is a multiple of three ("12.35e3").
enum class Notation { Suffixes, Scientific, Engineering };

class Formatters {
public:
    Formatters() = delete;

    // Values below 10000 in full ("9999.5"), larger ones in the current notation. Built on first
    // use; safe to call from any thread.
    static const INumberFormatter& NumberFormatter();

    // The player's notation, for every formatter handed out from now on (suffixes at start-up).
    static void SetNotation(Notation notation);
    static Notation CurrentNotation();
};

} // namespace Larkspur::Economy
