// StatisticsPresenter: the play times of this run and of all runs, written every frame after the
// updates as a time span "d.hh:mm:ss" (0.01:02:03). Either label may be left unset. A label whose
// text did not change since the last frame costs a comparison: nothing is laid out or allocated.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <cstddef>
#include <span>
#include <string_view>

namespace Engine::UI {
class Text;
}
namespace Larkspur::Economy {
class Statistics;
}

namespace Larkspur::UI::Presenters {

// seconds as days.hh:mm:ss, whole seconds (the fraction dropped; negative counts as 0), into
// buffer; returns the text written. The buffer holds 24 characters at least.
std::string_view FormatTimeSpan(double seconds, std::span<char> buffer);

class StatisticsPresenter : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<StatisticsPresenter>& d);

    Engine::Ref<Engine::UI::Text> sessionTime;
    Engine::Ref<Engine::UI::Text> totalTime;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    Economy::Statistics* statistics = nullptr;
};

} // namespace Larkspur::UI::Presenters
