// The browser page as the platform: canvases, the page's pointer events, modal page dialogs.
#include "platform/web_platform.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/art.h"
#include "app/form.h"
#include "app/pointer_input.h"
#include "app/session.h"
#include "draw/pane_changes.h"
#include "draw/panes.h"
#include "draw/platform.h"
#include "stages/written_stages.h"

// The page's side, Module.page in web/page.js. Only these bodies touch the in-memory
// file system (FS), which the page's script cannot see.

// The bodies are JavaScript, which the C++ formatter would mangle.
// clang-format off
EM_JS(void, PagePutPane, (int index, const std::uint32_t* rgba, int width, int height), {
    Module.page.putPane(index, HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});

EM_JS(void, PageSetPaneVisible, (int index, int visible), { Module.page.setPaneVisible(index, visible != 0); });

EM_ASYNC_JS(void, PageWaitForPaint, (), { await Module.page.waitForPaint(); });

EM_ASYNC_JS(void, PageMessageBox, (const char* text, const char* caption), {
    await Module.page.messageBox(UTF8ToString(text), UTF8ToString(caption));
});

EM_ASYNC_JS(void, PageErrorBox, (const char* text), { await Module.page.errorBox(UTF8ToString(text)); });

// Each file the page serves is written to the same relative path here; one it does
// not serve is left out, so that reading it fails as a missing file does.
EM_ASYNC_JS(void, PageFetchFiles, (const char* newlineSeparatedPaths), {
    const paths = UTF8ToString(newlineSeparatedPaths).split("\n");
    const files = await Promise.all(paths.map(path => Module.page.fetchFile(path)));
    paths.forEach((path, i) => {
        if (files[i] === null) return;
        const cwd = FS.cwd();
        const absolute = (cwd === "/" ? "" : cwd) + "/" + path;
        FS.mkdirTree(absolute.substring(0, absolute.lastIndexOf("/")));
        FS.writeFile(absolute, files[i]);
    });
});

// The file the player picked, held for PageStoreChosenFile. 0 for a cancel.
EM_ASYNC_JS(int, PageOpenDialog, (const char* title), {
    Module.page.chosenFile = await Module.page.openDialog(UTF8ToString(title));
    return Module.page.chosenFile !== null;
});

// The new set the page's generator made, held for PageStoreChosenFile as a picked file
// is. 0 when none waits.
EM_JS(int, PageTakeNewSet, (), {
    Module.page.chosenFile = Module.page.takeNewSet();
    return Module.page.chosenFile !== null;
});

// The file held is copied into `folder` (emptied first) under its own name; its path
// goes to `path`. 0 when the path does not fit.
EM_JS(int, PageStoreChosenFile, (const char* folderName, char* path, int size), {
    const file = Module.page.chosenFile;
    Module.page.chosenFile = null;
    const folder = UTF8ToString(folderName);
    FS.mkdirTree(folder);
    for (const old of FS.readdir(folder)) {
        if (old !== "." && old !== "..") FS.unlink(folder + "/" + old);
    }
    const chosen = folder + "/" + file.name;
    if (lengthBytesUTF8(chosen) >= size) return 0;
    FS.writeFile(chosen, file.bytes);
    stringToUTF8(chosen, path, size);
    return 1;
});

// The file name the user chose for the download, or 0 for a cancel; `suggested` is
// filled in at first.
EM_ASYNC_JS(int, PageSaveDialog, (const char* title, const char* suggested, char* name, int size), {
    const chosen = await Module.page.saveDialog(UTF8ToString(title), UTF8ToString(suggested));
    if (chosen === null || lengthBytesUTF8(chosen) >= size) return 0;
    stringToUTF8(chosen, name, size);
    return 1;
});

// Hands the file at `path` to the browser as a download called `name` and removes it;
// nothing when the save did not write it.
EM_JS(void, PageOfferDownload, (const char* pathText, const char* nameText), {
    const path = UTF8ToString(pathText);
    if (!FS.analyzePath(path).exists) return;
    Module.page.offerDownload(FS.readFile(path), UTF8ToString(nameText));
    FS.unlink(path);
});

EM_JS(void, PageGameStarted, (), { Module.page.gameStarted(); });
EM_JS(void, PageGameEnded, (int startFailed), { Module.page.gameEnded(startFailed != 0); });
// clang-format on

namespace {

constexpr const char* kOpenFolder = "/opened";
constexpr const char* kSaveFolder = "/saved";
constexpr int kMaxPathBytes = 4096;

std::optional<std::string> StoreChosenFile();

class WebPlatform final : public Platform {
public:
    void Present() override;
    void ShowMessageBox(const std::string& text, const std::string& caption) override {
        PageMessageBox(text.c_str(), caption.c_str());
    }
    void ShowErrorBox(const std::string& text) override;
    std::optional<std::string> RunOpenDialog(const DialogStart& start) override;
    std::optional<std::string> RunSaveDialog(const DialogStart& start) override;

    // Around every pointer event.
    void BeginEvent() { pictureUnpainted = false; }
    void FinishEvent();

private:
    PaneChanges shown;
    // A picture handed to the page in this event that the browser may not have painted.
    bool pictureUnpainted = false;
    std::vector<std::uint32_t> rgba;
    // The save item writes into the file system; the page downloads it after the press.
    std::optional<std::string> downloadPath;
    std::string downloadName;
};

WebPlatform platform;

void WebPlatform::Present() {
    if (!shown.ScreenChanged()) return;
    // Each picture of the clear animation must reach the screen before the next one
    // replaces it: let the browser paint the last one first.
    if (pictureUnpainted) PageWaitForPaint();
    for (int i = 0; i < kPaneCount; ++i) {
        const Pane& pane = *PaneByStackIndex(i);
        if (shown.PixelsChanged(i)) {
            // 0x00BBGGRR in little-endian memory is R, G, B, 0: only the alpha is missing.
            rgba.resize(pane.pixels.size());
            for (std::size_t p = 0; p < pane.pixels.size(); ++p) rgba[p] = pane.pixels[p] | 0xFF000000u;
            PagePutPane(i, rgba.data(), pane.width, pane.height);
        }
        if (shown.VisibilityChanged(i)) PageSetPaneVisible(i, pane.visible ? 1 : 0);
    }
    shown.MarkShown();
    pictureUnpainted = true;
}

// An opened file lives in the page's own folder, which the player never saw: a message
// names it as the player picked it.
void WebPlatform::ShowErrorBox(const std::string& text) {
    const std::string quotedFolder = std::string("\"") + kOpenFolder + "/";
    std::string shown = text;
    for (std::size_t at = shown.find(quotedFolder); at != std::string::npos; at = shown.find(quotedFolder, at + 1))
        shown.erase(at + 1, quotedFolder.size() - 1);
    PageErrorBox(shown.c_str());
}

// A browser's file picker cannot be told a folder to start in.
std::optional<std::string> WebPlatform::RunOpenDialog(const DialogStart&) {
    if (!PageOpenDialog(kOpenDialogTitle)) return std::nullopt;
    return StoreChosenFile();
}

std::optional<std::string> StoreChosenFile() {
    char path[kMaxPathBytes];
    if (!PageStoreChosenFile(kOpenFolder, path, sizeof path)) return std::nullopt;
    return std::string(path);
}

std::optional<std::string> WebPlatform::RunSaveDialog(const DialogStart& start) {
    char name[kMaxPathBytes];
    if (!PageSaveDialog(kSaveDialogTitle, start.fileName.c_str(), name, sizeof name)) return std::nullopt;
    ::mkdir(kSaveFolder, 0755);  // fails harmlessly when it exists; a save that cannot write says so
    downloadName = name;
    downloadPath = std::string(kSaveFolder) + "/" + name;
    return downloadPath;
}

void WebPlatform::FinishEvent() {
    if (downloadPath) {
        PageOfferDownload(downloadPath->c_str(), downloadName.c_str());
        downloadPath.reset();
    }
    if (QuitRequested()) {
        EndSession();
        PageGameEnded(0);
    }
}

std::optional<MouseButton> ButtonOf(int domButton) {
    switch (domButton) {
    case 0: return MouseButton::Left;
    case 1: return MouseButton::Middle;
    case 2: return MouseButton::Right;
    default: return std::nullopt;  // back, forward: the game has no use for them
    }
}

void StartGame() {
    // The file system starts with a umask that masks every bit: saved files would get
    // no permissions at all, and could not be read back for their download.
    ::umask(022);
    std::string paths;
    for (const char* path : {art::kLayout, art::kBlock, art::kEmptyBlock, art::kMisc, art::kDigits, art::kClear,
                             art::kTitle, art::kStages}) {
        if (!paths.empty()) paths += '\n';
        paths += path;
    }
    PageFetchFiles(paths.c_str());
    if (!StartSession(platform)) {
        PageGameEnded(1);
        return;
    }
    platform.Present();
    PageGameStarted();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void WebStart() { StartGame(); }

EMSCRIPTEN_KEEPALIVE void WebMouseMove(int x, int y) {
    platform.BeginEvent();
    DispatchMouseMove(x, y);
    platform.FinishEvent();
}

EMSCRIPTEN_KEEPALIVE void WebMouseDown(int button, int clickCount, int x, int y) {
    const std::optional<MouseButton> b = ButtonOf(button);
    if (!b) return;
    platform.BeginEvent();
    DispatchPress(*b, clickCount, x, y);
    platform.FinishEvent();
}

EMSCRIPTEN_KEEPALIVE int WebOpenNewSet(int replaceWritten) {
    if (!CanOpenStageFileNow()) return 0;
    if (WrittenStages() != 0 && !replaceWritten) return 2;
    platform.BeginEvent();
    if (PageTakeNewSet())
        if (const std::optional<std::string> path = StoreChosenFile()) DispatchOpenStageFile(*path);
    platform.FinishEvent();
    return 1;
}

EMSCRIPTEN_KEEPALIVE unsigned WebWrittenStages() { return WrittenStages(); }

EMSCRIPTEN_KEEPALIVE int WebSaveStages() {
    platform.BeginEvent();
    const bool saved = DispatchSaveStageFile();
    platform.FinishEvent();
    return saved ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void WebMouseUp(int button, int x, int y) {
    const std::optional<MouseButton> b = ButtonOf(button);
    if (!b) return;
    platform.BeginEvent();
    DispatchMouseUp(*b, x, y);
    platform.FinishEvent();
}

}  // extern "C"
