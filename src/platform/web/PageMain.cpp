// larkspur_page: the game in a web page. The page (PageShell.html) downloads the program and the
// content, and PageStorage.js loads the data folder from the page's persistent storage (IndexedDB)
// before main starts; main then starts the game as the desktop window does, and the browser calls
// a frame whenever the display is ready for one (requestAnimationFrame).
//
// The data folder is /data: the same save file, preferences file and backups as on the desktop,
// written by the same code (atomic replace, files kept aside when unreadable), in memory, each
// change copied to IndexedDB after the frame (StorageSync). A hidden tab is an application pause:
// the game saves then, and its clocks stand still until the tab shows again.
//
// When the browser takes the WebGL context away (a GPU reset, too many contexts, a phone's tab in
// the background), the game plays on, its money and clocks running as ever, and only stops
// drawing: the renderers are dropped with the context and made anew when it comes back, their
// meshes and interface textures uploaded again from what the game keeps of them.
//
// The page's address may hold options, for tests and measurements: `fixed` steps every frame by
// 1/60 s whatever the time between them (as the desktop's --offscreen does), `frames=N` stops the
// game after N frames (the last picture stays), `warm-up=N` leaves the first N frames out of the
// figures per frame (as --warm-up-frames does), `mute` opens no sound. `awake` keeps the processor
// from sleeping between frames, for measurements: the browser calls the loop again as soon as it
// returns, not at the display's next refresh, and a frame waits for its time by running. Frames
// still come at the game's rate, but a machine that is slow to wake (a virtual machine's processor
// comes back from even 16 ms of sleep with its caches cold) no longer adds its waking to the
// page's time per frame.
//
// For scripts that drive the page, two functions are exported: larkspur_page_status() gives the
// game's state as JSON (frames, money, level, the camera on its rail; the mean CPU milliseconds per
// frame of simulation, of render submission and of the whole frame, over the measuredFrames after
// the warm-up; whether it is drawing, which it is not while the WebGL context is lost), and
// larkspur_page_locate(path) where on the page (CSS pixels) the object at that scene path shows
// (its centre, and the size of an interface element of the screen).
//
// The page's save menu calls three more (PageSaveFile): larkspur_page_export_save() for the save
// to download, larkspur_page_check_save(bytes, size) for what a chosen file holds, and
// larkspur_page_load_save(bytes, size) to make it the save.
#include "app/AppEnvironment.h"
#include "app/SectionView.h"
#include "app/StartReport.h"
#include "engine/World.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/GameContent.h"
#include "game/GameStartup.h"
#include "game/camera/RailCameraController.h"
#include "game/economy/PlayerLevel.h"
#include "game/economy/PlayerResources.h"
#include "game/persistence/PersistenceService.h"
#include "game/persistence/PersistentDataStorage.h"
#include "game/persistence/SaveTransfer.h"
#include "platform/al/OpenAlAudioDevice.h"
#include "platform/gl/GlRenderDevice.h"
#include "platform/gl/GlUiRenderer.h"
#include "platform/posix/SystemBootClock.h"
#include "platform/posix/SystemWallClock.h"
#include "platform/web/PageSaveFile.h"
#include "platform/web/StorageSync.h"
#include "platform/web/SyncedFolderStorage.h"
#include "platform/web/SyncedPreferenceStore.h"
#include "platform/web/WebPage.h"

#include <GLES3/gl3.h>
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <emscripten/emscripten.h>
#include <fmt/format.h>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

// The page's side of the game: its shell (PageShell.html) and its storage (PageStorage.js).
// clang-format off
EM_JS(void, larkspur_request_storage_sync, (), { Module.larkspurSyncStorage(); });
EM_JS(void, larkspur_first_frame, (), { if (Module.larkspurFirstFrame) Module.larkspurFirstFrame(); });
EM_JS(void, larkspur_show_failure, (const char* text), {
    if (Module.larkspurFailed) Module.larkspurFailed(UTF8ToString(text));
});
EM_JS(char*, larkspur_page_query, (), {
    const text = location.search.substring(1);
    const size = lengthBytesUTF8(text) + 1;
    const memory = _malloc(size);
    stringToUTF8(text, memory, size);
    return memory;
});
// clang-format on

namespace Larkspur::Platform::Web {
namespace {

constexpr const char* ContentFolder = "/content";
constexpr const char* DataFolder = "/data";
constexpr float FixedFrameTime = 1.0f / 60.0f;
// A longer wait between two frames (a stalled tab) counts as one slow frame.
constexpr double LongestFrameSeconds = 0.1;
// How fast the arrow keys (or A and D) move the camera along its rail, world units per second.
constexpr float KeyScrollSpeed = 12.0f;

struct PageOptions {
    bool fixedFrames = false;
    bool awake = false;
    std::optional<long> frames;
    long warmUpFrames = 0;
    bool mute = false;
};

// Takes the errors a context holds (a restored one may still report its loss), which the renderers
// made next would otherwise take for their own. Bounded: a context lost again reports forever.
void ClearGlErrors() {
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

// An answer to the page's script; text that is not UTF-8 (from a file's bytes) is replaced.
std::string Answer(const nlohmann::json& answer) {
    return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The answer that the save menu's request cannot be done, and why.
std::string Refusal(std::string_view problem) {
    return Answer({{"ok", false}, {"problem", problem}});
}

constexpr std::string_view NotRunning = "the game is not running";
constexpr std::string_view Reloading = "the page is reloading into the save just loaded";

// A whole number above 0, or nothing.
std::optional<long> ReadCount(std::string_view value) {
    long count = 0;
    const auto [at, error] = std::from_chars(value.data(), value.data() + value.size(), count);
    if (error == std::errc() && at == value.data() + value.size() && count > 0) {
        return count;
    }
    return std::nullopt;
}

// The address's options: "fixed", "awake", "frames=N", "warm-up=N" and "mute" joined by '&';
// anything else is ignored.
PageOptions ReadOptions() {
    char* raw = larkspur_page_query();
    const std::string query = raw ? raw : "";
    std::free(raw);
    PageOptions options;
    std::size_t start = 0;
    while (start <= query.size()) {
        const std::size_t end = std::min(query.find('&', start), query.size());
        const std::string_view part(query.data() + start, end - start);
        if (part == "fixed") {
            options.fixedFrames = true;
        } else if (part == "awake") {
            options.awake = true;
        } else if (part == "mute") {
            options.mute = true;
        } else if (part.starts_with("frames=")) {
            options.frames = ReadCount(part.substr(7));
        } else if (part.starts_with("warm-up=")) {
            options.warmUpFrames = ReadCount(part.substr(8)).value_or(0);
        }
        start = end + 1;
    }
    return options;
}

// Everything the running page holds; made once, never destroyed (the page ends with the tab).
class PageGame {
public:
    // False, with the reason shown on the page, when the game cannot start.
    bool Start();
    bool Awake() const { return options_.awake; }
    void Frame();
    std::string Status() const;
    std::string Locate(const std::string& path) const;

    // The page's save menu (PageSaveFile): the save, saved now, in its portable form; what a file
    // the player chose holds; that file made the save, after which this game never saves again and
    // the page reloads into the new save once its storage has it. Answers are JSON objects.
    std::string ExportSave();
    std::string CheckSave(std::string_view bytes) const;
    std::string LoadSave(std::string_view bytes);

private:
    // Makes the renderers in the page's WebGL context and hands them to the game; false with
    // whyNot set when they cannot start.
    bool StartDrawing(std::string& whyNot);
    // The context is lost: the renderers go, the game plays on undrawn until StartDrawing.
    void StopDrawing();
    void Pause(bool paused);
    void SyncStorage();

    PageOptions options_;
    GameContent content_;
    App::AppEnvironment environment_;
    bool syncWanted_ = false;
    std::unique_ptr<StorageSync> sync_;
    std::unique_ptr<SyncedFolderStorage> storage_;
    std::unique_ptr<SyncedPreferenceStore> preferences_;
    std::unique_ptr<WebPage> page_;
    std::unique_ptr<Gl::GlRenderDevice> device_;
    std::unique_ptr<Gl::GlUiRenderer> interface_;
    Posix::SystemBootClock bootClock_;
    Posix::SystemWallClock wallClock_;
    Engine::Platform platform_;
    std::unique_ptr<Engine::IAudioDevice> sound_;
    std::unique_ptr<Engine::World> world_;
    bool paused_ = false;
    // A save file replaced the save: nothing of this game may be saved over it.
    bool saveReplaced_ = false;
    bool drawingStopped_ = false;
    double previousMs_ = 0;
    long frames_ = 0;
    double simulationSeconds_ = 0;
    double renderSeconds_ = 0;
    double frameSeconds_ = 0;
    double lastFrameMs_ = 0;
};

bool PageGame::Start() {
    const double started = emscripten_get_now();
    std::ostringstream err;
    const auto fail = [&err](const std::string& why) {
        err << why;
        std::cerr << err.str() << '\n';
        larkspur_show_failure(err.str().c_str());
        return false;
    };
    options_ = ReadOptions();
    App::ConfigureProcessLog();
    content_.Load(ContentFolder);
    if (App::ReportContentProblems(content_, err)) {
        return fail("");
    }
    try {
        environment_ = App::AppEnvironment::Open(std::filesystem::path(DataFolder));
    } catch (const std::exception& e) {
        return fail(std::string("larkspur: ") + e.what());
    }
    sync_ = std::make_unique<StorageSync>(environment_.dataFolder, [this] { syncWanted_ = true; });
    storage_ = std::make_unique<SyncedFolderStorage>(*environment_.storage, *sync_);
    preferences_ = std::make_unique<SyncedPreferenceStore>(
        *environment_.preferences, environment_.dataFolder / "preferences.json", *sync_);
    // Opening may have written already (temporary files deleted, a damaged file kept aside).
    syncWanted_ = true;

    std::string whyNot;
    page_ = WebPage::Open(whyNot);
    if (!page_) {
        return fail("larkspur: " + whyNot);
    }
    page_->Layout();

    platform_.bootClock = &bootClock_;
    platform_.wallClock = &wallClock_;
    platform_.preferences = preferences_.get();
    platform_.storage = storage_.get();
    platform_.display = page_.get();
    world_ = std::make_unique<Engine::World>(platform_);
    world_->GetLog().SetCapture(false);
    if (!options_.mute) {
        sound_ = Al::OpenAlAudioDevice::OpenOrSilent(world_->GetLog());
        world_->GetSystem<Engine::AudioSystem>().SetDevice(sound_.get());
    }
    if (!StartDrawing(whyNot)) {
        return fail("larkspur: " + whyNot);
    }
    if (App::ReportStartFailure(StartGame(*world_, content_), content_, err)) {
        return fail("");
    }
    auto& input = world_->GetSystem<Engine::InputSystem>();
    WebPage::Handlers handlers;
    handlers.visibility = [this](bool visible) { Pause(!visible); };
    handlers.focus = [this](bool focused) {
        world_->PostApplicationFocus(focused);
        world_->GetSystem<Engine::InputSystem>().SetFocus(focused);
    };
    handlers.leaving = [this] { Pause(true); };
    handlers.contextLost = [this] { StopDrawing(); };
    handlers.contextRestored = [this] {
        std::string why;
        if (!StartDrawing(why)) {
            Engine::LogError("The game cannot draw again after the WebGL context came back: " + why);
        }
    };
    page_->Attach(input, std::move(handlers));
    SyncStorage();
    Engine::LogInfo(fmt::format("Started {:.0f} ms after the page opened, in {:.0f} ms", started,
                                emscripten_get_now() - started));
    return true;
}

bool PageGame::StartDrawing(std::string& whyNot) {
    ClearGlErrors();
    auto device = std::make_unique<Gl::GlRenderDevice>();
    if (!device->Valid()) {
        whyNot = "the renderer could not start: " + device->Error();
        return false;
    }
    auto overlay = std::make_unique<Gl::GlUiRenderer>();
    if (!overlay->Valid()) {
        whyNot = "the interface renderer could not start: " + overlay->Error();
        return false;
    }
    device->SetDrawableSize(page_->DrawableSize());
    device_ = std::move(device);
    interface_ = std::move(overlay);
    world_->GetSystem<Engine::RenderSystem>().SetDevice(device_.get());
    if (drawingStopped_) {
        drawingStopped_ = false;
        Engine::LogInfo("The WebGL context is back: the game draws again");
    }
    return true;
}

void PageGame::StopDrawing() {
    if (!device_) {
        return;
    }
    auto& renderer = world_->GetSystem<Engine::RenderSystem>();
    // Laid out as before while nothing is drawn, so that a touch lands where it did.
    renderer.SetScreenSize(device_->DrawableSize());
    renderer.SetDevice(nullptr);
    // Their GL objects went with the context; deleting them on a lost context does nothing.
    interface_.reset();
    device_.reset();
    drawingStopped_ = true;
    Engine::LogWarning("The WebGL context was lost: the game plays on, and draws again once the browser "
                       "gives the context back");
}

void PageGame::Pause(bool paused) {
    if (paused == paused_ || saveReplaced_) {
        return;
    }
    paused_ = paused;
    world_->PostApplicationFocus(!paused);
    world_->PostApplicationPause(paused);
    // A hidden page has no frames to deliver them in; the game saves now.
    world_->DeliverPlatformEvents();
    if (paused) {
        try {
            preferences_->Save();
        } catch (const std::exception& e) {
            Engine::LogWarning(std::string("The preferences could not be saved: ") + e.what());
        }
    }
    previousMs_ = 0;
    SyncStorage();
}

void PageGame::SyncStorage() {
    if (syncWanted_) {
        syncWanted_ = false;
        larkspur_request_storage_sync();
    }
}

void PageGame::Frame() {
    const double now = emscripten_get_now();
    if (paused_ || saveReplaced_ || page_->SkipFrame(now) ||
        (options_.frames && frames_ >= *options_.frames)) {
        return;
    }
    if (device_ && page_->ContextLost()) {
        StopDrawing(); // lost since the last frame; the browser's event may come later
    }
    if (page_->Layout()) {
        if (device_) {
            device_->SetDrawableSize(page_->DrawableSize());
        } else {
            world_->GetSystem<Engine::RenderSystem>().SetScreenSize(page_->DrawableSize());
        }
    }
    float frameTime = FixedFrameTime;
    if (!options_.fixedFrames) {
        frameTime =
            previousMs_ > 0
                ? static_cast<float>(std::clamp((now - previousMs_) / 1000.0, 0.0, LongestFrameSeconds))
                : 0.0f;
    }
    previousMs_ = now;

    if (CameraControl::RailCameraController* rail = App::FindRailCamera(*world_)) {
        const PageKeys keys = page_->TakeKeys();
        if (keys.home) {
            rail->JumpToStart();
        } else if (keys.end) {
            rail->JumpToEnd();
        } else if (keys.scroll != 0) {
            rail->ScrollAlong(static_cast<float>(keys.scroll) * KeyScrollSpeed * frameTime);
        }
        // 1 to 4 show a section, as in the desktop's window, as the last step took the keys in.
        const auto& input = world_->GetSystem<Engine::InputSystem>();
        for (const auto& [key, section] : App::SectionKeys) {
            if (input.GetKeyDown(key)) {
                if (const Engine::SceneObject* root = App::FindMarketSection(*world_, section)) {
                    App::ViewSectionObject(*world_, *root);
                }
            }
        }
    }
    auto& renderer = world_->GetSystem<Engine::RenderSystem>();
    const double stepBegin = emscripten_get_now();
    world_->Step(frameTime);
    const double stepSeconds = (emscripten_get_now() - stepBegin) / 1000.0;
    double submitSeconds = 0;
    if (interface_) {
        interface_->Draw(world_->GetSystem<Engine::UI::UiSystem>().DrawLists(), device_->DrawableSize(),
                         renderer.LastDrawList().projection * renderer.LastDrawList().view);
        submitSeconds = renderer.LastSubmitSeconds();
    }
    ++frames_;
    renderSeconds_ += submitSeconds;
    simulationSeconds_ += std::max(0.0, stepSeconds - submitSeconds);
    lastFrameMs_ = emscripten_get_now() - now;
    frameSeconds_ += lastFrameMs_ / 1000.0;
    if (frames_ == options_.warmUpFrames) {
        // The warm-up is over: the figures count from the next frame on.
        simulationSeconds_ = renderSeconds_ = frameSeconds_ = 0;
    }
    SyncStorage();
    if (frames_ == 1) {
        larkspur_first_frame();
    }
}

std::string PageGame::Status() const {
    const auto* resources = Economy::PlayerResources::GetInstance();
    const auto* level = Economy::PlayerLevel::GetInstance();
    const CameraControl::RailCameraController* rail = world_ ? App::FindRailCamera(*world_) : nullptr;
    const long measuredFrames = frames_ > options_.warmUpFrames ? frames_ - options_.warmUpFrames : 0;
    const double frames = std::max(1.0, static_cast<double>(measuredFrames));
    const glm::ivec2 size = page_ ? page_->DrawableSize() : glm::ivec2(0);
    return fmt::format(R"({{"frames":{},"paused":{},"money":{},"level":{},"rail":{},"railLength":{},)"
                       R"("measuredFrames":{},"simulationMs":{:.4f},"renderMs":{:.4f},"frameMs":{:.4f},)"
                       R"("lastFrameMs":{:.4f},"width":{},"height":{},"storageChanges":{},"drawing":{}}})",
                       frames_, paused_ ? "true" : "false", resources ? resources->Money().Value() : 0.0,
                       level ? level->Level().Value() : 0, rail ? rail->RailPosition() : 0.0f,
                       rail ? rail->RailLength() : 0.0f, measuredFrames, 1000.0 * simulationSeconds_ / frames,
                       1000.0 * renderSeconds_ / frames, 1000.0 * frameSeconds_ / frames, lastFrameMs_,
                       size.x, size.y, sync_ ? sync_->Changes() : 0, device_ ? "true" : "false");
}

std::string PageGame::ExportSave() {
    auto* store = Persistence::PersistenceService::GetInstance();
    if (!store || saveReplaced_) {
        return Refusal(saveReplaced_ ? Reloading : NotRunning);
    }
    store->SaveGame(); // the file holds the game as it is now
    SyncStorage();
    std::string stored;
    try {
        stored = storage_->Read(Persistence::PersistenceService::SaveFileName(),
                                Persistence::PersistentDataStorage::MaxFileBytes);
    } catch (const std::exception& e) {
        return Refusal(e.what());
    }
    const SaveFileCheck check = CheckSaveFile(*store, stored);
    if (!check.Readable()) {
        return Refusal(check.problem);
    }
    return Answer({{"ok", true},
                   {"text", Persistence::SaveTransfer::Export(check.json)},
                   {"money", check.summary.money},
                   {"level", check.summary.level}});
}

std::string PageGame::CheckSave(std::string_view bytes) const {
    const auto* store = Persistence::PersistenceService::GetInstance();
    if (!store) {
        return Refusal(NotRunning);
    }
    const SaveFileCheck check = CheckSaveFile(*store, bytes);
    if (!check.Readable()) {
        return Refusal(check.problem);
    }
    return Answer({{"ok", true}, {"money", check.summary.money}, {"level", check.summary.level}});
}

std::string PageGame::LoadSave(std::string_view bytes) {
    auto* store = Persistence::PersistenceService::GetInstance();
    if (!store || saveReplaced_) {
        return Refusal(saveReplaced_ ? Reloading : NotRunning);
    }
    const SaveFileCheck check = CheckSaveFile(*store, bytes);
    if (!check.Readable()) {
        return Refusal(check.problem);
    }
    // Paused, the game saves as it is now, so that the backup the replacement keeps holds it.
    const bool wasPaused = paused_;
    Pause(true);
    std::string backup;
    try {
        backup = store->ReplaceSave(check.json);
    } catch (const std::exception& e) {
        Pause(wasPaused);
        SyncStorage();
        return Refusal(e.what());
    }
    saveReplaced_ = true;
    Engine::LogInfo("A save file replaced the save (" + check.summary.Text() + ")" +
                    (backup.empty() ? std::string() : "; the save it replaced is backup " + backup));
    SyncStorage();
    return Answer({{"ok", true}, {"backup", backup}});
}

std::string PageGame::Locate(const std::string& path) const {
    const Engine::SceneObject* object = world_ ? world_->FindObject(path) : nullptr;
    if (!object || !object->ActiveInHierarchy()) {
        return "null";
    }
    // Engine pixels, from the bottom-left corner; the size is known of screen-space rects only.
    glm::vec2 pixel(0);
    glm::vec2 extent(0);
    const auto* rect = object->GetComponent<Engine::UI::RectTransform>();
    const auto* canvas = object->GetComponentInParent<Engine::UI::Canvas>();
    if (rect && canvas && canvas->IsScreenSpace()) {
        world_->GetSystem<Engine::UI::UiSystem>().UpdateLayout();
        pixel = rect->CanvasBounds().Center() * canvas->ScaleFactor();
        extent = rect->CanvasBounds().Size() * canvas->ScaleFactor();
    } else if (const Engine::Camera* camera = Engine::Camera::Main(*world_)) {
        pixel = glm::vec2(camera->WorldToScreenPoint(object->GetTransform().Position()));
    } else {
        return "null";
    }
    const CanvasPlacement& placement = page_->Placement();
    const glm::vec2 scale = placement.size / glm::vec2(placement.pixels);
    const glm::vec2 css{pixel.x * scale.x, (static_cast<float>(placement.pixels.y) - pixel.y) * scale.y};
    return fmt::format(R"({{"x":{:.1f},"y":{:.1f},"width":{:.1f},"height":{:.1f}}})",
                       css.x + placement.offset.x, css.y + placement.offset.y, extent.x * scale.x,
                       extent.y * scale.y);
}

PageGame* game = nullptr;

// The answer of the game to a script's call, "null" before it starts; kept in answer, which holds it
// until the next call of the same function.
template <typename Ask> const char* Reply(std::string& answer, const Ask& ask) {
    answer = game ? std::string(ask(*game)) : "null";
    return answer.c_str();
}

std::string_view BytesOf(const char* bytes, int size) {
    return bytes && size > 0 ? std::string_view(bytes, static_cast<std::size_t>(size)) : std::string_view();
}

} // namespace
} // namespace Larkspur::Platform::Web

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* larkspur_page_status() {
    static std::string status;
    return Larkspur::Platform::Web::Reply(status, [](auto& page) { return page.Status(); });
}

EMSCRIPTEN_KEEPALIVE const char* larkspur_page_locate(const char* path) {
    static std::string place;
    return Larkspur::Platform::Web::Reply(place,
                                          [path](auto& page) { return path ? page.Locate(path) : "null"; });
}

// The save menu's: the save to download; the size bytes at bytes of a chosen file, checked, then loaded.
EMSCRIPTEN_KEEPALIVE const char* larkspur_page_export_save() {
    static std::string answer;
    return Larkspur::Platform::Web::Reply(answer, [](auto& page) { return page.ExportSave(); });
}

EMSCRIPTEN_KEEPALIVE const char* larkspur_page_check_save(const char* bytes, int size) {
    static std::string answer;
    const std::string_view file = Larkspur::Platform::Web::BytesOf(bytes, size);
    return Larkspur::Platform::Web::Reply(answer, [file](auto& page) { return page.CheckSave(file); });
}

EMSCRIPTEN_KEEPALIVE const char* larkspur_page_load_save(const char* bytes, int size) {
    static std::string answer;
    const std::string_view file = Larkspur::Platform::Web::BytesOf(bytes, size);
    return Larkspur::Platform::Web::Reply(answer, [file](auto& page) { return page.LoadSave(file); });
}
}

int main() {
    using Larkspur::Platform::Web::game;
    game = new Larkspur::Platform::Web::PageGame();
    try {
        if (!game->Start()) {
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "larkspur: " << e.what() << '\n';
        return 1;
    }
    emscripten_set_main_loop_arg([](void*) { game->Frame(); }, nullptr, 0, EM_FALSE);
    if (game->Awake()) {
        // Called again as soon as it returns (a message to the page, not a display refresh).
        emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 1);
    }
    return 0;
}
