/*
 * Sets up Dear ImGui for the window and runs the panel's frame. Create builds the context, the SDL
 * backend, the renderer and the view in that order, and the destructor takes them down in reverse,
 * also after a start that failed halfway. HandleEvent decides whether the panel or the game gets
 * an event, and Draw passes what the view builds to the renderer.
 */
#include "app/devpanel/DevPanel.h"

#include "app/devpanel/DevPanelView.h"
#include "app/devpanel/ImGuiGlRenderer.h"
#include "platform/sdl/SdlWindow.h"

#include <SDL2/SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

namespace Larkspur::App::DevPanel {

std::unique_ptr<DevPanel> DevPanel::Create(Platform::Sdl::SdlWindow& window, Engine::World& world,
                                           std::string& error) {
    std::unique_ptr<DevPanel> panel(new DevPanel());
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // the panel's layout is not kept: nothing is written beside the game
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 6;
    ImGui::GetStyle().Colors[ImGuiCol_WindowBg].w = 0.88f;
    if (!ImGui_ImplSDL2_InitForOpenGL(window.NativeWindow(), window.GlContext())) {
        error = "developers' panel: ImGui's SDL input could not start";
        return nullptr;
    }
    // Tells the destructor to shut the backend down; the early return above leaves it false, so
    // only the context is destroyed.
    panel->backendStarted_ = true;
    panel->renderer_ = std::make_unique<ImGuiGlRenderer>();
    if (!panel->renderer_->Valid()) {
        error = panel->renderer_->Error();
        return nullptr;
    }
    panel->view_ = std::make_unique<DevPanelView>(world);
    return panel;
}

DevPanel::DevPanel() = default;

DevPanel::~DevPanel() {
    // The renderer deletes GL objects, so the GL context must still be current here. The backend's
    // shutdown needs the ImGui context, which therefore goes last.
    view_.reset();
    renderer_.reset();
    if (backendStarted_) {
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext();
}

bool DevPanel::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1) {
        if (event.key.repeat == 0 && view_) {
            view_->SetVisible(!view_->Visible());
        }
        return true;
    }
    if (event.type == SDL_KEYUP && event.key.keysym.sym == SDLK_F1) {
        return true;
    }
    // ImGui sees events even while the panel is hidden, so a key or button released meanwhile does
    // not stay pressed for it.
    ImGui_ImplSDL2_ProcessEvent(&event);
    if (!view_ || !view_->Visible()) {
        return false;
    }
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
        return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
        return io.WantCaptureKeyboard;
    default:
        return false;
    }
}

void DevPanel::Draw() {
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    view_->Build();
    ImGui::Render();
    renderer_->Render(*ImGui::GetDrawData());
}

} // namespace Larkspur::App::DevPanel
