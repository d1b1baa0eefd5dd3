// The current platform (a null one until one is set) and the quit request.
#include "draw/platform.h"

namespace {

// Used before any platform is set: shows nothing and cancels every dialog.
class NullPlatform final : public Platform {
public:
    void Present() override {}
    void ShowMessageBox(const std::string&, const std::string&) override {}
    void ShowErrorBox(const std::string&) override {}
    std::optional<std::string> RunOpenDialog(const DialogStart&) override { return std::nullopt; }
    std::optional<std::string> RunSaveDialog(const DialogStart&) override { return std::nullopt; }
};

NullPlatform nullPlatform;
bool quitRequested = false;
Platform* current = &nullPlatform;

}  // namespace

Platform& CurrentPlatform() { return *current; }
void RequestQuit() { quitRequested = true; }
bool QuitRequested() { return quitRequested; }
void ClearQuitRequest() { quitRequested = false; }
void SetCurrentPlatform(Platform* platform) { current = platform ? platform : &nullPlatform; }
