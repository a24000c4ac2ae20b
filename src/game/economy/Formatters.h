#pragma once

#include "game/economy/INumberFormatter.h"

namespace Larkspur::Economy {

// Process-wide formatters shared by the UI and the logs.
class Formatters {
public:
    Formatters() = delete;

    // Values below 10000 in full ("9999.5"), larger ones with a short-scale suffix ("12.35K").
    // Built on first use; safe to call from any thread.
    static const INumberFormatter& NumberFormatter();
};

} // namespace Larkspur::Economy
