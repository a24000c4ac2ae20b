// The interface's hot paths: laying out a money label (the HUD sets one every time money changes)
// and an idle frame of a HUD-sized canvas, which must rebuild no mesh and allocate nothing.
#include "AllocationCounter.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

std::shared_ptr<Engine::UI::Font> UiFont() {
    // Loaded on the first call and shared by both benchmarks after that. Both make that call
    // before their timed loop, so reading the font files is not measured.
    static std::shared_ptr<Engine::UI::Font> font = [] {
        std::string error;
        return Engine::UI::Font::Load({std::string(LARKSPUR_CONTENT_DIR) + "/fonts/Quicksand-Bold.ttf",
                                       std::string(LARKSPUR_CONTENT_DIR) + "/fonts/DejaVuSans.ttf"},
                                      error);
    }();
    return font;
}

void BM_UiMoneyLabelLayout(benchmark::State& state) {
    Engine::UI::UiAtlas atlas;
    Engine::UI::TextLayout layout;
    std::vector<Engine::UI::TextQuad> quads;
    Engine::UI::TextSettings settings;
    // A bare pointer is enough here: the static in UiFont keeps the font alive until the program
    // ends.
    settings.font = UiFont().get();
    settings.fontSize = 64;
    settings.extents = {420, 110};
    settings.alignment = Engine::UI::TextAnchor::MiddleLeft;
    settings.bestFit = state.range(0) != 0;
    settings.minSize = 30;
    settings.maxSize = 72;
    // The loop cycles through these, so no two layouts in a row get the same text: the warm-up
    // ends on 1.25M and the first timed call lays out 12.5K. All three are warmed up, which covers
    // every glyph the loop needs.
    const char* labels[] = {"<color=green>$</color>12.5K", "<color=green>$</color>12.6K",
                            "<color=green>$</color>1.25M"};
    for (const char* label : labels) {
        layout.Layout(settings, label, atlas, quads); // glyphs rasterised once, outside the loop
    }
    std::size_t i = 0;
    // Read after the warm-up, so what the first layouts allocate, such as the growth of quads, is
    // left out of the count.
    const auto allocations = Larkspur::Bench::AllocationCount();
    for (auto _ : state) {
        auto result = layout.Layout(settings, labels[i++ % 3], atlas, quads);
        benchmark::DoNotOptimize(result);
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(Larkspur::Bench::AllocationCount() - allocations) /
                           static_cast<double>(state.iterations()));
}
BENCHMARK(BM_UiMoneyLabelLayout)->Arg(0)->Arg(1)->ArgName("bestFit");

void BM_UiIdleHudFrame(benchmark::State& state) {
    Engine::World world;
    auto& ui = world.GetSystem<Engine::UI::UiSystem>();
    ui.SetDefaultFont(UiFont());
    Engine::SceneObject& root = world.CreateObject("Canvas");
    root.AddComponent<Engine::UI::RectTransform>();
    root.AddComponent<Engine::UI::Canvas>();
    std::vector<Engine::UI::Text*> labels;
    for (int i = 0; i < 20; ++i) {
        Engine::SceneObject& panel = world.CreateObject("Panel", &root);
        auto& rect = panel.AddComponent<Engine::UI::RectTransform>();
        // Rows are 80 apart and 70 high, which leaves a gap of 10 between panels: the first sits
        // at -800, the last (i = 19) at 720.
        rect.anchoredPosition = {0, static_cast<float>(i * 80 - 800)};
        rect.sizeDelta = {600, 70};
        auto& image = panel.AddComponent<Engine::UI::Image>();
        image.cornerRadius = 20;
        image.shadowSize = 8;
        Engine::SceneObject& label = world.CreateObject("Label", &panel);
        label.AddComponent<Engine::UI::RectTransform>().StretchToParent();
        auto& text = label.AddComponent<Engine::UI::Text>();
        // Gives the twenty labels different texts, from 1000.5K to 1019.5K.
        text.SetText("<color=green>$</color>" + std::to_string(1000 + i) + ".5K");
        labels.push_back(&text);
    }
    // The first frames do the work of a new canvas, such as building the label meshes. They must
    // pass before the two counts below are read, or that work would show up as cost of an idle
    // frame.
    for (int i = 0; i < 3; ++i) {
        world.Step(1.0f / 60);
    }
    // Only the first label is watched; it stands for the other nineteen, which are set up the same
    // way and are equally left alone in the loop.
    const auto builds = labels[0]->MeshBuildCount();
    const auto allocations = Larkspur::Bench::AllocationCount();
    for (auto _ : state) {
        world.Step(1.0f / 60);
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(Larkspur::Bench::AllocationCount() - allocations) /
                           static_cast<double>(state.iterations()));
    // A total over the whole run, unlike the allocations above, which are divided by the frames.
    // One rebuild in thousands of frames therefore still shows as 1 instead of vanishing in an
    // average.
    state.counters["textRebuilds"] = static_cast<double>(labels[0]->MeshBuildCount() - builds);
    state.counters["drawCommands"] = static_cast<double>(ui.DrawCommandCount());
}
BENCHMARK(BM_UiIdleHudFrame);

} // namespace
