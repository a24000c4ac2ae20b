#include "../tests/engine/content/ContentTestTypes.h"
#include "engine/World.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentTemplate.h"
#include "engine/content/SceneLoader.h"
#include "game/GameContent.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

using Engine::Content::ContentDatabase;
using Engine::Content::TypeRegistry;

// The content folder sits next to tests/ in the source tree.
const std::filesystem::path goodFolder =
    std::filesystem::path(LARKSPUR_CONTENT_DIR).parent_path() / "tests/testdata/content/good";

// Everything the game does at start: parse, read, resolve, and check every template and scene.
void BM_ContentLoadAndValidate(benchmark::State& state) {
    TypeRegistry registry;
    ContentTest::RegisterTestTypes(registry);
    for (auto _ : state) {
        ContentDatabase content(registry);
        const auto problems = content.Load(goodFolder);
        if (!problems.empty()) {
            state.SkipWithError("the good fixture has problems");
            break;
        }
        benchmark::DoNotOptimize(content.Assets().data());
    }
}
BENCHMARK(BM_ContentLoadAndValidate)->Unit(benchmark::kMicrosecond);

// The shipped content with the game's own types, as the game loads it at start.
void BM_ContentLoadShippedContent(benchmark::State& state) {
    Larkspur::GameContent content;
    for (auto _ : state) {
        const auto problems = content.Load(LARKSPUR_CONTENT_DIR);
        if (!problems.empty()) {
            state.SkipWithError("the shipped content has problems (larkspur content validate lists them)");
            break;
        }
        benchmark::DoNotOptimize(content.Database().Assets().data());
    }
}
BENCHMARK(BM_ContentLoadShippedContent)->Unit(benchmark::kMicrosecond);

// Building the scene into a fresh World (the World's own set-up and teardown included).
void BM_ContentLoadScene(benchmark::State& state) {
    TypeRegistry registry;
    ContentTest::RegisterTestTypes(registry);
    ContentDatabase content(registry);
    content.Load(goodFolder);
    for (auto _ : state) {
        Engine::World world;
        world.GetLog().SetEcho(false);
        const auto result = Engine::Content::LoadScene(world, content, "scenes/market.json");
        benchmark::DoNotOptimize(result.roots.data());
    }
}
BENCHMARK(BM_ContentLoadScene)->Unit(benchmark::kMicrosecond);

// One run-time customer: a root and a child, two components, a reference each way and an asset.
void BM_ContentInstantiateTemplate(benchmark::State& state) {
    TypeRegistry registry;
    ContentTest::RegisterTestTypes(registry);
    ContentDatabase content(registry);
    content.Load(goodFolder);
    const auto customer = content.FindTemplate("templates/customer.json");
    Engine::World world;
    world.GetLog().SetEcho(false);
    for (auto _ : state) {
        Engine::SceneObject& instance = world.Instantiate(*customer);
        benchmark::DoNotOptimize(&instance);
        world.DestroyImmediate(instance);
    }
}
BENCHMARK(BM_ContentInstantiateTemplate)->Unit(benchmark::kMicrosecond);

} // namespace

// The shipped customer template built under an inactive parent: its objects, components, fields and
// references, without the market its components would wake up in.
void BM_ContentBuildShippedCustomer(benchmark::State& state) {
    Larkspur::GameContent content;
    if (!content.Load(LARKSPUR_CONTENT_DIR).empty()) {
        state.SkipWithError("the shipped content has problems (larkspur content validate lists them)");
        return;
    }
    const auto customer = content.Database().FindTemplate("templates/customer.json");
    Engine::World world;
    world.GetLog().SetEcho(false);
    Engine::SceneObject& shelf = world.CreateObject("Shelf");
    shelf.SetActive(false);
    for (auto _ : state) {
        Engine::SceneObject& instance = world.Instantiate(*customer, &shelf);
        benchmark::DoNotOptimize(&instance);
        world.DestroyImmediate(instance);
    }
}
BENCHMARK(BM_ContentBuildShippedCustomer)->Unit(benchmark::kMicrosecond);
