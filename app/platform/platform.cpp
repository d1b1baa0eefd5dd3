#include "app/platform/platform.h"

namespace {

// Used before any platform is set: shows nothing and cancels every dialog.
class NullPlatform final : public Platform {
public:
    void Present() override {}
    void ShowMessageBox(const std::string&, const std::string&) override {}
    void ShowErrorBox(const std::string&) override {}
    std::optional<std::string> RunOpenDialog() override { return std::nullopt; }
    std::optional<std::string> RunSaveDialog() override { return std::nullopt; }
};

NullPlatform nullPlatform;
Platform* current = &nullPlatform;

}  // namespace

Platform& CurrentPlatform() { return *current; }
void SetCurrentPlatform(Platform* platform) { current = platform ? platform : &nullPlatform; }
