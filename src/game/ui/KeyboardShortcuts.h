// KeyboardShortcuts: the desktop's keys for the views. Esc hides the view shown last of those
// open; L shows the level view; Space takes the booster that a popup booster button offers (the
// first in scene order when several do) by pressing that button, as a click would. Keys come from
// the engine's input state, so any backend (or a test) that posts them drives the same code.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/scene/Component.h"

namespace Larkspur::UI {

class KeyboardShortcuts : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<KeyboardShortcuts>&) {}

protected:
    void Update() override;
};

} // namespace Larkspur::UI
