/*
 * Formats play times and writes them to up to two labels. Start looks up the statistics once, and
 * LateUpdate passes each time through FormatTimeSpan into a stack buffer, so formatting needs no
 * heap string.
 */
#include "game/ui/presenters/StatisticsPresenter.h"

#include "engine/content/TypeDescription.h"
#include "engine/ui/Text.h"
#include "game/economy/Statistics.h"

#include <cmath>
#include <cstdio>

namespace Larkspur::UI::Presenters {

std::string_view FormatTimeSpan(double seconds, std::span<char> buffer) {
    // Whole seconds; the largest span shown is about 10^15 days, far beyond any play time.
    const double whole = std::isfinite(seconds) && seconds > 0 ? std::floor(std::min(seconds, 1e18)) : 0.0;
    // The cap of 1e18 fits a long long, whereas converting a larger double would be undefined; NaN
    // and infinity have already become 0.
    const auto total = static_cast<long long>(whole);
    const long long days = total / 86400;
    // Each unit is the whole count modulo the next larger one: 93784 seconds give 1 day, 26 % 24 =
    // 2 hours, 1563 % 60 = 3 minutes and 4 seconds, so "1.02:03:04".
    const long long hours = total / 3600 % 24;
    const long long minutes = total / 60 % 60;
    const long long secs = total % 60;
    const int written =
        std::snprintf(buffer.data(), buffer.size(), "%lld.%02lld:%02lld:%02lld", days, hours, minutes, secs);
    if (written < 0) {
        return {};
    }
    // snprintf returns the length the full text would need, so a text cut short is limited to what
    // the buffer holds without its terminator.
    return {buffer.data(), std::min(static_cast<std::size_t>(written), buffer.size() - 1)};
}

void StatisticsPresenter::Describe(Engine::Content::TypeDescription<StatisticsPresenter>& d) {
    d.Field("sessionTime", &StatisticsPresenter::sessionTime);
    d.Field("totalTime", &StatisticsPresenter::totalTime);
}

void StatisticsPresenter::Start() {
    statistics = Economy::Statistics::GetInstance();
}

void StatisticsPresenter::LateUpdate() {
    if (!statistics) {
        return;
    }
    char buffer[40];
    if (Engine::UI::Text* text = sessionTime.Get()) {
        text->SetText(FormatTimeSpan(statistics->SessionTime(), buffer));
    }
    if (Engine::UI::Text* text = totalTime.Get()) {
        text->SetText(FormatTimeSpan(statistics->TotalTime(), buffer));
    }
}

} // namespace Larkspur::UI::Presenters
