// The views `larkspur play --open-view NAME` shows over the HUD from the start, for a look at one
// of them (screenshots, reference pictures).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace Larkspur::App {

// The names --open-view takes, in the order of the help text.
const std::vector<std::string>& StartViewNames();

// Shows the named view at once (no slide). The cash-desk view shows the first open desk of the
// section in view (else of the market); the product reward view a product that may be won next;
// the cooldown view turns into that view by itself when no cooldown runs. False, with a message,
// when the scene cannot show the view.
bool ShowStartView(const std::string& name, std::ostream& err);

} // namespace Larkspur::App
