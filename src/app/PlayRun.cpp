/*
 * Plays the game in a window or offscreen and prints a summary at the end. RunPlay checks the
 * content, opens the window and the devices, builds the world on them and starts the game. Each
 * turn of the loop then takes in window events, moves the camera by keys, steps the world, draws
 * the interface, adds up the figures and swaps. Objects are declared after those they borrow from,
 * so they are destroyed before them. The result is 0 after a run, 1 without a window or renderer,
 * 2 for a view or section that cannot be shown and 3 for content or start failures.
 */
#include "app/PlayRun.h"

#include "app/AppEnvironment.h"
#include "app/Autoplayer.h"
#include "app/PngFile.h"
#include "app/SectionView.h"
#include "app/StartReport.h"
#include "app/StartView.h"
#include "engine/World.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/camera/RailCameraController.h"
#include "game/market/cashdesks/CashDesk.h"
#include "platform/al/OpenAlAudioDevice.h"
#include "platform/gl/GlRenderDevice.h"
#include "platform/gl/GlUiRenderer.h"
#include "platform/posix/SystemBootClock.h"
#include "platform/posix/SystemWallClock.h"
#include "platform/sdl/SdlWindow.h"
#if LARKSPUR_DEV_PANEL
#include "app/devpanel/DevPanel.h"
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <fmt/format.h>
#include <ostream>
#include <regex>
#include <thread>

namespace Larkspur::App {
namespace {

using Clock = std::chrono::steady_clock;
// Offscreen frames always advance by this much, whatever the machine's speed, so 20 seconds of
// play are about 1200 frames.
constexpr float FixedFrameTime = 1.0f / 60.0f;
constexpr const char* WindowWidthKey = "Larkspur_Window_Width";
constexpr const char* WindowHeightKey = "Larkspur_Window_Height";
constexpr const char* WindowXKey = "Larkspur_Window_X";
constexpr const char* WindowYKey = "Larkspur_Window_Y";
// How fast the arrow keys (or A and D) move the camera along its rail, world units per second.
constexpr float KeyScrollSpeed = 12.0f;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

std::filesystem::path ScreenshotName(const std::filesystem::path& folder) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // UTC keeps the names in time order across clock changes, and gmtime_r fills the caller's own
    // struct instead of a shared one.
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    return folder / fmt::format("screenshot-{}.png", stamp);
}

bool SaveScreenshot(const Platform::Gl::GlRenderDevice& device, const std::filesystem::path& file) {
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    // Nothing is written unless the pixels could be read back from the device.
    return device.ReadPixels(pixels, width, height) && WritePng(file, pixels, width, height);
}

// Puts the rail camera in front of the named section. False, with a message, for an unknown name.
bool ViewSection(Engine::World& world, const std::string& name, std::ostream& err) {
    Engine::SceneObject* object = FindMarketSection(world, name);
    if (!object) {
        err << "larkspur: --view-section: no market section '" << name
            << "' (the sections: greengrocer, bakery, electronics, foodcourt)\n";
        return false;
    }
    if (!ViewSectionObject(world, *object)) {
        err << "larkspur: --view-section: the scene's camera has no rail\n";
        return false;
    }
    return true;
}

// The system's clocks read `offset` seconds late: a development start after time away.
class LateClocks final : public Engine::IBootClock, public Engine::IWallClock {
public:
    explicit LateClocks(double offset) : offset_(offset) {}
    std::int64_t MillisecondsSinceBoot() const override {
        // Both clocks move by the same offset, so the time away looks the same whichever one the
        // game asks. An offset of 1.5 seconds adds 1500 milliseconds here.
        return boot_.MillisecondsSinceBoot() + std::llround(offset_ * 1000.0);
    }
    Engine::DateTime UtcNow() const override { return wall_.UtcNow().AddSeconds(offset_); }

private:
    double offset_;
    Platform::Posix::SystemBootClock boot_;
    Platform::Posix::SystemWallClock wall_;
};

// What the measured frames cost (all of them, or those after the warm-up).
struct FrameCosts {
    std::int64_t frames = 0;
    // Start of the wall time over which the frames per second are worked out; moved forward when
    // the warm-up ends.
    Clock::time_point since;
    // Time spent in World::Step without the renderer's submission, which is summed in
    // renderSeconds.
    double simulationSeconds = 0;
    double renderSeconds = 0;
    // A part of renderSeconds, not an addition to it.
    double buildSeconds = 0;
    std::uint64_t drawCalls = 0;
    std::uint64_t maxDrawCalls = 0;
    // Already contained in drawCalls; kept apart only to show the interface's share.
    std::uint64_t interfaceDrawCalls = 0;
    // Taken from the scene's draw list alone; the interface's triangles are not in it.
    std::uint64_t triangles = 0;
};

struct FrameStats {
    // Every frame played, the warm-up included, whereas costs.frames starts again from zero after
    // it.
    std::int64_t frames = 0;
    FrameCosts costs;
    // Metres the camera moved along its rail: under a finger, by keys, and on its own (coasting
    // or springing back); and how far past an end it went at most.
    float railDragged = 0;
    // Jumps by Home, End and the section keys count here too, with the full distance they cover.
    float railKeyed = 0;
    float railCoasted = 0;
    float railPastEnd = 0;
};

// Holds an offscreen run to the mixer's clock: returns once the mixer has mixed `played` seconds
// since `start`, or after half a second if the clock stands still.
void WaitForMixer(const Platform::Al::OpenAlAudioDevice& mixer, double start, double played) {
    // Each call has its own deadline, so a mixer that stands still slows the run to about two
    // frames a second but cannot hang it.
    const auto giveUp = Clock::now() + std::chrono::milliseconds(500);
    while (mixer.MixerClockSeconds() - start < played && Clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace

std::pair<int, int> ParseWindowSize(const std::string& text) {
    // The whole text must match, so "540x960" passes and "540x960px" does not. At most five digits
    // per side keep std::stoi from overflowing; a value like 99999 gets through here and is
    // refused by the range check.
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
    // Taken before the content loads, so the reported time to the first frame includes loading and
    // opening the window.
    const auto launched = Clock::now();
    ConfigureProcessLog();
    GameContent content;
    content.Load(GameContent::ResolveFolder(options.contentDir));
    // Checked before the window opens, so that broken content never shows an empty window.
    if (ReportContentProblems(content, err)) {
        return 3;
    }
    if (options.away && !options.dev) {
        throw UsageError("--away is a development option; add --dev");
    }
    // The platform below only borrows the preferences and the storage, so this must stay alive
    // until the World is gone.
    AppEnvironment environment = AppEnvironment::Open(options.dataDir);
    Engine::IPreferenceStore& preferences = *environment.preferences;

    Platform::Sdl::WindowOptions windowOptions;
    windowOptions.offscreen = options.offscreen;
    // Offscreen time is simulated, so waiting for a display would only slow the run down.
    windowOptions.vsync = !options.offscreen;
    // A size given on the command line wins over the remembered one; with neither, the window's
    // own default stands. A remembered size is clamped, so a stored width of 20 opens as 64.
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
    // From here on this flag decides, not options.offscreen. It also turns true when no display is
    // found, and then rules the frame time, the default length and whether the window's place is
    // stored.
    bool offscreen = options.offscreen;
    if (!window && !offscreen) {
        err << "larkspur: no display to open a window on (" << whyNot << "); playing offscreen instead\n";
        offscreen = true;
        windowOptions.offscreen = true;
        windowOptions.vsync = false;
        // A remembered position means nothing without a display; the size is kept.
        windowOptions.position.reset();
        window = Platform::Sdl::SdlWindow::Open(windowOptions, whyNot);
    }
    if (window && !offscreen && window->VideoDriver() == "offscreen") {
        // SDL falls back to its offscreen driver by itself when there is no display.
        err << "larkspur: no display to open a window on; playing offscreen instead\n";
        // The window SDL has made is used as it is; only the way of running changes.
        offscreen = true;
    }
    if (!window) {
        err << "larkspur: no window could be made, even offscreen: " << whyNot << "\n";
        return 1;
    }
    // The GL device needs the window's context, so it can only be made once a window is open.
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
    // Always built, but used only with --away, so its zero offset otherwise has no effect.
    LateClocks lateClocks(options.away.value_or(0.0));
    Engine::Platform platform;
    // The casts give both branches one type; pointers to two unrelated clock classes could not be
    // mixed in a conditional. The platform keeps plain pointers, so the clocks are declared before
    // the World.
    platform.bootClock = options.away ? static_cast<Engine::IBootClock*>(&lateClocks) : &bootClock;
    platform.wallClock = options.away ? static_cast<Engine::IWallClock*>(&lateClocks) : &wallClock;
    platform.preferences = &preferences;
    platform.storage = environment.storage.get();
    platform.authoringMode = options.dev;
    platform.display = window.get();
    // Made before the World and so destroyed after it: the World's sources let go of their voices.
    std::unique_ptr<Engine::IAudioDevice> sound;
    Engine::World world(platform);
    world.GetLog().SetCapture(false);
    if (!options.mute) {
        sound = Platform::Al::OpenAlAudioDevice::OpenOrSilent(world.GetLog());
        world.GetSystem<Engine::AudioSystem>().SetDevice(sound.get());
    }
    // Null when the sound is muted or the device is not the OpenAL one; each use below checks for
    // that.
    const auto* mixer = dynamic_cast<const Platform::Al::OpenAlAudioDevice*>(sound.get());
    world.GetTime().SetTimeScale(options.timeScale);
    auto& renderer = world.GetSystem<Engine::RenderSystem>();
    renderer.SetDevice(&device);

    if (ReportStartFailure(StartGame(world, content), content, err)) {
        return 3;
    }
    ApplyDebugStartOptions(world, options.debug);
    ApplyVolumeOptions(world, options.volumes);
    auto& input = world.GetSystem<Engine::InputSystem>();
    input.SetScreenSize(device.DrawableSize().x, device.DrawableSize().y);
    if (options.viewSection) {
        // One still frame first: the rail's far end follows the unlocked sections from then on.
        world.Step(0.0f);
        if (!ViewSection(world, *options.viewSection, err)) {
            return 2;
        }
    }
    if (options.openView) {
        // One still frame first: the view reads the volumes the settings restore on their first frame.
        world.Step(0.0f);
        if (!ShowStartView(*options.openView, err)) {
            return 2;
        }
    }
#if LARKSPUR_DEV_PANEL
    // Made after the game has started, so that it finds the debug actions; gone before the World.
    std::unique_ptr<DevPanel::DevPanel> devPanel;
    if (options.dev) {
        std::string panelError;
        devPanel = DevPanel::DevPanel::Create(*window, world, panelError);
        if (devPanel) {
            // The filter refers to the devPanel variable itself, so it has to be removed before
            // the panel goes.
            window->SetEventFilter(
                [&devPanel](const SDL_Event& event) { return devPanel->HandleEvent(event); });
        } else {
            err << "larkspur: " << panelError << "; playing without the developers' panel\n";
        }
    }
#endif
    std::optional<Autoplayer> autoplayer;
    if (options.autoplay) {
        out << "Timeline:\n";
        autoplayer.emplace(world, out);
    }

    FrameStats stats;
    double firstFrameSeconds = 0;
    // Seconds handed to World::Step so far. The time scale is not part of it, so the limit and the
    // summary count unscaled time.
    double played = 0;
    // The callbacks refer to stats and played above. Being declared after them, the subscriptions
    // end first.
    std::vector<Engine::Subscription> saleSubscriptions;
    if (options.logSales) {
        auto& audio = world.GetSystem<Engine::AudioSystem>();
        for (Market::CashDesks::CashDesk* desk : world.FindObjectsOfType<Market::CashDesks::CashDesk>(true)) {
            saleSubscriptions.push_back(desk->ServiceFinished.Subscribe(
                [&out, &audio, &stats, &played, mixer](Market::CashDesks::CashDesk& sold, double) {
                    const Engine::SceneObject* listener = audio.MainCamera();
                    const float distance = listener ? glm::distance(listener->GetTransform().Position(),
                                                                    sold.GetTransform().Position())
                                                    : 0.0f;
                    // A sale falls inside the step, before the frame is counted, hence the + 1;
                    // the time shown is that of the frame's start. A mixer time of -1 means there
                    // is no mixer clock to read.
                    out << fmt::format("sale: frame {}, time {:.4f} s, mixer {:.4f} s, distance {:.2f}\n",
                                       stats.frames + 1, played, mixer ? mixer->MixerClockSeconds() : -1.0,
                                       distance);
                }));
        }
    }
    bool paused = false;
    bool closed = false;
    const auto started = Clock::now();
    stats.costs.since = started;
    auto previous = started;
    // Without --seconds a window plays practically without end, while an offscreen run stops after
    // 20 seconds.
    const double limit = options.seconds.value_or(offscreen ? 20.0 : 1e12);
    // -1 stands for no pacing: a window follows its display, and without a mixer there is no clock
    // to follow.
    const double mixerStart = offscreen && mixer ? mixer->MixerClockSeconds() : -1.0;
    if (options.logSales) {
        out << fmt::format("sound: {}, mixer {:.4f} s at the first frame\n", sound ? sound->Name() : "muted",
                           mixer ? mixer->MixerClockSeconds() : -1.0);
    }
    // At least one frame is played even with a limit of 0, so there is something to draw and
    // measure.
    while (played < limit || stats.frames == 0) {
        const Platform::Sdl::WindowEvents events = window->PollEvents(&input);
        if (events.focusLost || events.minimized) {
            world.PostApplicationFocus(false);
            // Losing the focus and being minimised often arrive one after the other; the flag
            // makes them a single pause, ended by a single resume.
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
        // Only a windowed run stops while paused. An offscreen run goes on, so it still reaches
        // its limit.
        if (paused && !offscreen) {
            // Minimised: nothing to draw, and the game clock stands still.
            world.DeliverPlatformEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // Without this the sleep would count towards the first frame after the pause.
            previous = Clock::now();
            continue;
        }
        if (mixerStart >= 0) {
            // Waits until the mixer has caught up with the time already played, so that simulated
            // frames do not run ahead of the sound.
            WaitForMixer(*mixer, mixerStart, played);
        }
        // Looked up anew each frame, since a step may replace the scene's camera.
        CameraControl::RailCameraController* rail = FindRailCamera(world);
        const float railBefore = rail ? rail->RailPosition() : 0.0f;
        if (rail) {
            if (events.homeKey) {
                rail->JumpToStart();
            } else if (events.endKey) {
                rail->JumpToEnd();
            } else if (events.scrollKeys != 0) {
                // Scaling by the frame time keeps the speed the same at any frame rate: one
                // direction held at 60 frames a second moves 12 / 60 = 0.2 units per frame.
                rail->ScrollAlong(static_cast<float>(events.scrollKeys) * KeyScrollSpeed * frameTime);
            }
            // 1 to 4 jump to a section, as the last step took the keys in.
            for (const auto& [key, section] : SectionKeys) {
                if (input.GetKeyDown(key)) {
                    ViewSection(world, section, err);
                }
            }
            stats.railKeyed += std::abs(rail->RailPosition() - railBefore);
        }
        // Splits the frame's movement in two: up to here the keys moved the camera, and what
        // changes during the step is dragging or coasting.
        const float railKeyedTo = rail ? rail->RailPosition() : 0.0f;
        const auto stepBegin = Clock::now();
        world.Step(frameTime);
        const double stepSeconds = Seconds(Clock::now() - stepBegin);
        // The interface's pass, over the scene the step has drawn.
        interfaceRenderer.Draw(world.GetSystem<Engine::UI::UiSystem>().DrawLists(), device.DrawableSize(),
                               renderer.LastDrawList().projection * renderer.LastDrawList().view);
#if LARKSPUR_DEV_PANEL
        // Drawn over the scene and the interface, and before a screenshot is read, so an open
        // panel appears in it.
        if (devPanel) {
            devPanel->Draw();
        }
#endif
        if (autoplayer) {
            autoplayer->Update();
        }
        played += frameTime;
        ++stats.frames;
        // The step may have removed or replaced the camera, so the old pointer is compared before
        // it is used again.
        if (rail && rail == FindRailCamera(world)) {
            const float at = rail->RailPosition();
            (rail->IsDragging() ? stats.railDragged : stats.railCoasted) += std::abs(at - railKeyedTo);
            // Between the ends both differences are negative and change nothing. On a rail of 40
            // metres a position of 41.5 gives 1.5, and one of -0.5 gives 0.5.
            stats.railPastEnd = std::max({stats.railPastEnd, -at, at - rail->RailLength()});
        }
        const Engine::DrawList& list = renderer.LastDrawList();
        FrameCosts& costs = stats.costs;
        ++costs.frames;
        costs.renderSeconds += renderer.LastSubmitSeconds();
        costs.buildSeconds += renderer.LastBuildSeconds();
        // The step contains the render submission, so that is taken off: a 5 ms step with 2 ms of
        // submission counts as 3 ms. The floor at 0 covers small differences between the two
        // measurements.
        costs.simulationSeconds += std::max(0.0, stepSeconds - renderer.LastSubmitSeconds());
        const std::uint64_t drawCalls = device.LastDrawCalls() + interfaceRenderer.LastDrawCalls();
        costs.drawCalls += drawCalls;
        costs.maxDrawCalls = std::max(costs.maxDrawCalls, drawCalls);
        costs.interfaceDrawCalls += interfaceRenderer.LastDrawCalls();
        costs.triangles += list.Triangles();
        // With 60 warm-up frames, frames 1 to 60 are dropped and frame 61 is the first that
        // counts. A setting of 0 never matches, since the count is at least 1 here. The reference
        // makes the assignment below reset stats.costs itself.
        if (stats.frames == options.warmUpFrames) {
            // The warm-up is over: the figures count from the next frame on.
            costs = FrameCosts{};
            costs.since = Clock::now();
        }
        // Both kinds of screenshot are read before the swap, because the back buffer's content is
        // undefined after it.
        if (events.screenshotKey) {
            const auto file = ScreenshotName(environment.dataFolder);
            err << (SaveScreenshot(device, file) ? "larkspur: screenshot " : "larkspur: could not write ")
                << file.string() << "\n";
        }
        const bool last = played >= limit;
        // A failure is only reported; the run still ends with 0. A window closed before the limit
        // never reaches this last frame, so no picture is written then.
        if (last && options.screenshot && !SaveScreenshot(device, *options.screenshot)) {
            err << "larkspur: could not write the screenshot " << options.screenshot->string() << "\n";
        }
        window->Swap();
        if (stats.frames == 1) {
            // Measured after the swap, when the first picture has been handed over for display.
            firstFrameSeconds = Seconds(Clock::now() - launched);
        }
    }
#if LARKSPUR_DEV_PANEL
    // The filter goes first: an event arriving after the reset would otherwise call into a panel
    // that no longer exists.
    window->SetEventFilter(nullptr);
    devPanel.reset();
#endif
    // Leaving is a pause first, so nothing earned since the last autosave is lost.
    if (!paused) {
        world.PostApplicationPause(true);
    }
    world.PostApplicationQuit();
    // The loop is over and no step will follow, so the pause and the quit are delivered now, in
    // the order they were posted.
    world.DeliverPlatformEvents();
    // Taken before the preferences are saved and the summary printed, so neither counts as play
    // time.
    const auto finished = Clock::now();
    // A fullscreen size is not stored, which leaves the last windowed size and place for the next
    // start. Offscreen runs leave them alone as well.
    if (!offscreen && !window->Fullscreen()) {
        preferences.SetInt(WindowWidthKey, window->WindowSize().x);
        preferences.SetInt(WindowHeightKey, window->WindowSize().y);
        preferences.SetInt(WindowXKey, window->WindowPosition().x);
        preferences.SetInt(WindowYKey, window->WindowPosition().y);
    }
    // The settings (the volumes among them) are kept for the next start.
    preferences.Save();

    out << fmt::format("Larkspur Market ({} window, {}{})\n", window->VideoDriver(), device.RendererName(),
                       options.dev ? ", dev" : "");
    out << fmt::format("  played:    {:.1f} s in {} frames{}\n", played, stats.frames,
                       closed ? ", window closed" : "");
    // A run that ends with its warm-up has no measured frames; skipping the figures avoids
    // dividing by zero.
    if (options.stats && stats.costs.frames > 0) {
        const FrameCosts& costs = stats.costs;
        const auto frames = static_cast<double>(costs.frames);
        const glm::ivec2 size = device.DrawableSize();
        const double measuredSeconds = Seconds(finished - costs.since);
        out << fmt::format(
            "  frames:    {} in {:.2f} s of wall time, {:.1f} per second{}\n", costs.frames, measuredSeconds,
            frames / std::max(measuredSeconds, 1e-9),
            options.warmUpFrames > 0 ? fmt::format(", after {} warming up", options.warmUpFrames) : "");
        // Sums in seconds become milliseconds per measured frame: 1.2 seconds over 600 frames
        // print as 2.000 ms.
        out << fmt::format("  cpu:       {:.3f} ms simulation, {:.3f} ms render submission per frame "
                           "({:.3f} ms building the draw list, the rest in the GL driver)\n",
                           1000.0 * costs.simulationSeconds / frames, 1000.0 * costs.renderSeconds / frames,
                           1000.0 * costs.buildSeconds / frames);
        out << fmt::format(
            "  draws:     {:.1f} draw calls per frame (at most {}; {:.1f} of the interface), {:.0f} "
            "triangles per frame\n",
            static_cast<double>(costs.drawCalls) / frames, costs.maxDrawCalls,
            static_cast<double>(costs.interfaceDrawCalls) / frames,
            static_cast<double>(costs.triangles) / frames);
        out << fmt::format("  surface:   {}x{} pixels, {}x multisampling, vsync {}\n", size.x, size.y,
                           window->Samples(), window->Vsync() ? "on" : "off");
        out << fmt::format("  start:     first frame {:.0f} ms after launch\n", 1000.0 * firstFrameSeconds);
        // The camera is looked up once more, as the one from the last frame may be gone; without a
        // rail the line is left out.
        if (const CameraControl::RailCameraController* rail = FindRailCamera(world)) {
            out << fmt::format("  camera:    {:.2f} m along the rail of {:.2f} m; moved {:.2f} m dragged, "
                               "{:.2f} m by keys, {:.2f} m on its own; at most {:.2f} m past an end\n",
                               rail->RailPosition(), rail->RailLength(), stats.railDragged, stats.railKeyed,
                               stats.railCoasted, stats.railPastEnd);
        }
    }
    out << fmt::format("  save file: {}\n", (environment.dataFolder / "Larkspur.dat").string());
    return 0;
}

} // namespace Larkspur::App
