/*
 * Builds the developers' panel anew each frame from the live World and services, and sends button
 * presses straight back to them. Build opens the window and calls one method for each unfolded
 * header. The only state kept between frames is the visible flag and the text of the next growing
 * amount, which the money action pushes in through a callback that the constructor sets and the
 * destructor clears. The World must therefore outlive the view. A missing component or service
 * just leaves out its part of the panel.
 */
#include "app/devpanel/DevPanelView.h"

#include "app/PlainText.h"
#include "engine/World.h"
#include "engine/scene/SceneObject.h"
#include "game/debugutils/AddLevelDebugAction.h"
#include "game/debugutils/AddMoneyDebugAction.h"
#include "game/debugutils/UnlockSectionsDebugAction.h"
#include "game/economy/PlayerLevel.h"
#include "game/economy/PlayerResources.h"
#include "game/economy/Statistics.h"
#include "game/economy/boosters/BoosterService.h"
#include "game/market/MarketSection.h"
#include "game/market/cashdesks/CashDesk.h"
#include "game/timetracking/GameTimeService.h"
#include "game/ui/presenters/TimeScaleSliderPresenter.h"

#include <array>
#include <fmt/format.h>
#include <imgui.h>

namespace Larkspur::App::DevPanel {
namespace {

// Hours, minutes and seconds of a duration, for the play times.
std::string Clock(double seconds) {
    // Negative durations count as zero and fractions are cut: 3725.9 becomes 3725, shown as
    // 1:02:05.
    const auto total = static_cast<long long>(seconds < 0 ? 0 : seconds);
    return fmt::format("{}:{:02}:{:02}", total / 3600, total / 60 % 60, total % 60);
}

// Prints the text as it is: a percent sign in it is not read as a format, as ImGui::Text would do.
void Text(const std::string& text) {
    ImGui::TextUnformatted(text.c_str(), text.c_str() + text.size());
}

} // namespace

DevPanelView::DevPanelView(Engine::World& world) : world_(world) {
    if (auto* money = world.FindObjectOfType<DebugUtils::AddMoneyDebugAction>()) {
        // The callback holds this, so it must not outlast the view; the destructor removes it.
        money->multipliedValueText = [this](const std::string& text) {
            nextGrowingAmount_ = WithoutMarkup(text);
        };
        if (money->Value() == 0) {
            // The action shows its first amount on its first frame; one started already shows it now.
            money->UpdateDisplay(money->multipliedValueBase);
        }
    }
}

DevPanelView::~DevPanelView() {
    // The action is looked up again instead of being remembered, so one that has left the World
    // since the constructor ran is not touched.
    if (auto* money = world_.FindObjectOfType<DebugUtils::AddMoneyDebugAction>()) {
        money->multipliedValueText = nullptr;
    }
}

void DevPanelView::Build() {
    if (!visible_) {
        return;
    }
    // Position and size are only starting values; after that the window stays where the user drags
    // it.
    ImGui::SetNextWindowPos(ImVec2(8, 150), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(320, 480), ImGuiCond_FirstUseEver);
    // The close button clears the same flag that F1 toggles. Begin returns false for a collapsed
    // window, yet End has to be called either way, so it stands outside this block.
    if (ImGui::Begin(Title, &visible_)) {
        if (ImGui::CollapsingHeader("Debug actions", ImGuiTreeNodeFlags_DefaultOpen)) {
            DebugActions();
        }
        if (ImGui::CollapsingHeader("Time scale", ImGuiTreeNodeFlags_DefaultOpen)) {
            TimeScale();
        }
        if (ImGui::CollapsingHeader("State", ImGuiTreeNodeFlags_DefaultOpen)) {
            ServicesState();
        }
    }
    ImGui::End();
}

void DevPanelView::DebugActions() {
    auto* levels = world_.FindObjectOfType<DebugUtils::AddLevelDebugAction>();
    auto* money = world_.FindObjectOfType<DebugUtils::AddMoneyDebugAction>();
    auto* sections = world_.FindObjectOfType<DebugUtils::UnlockSectionsDebugAction>();
    // The three actions are independent: the message appears only when all are absent, otherwise
    // each one found gets its buttons.
    if (!levels && !money && !sections) {
        ImGui::TextDisabled("The scene has no debug actions.");
        return;
    }
    if (levels) {
        for (const int amount : {1, 5, 10}) {
            // SameLine goes before a button and joins it to the previous one, so the first button
            // skips it and starts a new row.
            if (amount != 1) {
                ImGui::SameLine();
            }
            if (ImGui::Button(fmt::format("+{} level{}", amount, amount == 1 ? "" : "s").c_str())) {
                levels->AddLevel(amount);
            }
        }
    }
    if (money) {
        // The amounts are int, and the largest, 1'000'000'000, still fits the 2'147'483'647 limit
        // of a 32-bit int; a button for ten billion would not.
        constexpr std::array<std::pair<int, const char*>, 3> Amounts{
            {{1'000, "+$1K"}, {1'000'000, "+$1M"}, {1'000'000'000, "+$1B"}}};
        for (std::size_t i = 0; i < Amounts.size(); ++i) {
            if (i != 0) {
                ImGui::SameLine();
            }
            if (ImGui::Button(Amounts[i].second)) {
                money->AddMoney(Amounts[i].first);
            }
        }
        ImGui::SameLine();
        const std::string growing =
            nextGrowingAmount_.empty() ? std::string("+growing") : "+" + nextGrowingAmount_;
        // ImGui takes the button's identity only from the part starting at ###, so it stays the
        // same while the visible amount changes. Without it a new amount would make a new button,
        // and a press could be lost if the label changed before the release.
        if (ImGui::Button(fmt::format("{}###growing", growing).c_str())) {
            money->AddMultipliedValue();
        }
    }
    if (sections && ImGui::Button("Unlock every section")) {
        sections->UnlockSections();
    }
}

void DevPanelView::TimeScale() {
    Engine::Time& time = world_.GetTime();
    float minimum = 0;
    float maximum = 10;
    if (const auto* slider = world_.FindObjectOfType<UI::Presenters::TimeScaleSliderPresenter>()) {
        // The same range as the HUD's slider, which follows whatever is set here.
        minimum = slider->minValue;
        maximum = slider->maxValue;
    }
    // A fresh copy each frame, so the slider follows changes made elsewhere. It is written back
    // only when the user moves the slider, which keeps the panel from overriding other code.
    float scale = time.TimeScale();
    ImGui::SetNextItemWidth(-1);
    if (ImGui::SliderFloat("##timescale", &scale, minimum, maximum, "%.1fx")) {
        time.SetTimeScale(scale);
    }
    for (const float preset : {0.0f, 1.0f, 2.0f, 5.0f, 10.0f}) {
        if (preset != 0.0f) {
            ImGui::SameLine();
        }
        // A preset outside the range gets no button, because the range test comes first and Button
        // is then not called. With a range of 0 to 5, pause, 1x, 2x and 5x appear and 10x is left
        // out.
        if (preset >= minimum && preset <= maximum &&
            ImGui::Button(preset == 0.0f ? "pause" : fmt::format("{:g}x", preset).c_str())) {
            time.SetTimeScale(preset);
        }
    }
}

void DevPanelView::ServicesState() {
    if (const auto* resources = Economy::PlayerResources::GetInstance()) {
        // The balance is shown twice, as PlainMoney words it and as a full number without
        // decimals.
        const double balance = resources->Money().Value();
        Text(fmt::format("Money      {}  ({:.0f})", PlainMoney(balance), balance));
    }
    if (const auto* level = Economy::PlayerLevel::GetInstance()) {
        const double earned = level->EarnedMoney().Value();
        const double next = level->NextLevelMoney().Value();
        Text(fmt::format("Level      {}{}", level->Level().Value(),
                         level->CanLevelUp() ? "  (next is ready)" : ""));
        // The share of the next level's money, held at a full bar: 150 of 200 gives 0.75, while
        // 300 of 200 gives 1.5 and is drawn as 1. A target of zero or less counts as full, which
        // avoids the division. The label keeps the real amounts.
        const float progress = next > 0 ? static_cast<float>(earned / next) : 1.0f;
        ImGui::ProgressBar(progress > 1 ? 1.0f : progress, ImVec2(-1, 0),
                           fmt::format("{} / {}", PlainMoney(earned), PlainMoney(next)).c_str());
    }
    if (ImGui::TreeNodeEx("Sections", ImGuiTreeNodeFlags_DefaultOpen)) {
        for (const auto* section : world_.FindObjectsOfType<Market::MarketSection>(true)) {
            int open = 0;
            for (const auto* desk : section->CashDesks()) {
                // Counts unlocked desks for the "desks" column, so two unlocked out of five read
                // 2/5.
                open += desk->Unlocked().Value() ? 1 : 0;
            }
            const bool unlocked = section->Unlocked().Value();
            Text(fmt::format("{:<12} {:<6} lv {:<3} desks {}/{}", section->GetSceneObject().Name(),
                             unlocked ? "open" : "locked", section->GetUnlockSettings().RequiredLevel(), open,
                             section->CashDesks().size()));
        }
        // TreePop belongs only to a node that reported itself open; calling it for a folded one
        // would unbalance ImGui's stack. The nodes below follow the same pattern.
        ImGui::TreePop();
    }
    if (ImGui::TreeNodeEx("Boosters", ImGuiTreeNodeFlags_DefaultOpen)) {
        if (const auto* boosters = Economy::Boosters::BoosterService::GetInstance()) {
            using Economy::Boosters::BoosterPropertyType;
            Text(fmt::format("earnings x{:g}, speed x{:g}",
                             boosters->GetMultiplierForPropertyType(BoosterPropertyType::Earnings),
                             boosters->GetMultiplierForPropertyType(BoosterPropertyType::Speed)));
            for (const auto& booster : boosters->Boosters()) {
                // Boosters that are not running are skipped; the line above already gives the
                // combined multipliers. A running one that is not of the earnings type is labelled
                // speed.
                if (booster->Active()) {
                    Text(fmt::format("{} x{:g}, {:.0f} s left",
                                     booster->PropertyType == BoosterPropertyType::Earnings ? "earnings"
                                                                                            : "speed",
                                     booster->Multiplier, booster->RemainingTime));
                }
            }
        }
        ImGui::TreePop();
    }
    if (ImGui::TreeNodeEx("Time", ImGuiTreeNodeFlags_DefaultOpen)) {
        const Engine::Time& time = world_.GetTime();
        Text(fmt::format("game clock {}, real {}", Clock(time.TimeSinceStart()),
                         Clock(time.UnscaledTimeSinceStart())));
        if (const auto* statistics = Economy::Statistics::GetInstance()) {
            Text(fmt::format("played     {} now, {} in all", Clock(statistics->SessionTime()),
                             Clock(statistics->TotalTime())));
        }
        if (const auto* clock = TimeTracking::GameTimeService::GetInstance()) {
            Text(fmt::format("away       {} before this start", Clock(clock->TimeSinceLastSession())));
        }
        ImGui::TreePop();
    }
}

} // namespace Larkspur::App::DevPanel
