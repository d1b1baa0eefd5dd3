// The SDL window: panes as textures, pointer input, boxes and dialogs.
#include "platform/sdl_platform.h"

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "app/form.h"
#include "app/pointer_input.h"
#include "app/session.h"
#include "draw/pane_changes.h"
#include "draw/panes.h"
#include "draw/platform.h"
#include "draw/zoom.h"
#include "platform/dialog_runner.h"
#include "platform/documents_folder.h"
#include "window_icon_data.inc"  // kWindowIconBmp, kWindowIconSize: generated at build time

// Last: the X11 headers behind it define macros such as None and Status.
#include <SDL_syswm.h>

namespace {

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

    // zoom: output pixels per game pixel, 0 for the one the display suggests.
    bool Open(std::int32_t zoom);
    void Close();
    void ShowWindow();
    bool Running() const { return !closeRequested && !QuitRequested(); }
    void HandleEvent(const SDL_Event& e);

    void Present() override { PresentPanes(false); }
    void ShowMessageBox(const std::string& text, const std::string& caption) override { ShowBox(text, caption, 0); }
    void ShowErrorBox(const std::string& text) override { ShowBox(text, kCaption, SDL_MESSAGEBOX_ERROR); }
    std::optional<std::string> RunOpenDialog(const DialogStart& start) override {
        return RunDialog(FileDialogKind::Open, start);
    }
    std::optional<std::string> RunSaveDialog(const DialogStart& start) override {
        return RunDialog(FileDialogKind::Save, start);
    }

private:
    void PresentPanes(bool force);
    std::int32_t ZoomForDisplay() const;
    ZoomPlacement Placement() const;
    struct GamePoint {
        std::int32_t x, y;
    };
    GamePoint ToGame(std::int32_t windowX, std::int32_t windowY) const;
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
    PaneChanges presented;  // also what the textures hold: a pane's texture is current unless its pixels changed
    bool shown = false;
    bool closeRequested = false;
    bool dialogToolsKnown = false;
    DialogTools dialogTools;
};

// The display the window opens on is the one under its unscaled top-left corner.
std::int32_t SdlPlatform::ZoomForDisplay() const {
    const SDL_Point corner{kWindowLeft, kWindowTop};
    const int display = SDL_GetPointDisplayIndex(&corner);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &usable) != 0) return 1;
    return ZoomForScreen(usable.w, usable.h);
}

bool SdlPlatform::Open(std::int32_t zoom) {
    const std::int32_t z = zoom > 0 ? zoom : ZoomForDisplay();
    // A double click is two presses within 2 game pixels of each other, not SDL's 32
    // window units.
    SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, std::to_string(2 * z).c_str());
    // Window units are pixels on most desktops; where the desktop scales windows the
    // renderer's output has more pixels than that, and the picture uses them all.
    window = SDL_CreateWindow(kCaption, kWindowLeft * z, kWindowTop * z, kClientWidth * z, kClientHeight * z,
                              SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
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
        t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, pane.width, pane.height);
        if (!t) {
            std::fprintf(stderr, "kvadrel: cannot create a texture: %s\n", SDL_GetError());
            return false;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);  // crisp game pixels, never smoothed
    }
    if (fresh || presented.PixelsChanged(i))
        SDL_UpdateTexture(t, nullptr, pane.pixels.data(), pane.width * static_cast<int>(sizeof(COLORREF)));
    return true;
}

void SdlPlatform::PresentPanes(bool force) {
    if (!shown) return;  // start-up draws before the window is first shown
    if (!force && !presented.ScreenChanged()) return;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    const ZoomPlacement zoom = Placement();
    for (int i = 0; i < kPaneCount; ++i) {
        const Pane& p = *PaneByStackIndex(i);
        // A hidden pane is not uploaded; a texture that no longer holds its pixels goes,
        // so the pane is uploaded afresh when it shows again.
        if (!p.visible && textures[i] && presented.PixelsChanged(i)) {
            SDL_DestroyTexture(textures[i]);
            textures[i] = nullptr;
        }
        if (p.visible && p.width > 0 && p.height > 0 && UploadPane(i, p)) {
            const SDL_Rect place{zoom.left + p.left * zoom.scale, zoom.top + p.top * zoom.scale, p.width * zoom.scale,
                                 p.height * zoom.scale};
            SDL_RenderCopy(renderer, textures[i], nullptr, &place);
        }
    }
    presented.MarkShown();
    SDL_RenderPresent(renderer);
}

ZoomPlacement SdlPlatform::Placement() const {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return {};
    return PlaceClientArea(w, h);
}

// Pointer positions come in window units; the game pixel under one is found in the
// renderer's real pixels, where the picture was placed.
SdlPlatform::GamePoint SdlPlatform::ToGame(std::int32_t windowX, std::int32_t windowY) const {
    int windowW = 0, windowH = 0, outputW = 0, outputH = 0;
    SDL_GetWindowSize(window, &windowW, &windowH);
    if (SDL_GetRendererOutputSize(renderer, &outputW, &outputH) != 0) return {windowX, windowY};
    const ZoomPlacement zoom = PlaceClientArea(outputW, outputH);
    return {GameCoordinate(windowX, windowW, outputW, zoom.left, zoom.scale),
            GameCoordinate(windowY, windowH, outputH, zoom.top, zoom.scale)};
}

void SdlPlatform::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT: closeRequested = true; return;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: DropTextures(); break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
            closeRequested = true;
            return;
        }
        break;
    case SDL_MOUSEMOTION: {
        const GamePoint at = ToGame(e.motion.x, e.motion.y);
        DispatchMouseMove(at.x, at.y);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
        if (const auto b = ButtonOf(e.button.button)) {
            const GamePoint at = ToGame(e.button.x, e.button.y);
            DispatchPress(*b, e.button.clicks, at.x, at.y);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (const auto b = ButtonOf(e.button.button)) {
            const GamePoint at = ToGame(e.button.x, e.button.y);
            DispatchMouseUp(*b, at.x, at.y);
        }
        break;
    default: break;
    }
    PresentPanes(IsRedrawEvent(e));
}

void SdlPlatform::ShowBox(const std::string& text, const std::string& caption, Uint32 flags) {
    const SDL_MessageBoxButtonData ok{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                                      0, "OK"};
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

std::optional<std::string> SdlPlatform::RunDialog(FileDialogKind kind, const DialogStart& given) {
    DialogStart start = given;
    if (start.playersFolder)
        start.folder = PlayersDocumentsFolder(std::getenv("HOME"), std::getenv("XDG_DOCUMENTS_DIR"),
                                              std::getenv("XDG_CONFIG_HOME"));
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

bool NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value != '\0';
}

// Windows sends one motion for all the moves made while a handler ran; so do we,
// or a slow present (vsync) would leave the ghost trailing behind the pointer.
bool SupersededMotion(const SDL_Event& e) {
    if (e.type != SDL_MOUSEMOTION) return false;
    SDL_Event next;
    return SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 && next.type == SDL_MOUSEMOTION;
}

}  // namespace

int RunWindow(std::int32_t zoom) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // Closing the window ends the loop through its own event; SDL_QUIT then means a signal.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Only a screen someone looks at: left to itself, SDL without a display falls back
    // to its offscreen driver and the game would run unseen until killed. SDL_VIDEODRIVER
    // in the environment still wins over this hint.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
    const bool noDisplay = !NonEmptyEnv("DISPLAY") && !NonEmptyEnv("WAYLAND_DISPLAY");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        if (noDisplay)
            std::fputs("kvadrel: no X11 or Wayland display: neither DISPLAY nor WAYLAND_DISPLAY is set\n", stderr);
        else
            std::fprintf(stderr, "kvadrel: cannot open a window: %s\n", SDL_GetError());
        return 1;
    }
    if (const char* driver = SDL_GetCurrentVideoDriver();
        !driver || (std::strcmp(driver, "x11") != 0 && std::strcmp(driver, "wayland") != 0)) {
        std::fprintf(stderr, "kvadrel: no X11 or Wayland display: SDL's video driver \"%s\" shows nothing\n",
                     driver ? driver : "");
        SDL_Quit();
        return 1;
    }
    int status = kStartFailedStatus;
    {
        SdlPlatform platform;
        if (platform.Open(zoom) && StartSession(platform)) {
            status = 0;
            platform.ShowWindow();
            SDL_Event e;
            while (platform.Running()) {
                if (!SDL_WaitEvent(&e)) {
                    std::fprintf(stderr, "kvadrel: lost the window's events: %s\n", SDL_GetError());
                    status = 1;
                    break;
                }
                if (!SupersededMotion(e)) platform.HandleEvent(e);
            }
            EndSession();
        }
    }
    SDL_Quit();
    return status;
}
