// Tester shortcut: pays money, a fixed amount or a growing one (100, 200, 400, ... with the
// defaults). The growing amount lives only as long as the component.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/scene/Component.h"

#include <functional>
#include <string>

namespace Larkspur::DebugUtils {

class AddMoneyDebugAction : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<AddMoneyDebugAction>& d);

    // Shows the amount the next AddMultipliedValue adds; the debug panel binds its label here.
    std::function<void(const std::string&)> multipliedValueText;
    float multipliedValueBase = 100;
    float multiplier = 2;

    void AddMoney(int amount);
    void AddMultipliedValue();
    void UpdateDisplay(double d);
    double Value() const { return value; }

protected:
    void Start() override;

private:
    double value = 0;
};

} // namespace Larkspur::DebugUtils
