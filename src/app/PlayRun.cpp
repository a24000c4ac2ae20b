#include "app/PlayRun.h"

#include "app/AppEnvironment.h"
#include "app/Autoplayer.h"
#include "app/PngFile.h"
#include "app/StartReport.h"
#include "engine/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "platform/gl/GlRenderDevice.h"
#include "platform/gl/GlUiRenderer.h"
#include "platform/posix/SystemBootClock.h"
#include "platform/posix/SystemWallClock.h"
#include "platform/sdl/SdlWindow.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fmt/format.h>
#include <ostream>
#include <regex>
#include <thread>

namespace Larkspur::App {
namespace {

using Clock = std::chrono::steady_clock;
constexpr float FixedFrameTime = 1.0f / 60.0f;
constexpr const char* WindowWidthKey = "Larkspur_Window_Width";
constexpr const char* WindowHeightKey = "Larkspur_Window_Height";
constexpr const char* WindowXKey = "Larkspur_Window_X";
constexpr const char* WindowYKey = "Larkspur_Window_Y";

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

std::filesystem::path ScreenshotName(const std::filesystem::path& folder) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    return folder / fmt::format("screenshot-{}.png", stamp);
}

bool SaveScreenshot(const Platform::Gl::GlRenderDevice& device, const std::filesystem::path& file) {
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    return device.ReadPixels(pixels, width, height) && WritePng(file, pixels, width, height);
}

struct FrameStats {
    std::int64_t frames = 0;
    double simulationSeconds = 0;
    double renderSeconds = 0;
    std::uint64_t drawCalls = 0;
    std::uint64_t maxDrawCalls = 0;
    std::uint64_t interfaceDrawCalls = 0;
    std::uint64_t triangles = 0;
};

} // namespace

std::pair<int, int> ParseWindowSize(const std::string& text) {
    static const std::regex pattern("([0-9]{1,5})x([0-9]{1,5})");
    std::smatch match;
    if (!std::regex_match(text, match, pattern)) {
        throw UsageError("--size takes WIDTHxHEIGHT in pixels, e.g. 540x960; got '" + text + "'");
    }
    const int width = std::stoi(match[1].str());
    const int height = std::stoi(match[2].str());
    if (width < 64 || height < 64 || width > 8192 || height > 8192) {
        throw UsageError("--size: each side must be from 64 to 8192 pixels; got '" + text + "'");
    }
    return {width, height};
}

int RunPlay(const PlayOptions& options, std::ostream& out, std::ostream& err) {
    const auto launched = Clock::now();
    ConfigureProcessLog();
    GameContent content;
    content.Load(GameContent::ResolveFolder(options.contentDir));
    // Checked before the window opens, so that broken content never shows an empty window.
    if (ReportContentProblems(content, err)) {
        return 3;
    }
    AppEnvironment environment = AppEnvironment::Open(options.dataDir);
    Engine::IPreferenceStore& preferences = *environment.preferences;

    Platform::Sdl::WindowOptions windowOptions;
    windowOptions.offscreen = options.offscreen;
    windowOptions.vsync = !options.offscreen;
    if (options.size) {
        windowOptions.size = {options.size->first, options.size->second};
    } else if (!options.offscreen && preferences.HasKey(WindowWidthKey)) {
        windowOptions.size = {std::clamp(preferences.GetInt(WindowWidthKey, 540), 64, 8192),
                              std::clamp(preferences.GetInt(WindowHeightKey, 960), 64, 8192)};
    }
    if (!options.offscreen && preferences.HasKey(WindowXKey)) {
        windowOptions.position = glm::ivec2(preferences.GetInt(WindowXKey), preferences.GetInt(WindowYKey));
    }
    std::string whyNot;
    auto window = Platform::Sdl::SdlWindow::Open(windowOptions, whyNot);
    bool offscreen = options.offscreen;
    if (!window && !offscreen) {
        err << "larkspur: no display to open a window on (" << whyNot << "); playing offscreen instead\n";
        offscreen = true;
        windowOptions.offscreen = true;
        windowOptions.vsync = false;
        windowOptions.position.reset();
        window = Platform::Sdl::SdlWindow::Open(windowOptions, whyNot);
    }
    if (window && !offscreen && window->VideoDriver() == "offscreen") {
        // SDL falls back to its offscreen driver by itself when there is no display.
        err << "larkspur: no display to open a window on; playing offscreen instead\n";
        offscreen = true;
    }
    if (!window) {
        err << "larkspur: no window could be made, even offscreen: " << whyNot << "\n";
        return 1;
    }
    Platform::Gl::GlRenderDevice device;
    if (!device.Valid()) {
        err << "larkspur: the renderer could not start: " << device.Error() << "\n";
        return 1;
    }
    device.SetDrawableSize(window->DrawableSize());
    Platform::Gl::GlUiRenderer interfaceRenderer;
    if (!interfaceRenderer.Valid()) {
        err << "larkspur: the interface renderer could not start: " << interfaceRenderer.Error() << "\n";
        return 1;
    }

    Platform::Posix::SystemBootClock bootClock;
    Platform::Posix::SystemWallClock wallClock;
    Engine::Platform platform;
    platform.bootClock = &bootClock;
    platform.wallClock = &wallClock;
    platform.preferences = &preferences;
    platform.storage = environment.storage.get();
    platform.authoringMode = options.dev;
    Engine::World world(platform);
    world.GetLog().SetCapture(false);
    world.GetTime().SetTimeScale(options.timeScale);
    auto& renderer = world.GetSystem<Engine::RenderSystem>();
    renderer.SetDevice(&device);

    if (ReportStartFailure(StartGame(world, content), content, err)) {
        return 3;
    }
    ApplyDebugStartOptions(world, options.debug);
    std::optional<Autoplayer> autoplayer;
    if (options.autoplay) {
        out << "Timeline:\n";
        autoplayer.emplace(world, out);
    }

    FrameStats stats;
    double firstFrameSeconds = 0;
    double played = 0;
    bool paused = false;
    bool closed = false;
    const auto started = Clock::now();
    auto previous = started;
    const double limit = options.seconds.value_or(offscreen ? 20.0 : 1e12);
    while (played < limit || stats.frames == 0) {
        const Platform::Sdl::WindowEvents events = window->PollEvents();
        if (events.focusLost || events.minimized) {
            world.PostApplicationFocus(false);
            if (!paused) {
                world.PostApplicationPause(true);
                paused = true;
            }
        }
        if ((events.focusGained || events.restored) && paused) {
            world.PostApplicationFocus(true);
            world.PostApplicationPause(false);
            paused = false;
        }
        if (events.resized) {
            device.SetDrawableSize(window->DrawableSize());
        }
        if (events.quit) {
            closed = true;
            break;
        }
        const auto now = Clock::now();
        float frameTime = FixedFrameTime;
        if (!offscreen) {
            // At the display's pace; a long stall (a dragged window) counts as one slow frame.
            frameTime = static_cast<float>(std::clamp(Seconds(now - previous), 0.0, 0.1));
        }
        previous = now;
        if (paused && !offscreen) {
            // Minimised: nothing to draw, and the game clock stands still.
            world.DeliverPlatformEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            previous = Clock::now();
            continue;
        }
        const auto stepBegin = Clock::now();
        world.GetSystem<Engine::InputSystem>().SetScreenSize(device.DrawableSize().x,
                                                             device.DrawableSize().y);
        world.Step(frameTime);
        const double stepSeconds = Seconds(Clock::now() - stepBegin);
        // The interface's pass, over the scene the step has drawn.
        interfaceRenderer.Draw(world.GetSystem<Engine::UI::UiSystem>().DrawLists(), device.DrawableSize(),
                               renderer.LastDrawList().projection * renderer.LastDrawList().view);
        if (autoplayer) {
            autoplayer->Update();
        }
        played += frameTime;
        ++stats.frames;
        const Engine::DrawList& list = renderer.LastDrawList();
        stats.renderSeconds += renderer.LastSubmitSeconds();
        stats.simulationSeconds += std::max(0.0, stepSeconds - renderer.LastSubmitSeconds());
        const std::uint64_t drawCalls = list.DrawCalls() + interfaceRenderer.LastDrawCalls();
        stats.drawCalls += drawCalls;
        stats.maxDrawCalls = std::max(stats.maxDrawCalls, drawCalls);
        stats.interfaceDrawCalls += interfaceRenderer.LastDrawCalls();
        stats.triangles += list.Triangles();
        if (events.screenshotKey) {
            const auto file = ScreenshotName(environment.dataFolder);
            err << (SaveScreenshot(device, file) ? "larkspur: screenshot " : "larkspur: could not write ")
                << file.string() << "\n";
        }
        const bool last = played >= limit;
        if (last && options.screenshot && !SaveScreenshot(device, *options.screenshot)) {
            err << "larkspur: could not write the screenshot " << options.screenshot->string() << "\n";
        }
        window->Swap();
        if (stats.frames == 1) {
            firstFrameSeconds = Seconds(Clock::now() - launched);
        }
    }
    // Leaving is a pause first, so nothing earned since the last autosave is lost.
    if (!paused) {
        world.PostApplicationPause(true);
    }
    world.PostApplicationQuit();
    world.DeliverPlatformEvents();
    const double wallSeconds = Seconds(Clock::now() - started);
    if (!offscreen && !window->Fullscreen()) {
        preferences.SetInt(WindowWidthKey, window->WindowSize().x);
        preferences.SetInt(WindowHeightKey, window->WindowSize().y);
        preferences.SetInt(WindowXKey, window->WindowPosition().x);
        preferences.SetInt(WindowYKey, window->WindowPosition().y);
        preferences.Save();
    }

    out << fmt::format("Larkspur Market ({} window, {}{})\n", window->VideoDriver(), device.RendererName(),
                       options.dev ? ", dev" : "");
    out << fmt::format("  played:    {:.1f} s in {} frames{}\n", played, stats.frames,
                       closed ? ", window closed" : "");
    if (options.stats && stats.frames > 0) {
        const auto frames = static_cast<double>(stats.frames);
        const glm::ivec2 size = device.DrawableSize();
        out << fmt::format("  frames:    {} in {:.2f} s of wall time, {:.1f} per second\n", stats.frames,
                           wallSeconds, frames / std::max(wallSeconds, 1e-9));
        out << fmt::format("  cpu:       {:.3f} ms simulation, {:.3f} ms render submission per frame\n",
                           1000.0 * stats.simulationSeconds / frames, 1000.0 * stats.renderSeconds / frames);
        out << fmt::format(
            "  draws:     {:.1f} draw calls per frame (at most {}; {:.1f} of the interface), {:.0f} "
            "triangles per frame\n",
            static_cast<double>(stats.drawCalls) / frames, stats.maxDrawCalls,
            static_cast<double>(stats.interfaceDrawCalls) / frames,
            static_cast<double>(stats.triangles) / frames);
        out << fmt::format("  surface:   {}x{} pixels, {}x multisampling, vsync {}\n", size.x, size.y,
                           window->Samples(), window->Vsync() ? "on" : "off");
        out << fmt::format("  start:     first frame {:.0f} ms after launch\n", 1000.0 * firstFrameSeconds);
    }
    out << fmt::format("  save file: {}\n", (environment.dataFolder / "Larkspur.dat").string());
    return 0;
}

} // namespace Larkspur::App
