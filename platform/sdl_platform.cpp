// The SDL window: panes as textures, pointer input, boxes and dialogs.
#include "platform/sdl_platform.h"

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "draw/bmp_file.h"
#include "app/form.h"
#include "draw/panes.h"
#include "app/pointer_input.h"
#include "platform/dialog_runner.h"
#include "draw/platform.h"
#include "window_icon_data.inc"  // kWindowIconBmp, kWindowIconSize: generated at build time

// Last: the X11 headers behind it define macros such as None and Status.
#include <SDL_syswm.h>

namespace {

constexpr int kWindowLeft = 196;
constexpr int kWindowTop = 117;
constexpr const char* kCaption = "Kvadrel";

std::optional<MouseButton> ButtonOf(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    default: return std::nullopt;
    }
}

bool IsRedrawEvent(const SDL_Event& e) {
    if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) return true;
    if (e.type != SDL_WINDOWEVENT) return false;
    switch (e.window.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: return true;
    default: return false;
    }
}

// While a modal box or dialog is up the window is disabled, as its owner: presses,
// motion and the close button do nothing then.
int KeepUnlessModalInput(void*, SDL_Event* e) {
    switch (e->type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: return 0;
    case SDL_WINDOWEVENT: return e->window.event != SDL_WINDOWEVENT_CLOSE;
    default: return 1;
    }
}

class SdlPlatform final : public Platform {
public:
    ~SdlPlatform() override { Close(); }

    bool Open();
    void Close();
    void ShowWindow();
    bool Running() const { return !closeRequested && !QuitRequested(); }
    void HandleEvent(const SDL_Event& e);

    void Present() override { PresentPanes(false); }
    void ShowMessageBox(const std::string& text, const std::string& caption) override {
        ShowBox(text, caption, 0);
    }
    void ShowErrorBox(const std::string& text) override { ShowBox(text, kCaption, SDL_MESSAGEBOX_ERROR); }
    std::optional<std::string> RunOpenDialog(const DialogStart& start) override {
        return RunDialog(FileDialogKind::Open, start);
    }
    std::optional<std::string> RunSaveDialog(const DialogStart& start) override {
        return RunDialog(FileDialogKind::Save, start);
    }

private:
    void PresentPanes(bool force);
    bool UploadPane(int i, const Pane& pane);
    void DropTextures();
    void ShowBox(const std::string& text, const std::string& caption, Uint32 flags);
    std::optional<std::string> RunDialog(FileDialogKind kind, const DialogStart& start);
    void PumpWhileModal();
    void DropModalInput();
    unsigned long X11WindowId();

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* textures[kPaneCount] = {};
    std::uint64_t uploadedVersion[kPaneCount] = {};
    std::uint64_t presentedVersion[kPaneCount] = {};
    bool presentedVisible[kPaneCount] = {};
    bool shown = false;
    bool closeRequested = false;
    bool dialogToolsKnown = false;
    DialogTools dialogTools;
};

bool SdlPlatform::Open() {
    window = SDL_CreateWindow(kCaption, kWindowLeft, kWindowTop, kClientWidth, kClientHeight, SDL_WINDOW_HIDDEN);
    if (!window) {
        std::fprintf(stderr, "kvadrel: cannot create the window: %s\n", SDL_GetError());
        return false;
    }
    if (kWindowIconSize > 0) {
        SDL_RWops* in = SDL_RWFromConstMem(kWindowIconBmp, static_cast<int>(kWindowIconSize));
        if (SDL_Surface* icon = in ? SDL_LoadBMP_RW(in, 1) : nullptr) {
            SDL_SetWindowIcon(window, icon);
            SDL_FreeSurface(icon);
        }
    }
    // Vsync paces RepaintPane to the display, so every frame of the clear animation
    // is seen; where there is none (a software renderer) frames follow at once.
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
        std::fprintf(stderr, "kvadrel: cannot draw into the window: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

void SdlPlatform::Close() {
    DropTextures();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    renderer = nullptr;
    window = nullptr;
}

void SdlPlatform::DropTextures() {
    for (SDL_Texture*& t : textures) {
        if (t) SDL_DestroyTexture(t);
        t = nullptr;
    }
}

void SdlPlatform::ShowWindow() {
    SDL_ShowWindow(window);
    shown = true;
    PresentPanes(true);
}

// ABGR8888 read as one 32-bit value is 0xAABBGGRR: a COLORREF, whose top byte (0)
// lands in alpha, which blend mode none ignores. No renderer converts it.
bool SdlPlatform::UploadPane(int i, const Pane& pane) {
    SDL_Texture*& t = textures[i];
    if (t) {
        int w = 0, h = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        if (w != pane.width || h != pane.height) {
            SDL_DestroyTexture(t);
            t = nullptr;
        }
    }
    const bool fresh = !t;
    if (fresh) {
        t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, pane.width,
                              pane.height);
        if (!t) {
            std::fprintf(stderr, "kvadrel: cannot create a texture: %s\n", SDL_GetError());
            return false;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    }
    if (fresh || uploadedVersion[i] != pane.version) {
        SDL_UpdateTexture(t, nullptr, pane.pixels.data(), pane.width * static_cast<int>(sizeof(COLORREF)));
        uploadedVersion[i] = pane.version;
    }
    return true;
}

void SdlPlatform::PresentPanes(bool force) {
    if (!shown) return;  // start-up draws before the window is first shown
    bool changed = force;
    for (int i = 0; i < kPaneCount; ++i) {
        const Pane& p = *PaneByStackIndex(i);
        if (p.version != presentedVersion[i] && (p.visible || presentedVisible[i])) changed = true;
    }
    if (!changed) return;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (int i = 0; i < kPaneCount; ++i) {
        const Pane& p = *PaneByStackIndex(i);
        if (p.visible && p.width > 0 && p.height > 0 && UploadPane(i, p)) {
            const SDL_Rect place{p.left, p.top, p.width, p.height};
            SDL_RenderCopy(renderer, textures[i], nullptr, &place);
        }
        presentedVersion[i] = p.version;
        presentedVisible[i] = p.visible;
    }
    SDL_RenderPresent(renderer);
}

void SdlPlatform::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        closeRequested = true;
        return;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        DropTextures();
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
            closeRequested = true;
            return;
        }
        break;
    case SDL_MOUSEMOTION:
        DispatchMouseMove(e.motion.x, e.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (const auto b = ButtonOf(e.button.button)) DispatchPress(*b, e.button.clicks, e.button.x, e.button.y);
        break;
    case SDL_MOUSEBUTTONUP:
        if (const auto b = ButtonOf(e.button.button)) DispatchMouseUp(*b, e.button.x, e.button.y);
        break;
    default:
        break;
    }
    PresentPanes(IsRedrawEvent(e));
}

void SdlPlatform::ShowBox(const std::string& text, const std::string& caption, Uint32 flags) {
    const SDL_MessageBoxButtonData ok{
        SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"};
    const SDL_MessageBoxData box{flags, shown ? window : nullptr, caption.c_str(), text.c_str(), 1, &ok, nullptr};
    int pressed = 0;
    if (SDL_ShowMessageBox(&box, &pressed) != 0)
        std::fprintf(stderr, "kvadrel: %s (the message box failed: %s)\n", text.c_str(), SDL_GetError());
    DropModalInput();
}

unsigned long SdlPlatform::X11WindowId() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
#if defined(SDL_VIDEO_DRIVER_X11)
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        return static_cast<unsigned long>(info.info.x11.window);
#endif
    return 0;
}

void SdlPlatform::PumpWhileModal() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) closeRequested = true;  // a signal: honoured once the dialog is answered
        if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) DropTextures();
        if (IsRedrawEvent(e)) PresentPanes(true);
    }
}

void SdlPlatform::DropModalInput() {
    SDL_PumpEvents();
    SDL_FilterEvents(KeepUnlessModalInput, nullptr);
    PresentPanes(true);
}

std::optional<std::string> SdlPlatform::RunDialog(FileDialogKind kind, const DialogStart& start) {
    const DialogProgramRunner run = [this](const std::vector<std::string>& argv) {
        return RunChildProcess(argv, kZenityExitCodes, [this] { PumpWhileModal(); });
    };
    if (!dialogToolsKnown) {
        dialogTools = ProbeDialogTools(run, X11WindowId());
        dialogToolsKnown = true;
    }
    const FileDialogResult r = RunFileDialog(kind, dialogTools, run, start);
    DropModalInput();
    if (r.kind == FileDialogResult::Kind::Failed) ShowErrorBox(r.message);
    if (r.kind != FileDialogResult::Kind::Chosen) return std::nullopt;
    return r.path;
}

// Windows sends one motion for all the moves made while a handler ran; so do we,
// or a slow present (vsync) would leave the ghost trailing behind the pointer.
bool SupersededMotion(const SDL_Event& e) {
    if (e.type != SDL_MOUSEMOTION) return false;
    SDL_Event next;
    return SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
           next.type == SDL_MOUSEMOTION;
}

}  // namespace

int RunWindow() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // Closing the window ends the loop through its own event; SDL_QUIT then means a signal.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // A double click is two presses within a few pixels of each other, not SDL's 32.
    SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, "2");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "kvadrel: cannot open a window: %s\n", SDL_GetError());
        return 1;
    }
    int status = 0;
    {
        SdlPlatform platform;
        if (platform.Open()) {
            SetCurrentPlatform(&platform);
            CreatePanes();
            bool started = true;
            try {
                InitGame();
            } catch (const BitmapError& e) {
                platform.ShowErrorBox(e.what());
                started = false;
            }
            if (started) {
                platform.ShowWindow();
                SDL_Event e;
                while (platform.Running()) {
                    if (!SDL_WaitEvent(&e)) {
                        std::fprintf(stderr, "kvadrel: lost the window's events: %s\n", SDL_GetError());
                        break;
                    }
                    if (!SupersededMotion(e)) platform.HandleEvent(e);
                }
            }
            FormDestroy();
            SetCurrentPlatform(nullptr);
        } else {
            status = 1;
        }
    }
    SDL_Quit();
    return status;
}
