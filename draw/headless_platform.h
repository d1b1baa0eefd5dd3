// A platform without a window: panes stay in memory, dialogs give scripted
// answers, message boxes are recorded. Tests and --replay drive the game with it.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "draw/platform.h"

class HeadlessPlatform final : public Platform {
public:
    struct Box {
        std::string text;
        std::string caption;  // empty for the error box
        bool error = false;
    };

    void Present() override { ++presentCount; }
    void ShowMessageBox(const std::string& text, const std::string& caption) override;
    void ShowErrorBox(const std::string& text) override;
    std::optional<std::string> RunOpenDialog(const DialogStart& start) override;
    std::optional<std::string> RunSaveDialog(const DialogStart& start) override;

    // The answer the next dialog of that kind gets; nullopt is a cancel. With no
    // answer queued, a dialog is cancelled.
    void QueueOpenAnswer(std::optional<std::string> path) { openAnswers.push_back(std::move(path)); }
    void QueueSaveAnswer(std::optional<std::string> path) { saveAnswers.push_back(std::move(path)); }

    std::vector<Box> boxes;  // every message and error box shown, in order
    int presentCount = 0;    // how often the panes were brought to the "screen"
    int openDialogsRun = 0;
    int saveDialogsRun = 0;
    DialogStart lastOpenStart;  // where the last dialog of that kind was asked to start
    DialogStart lastSaveStart;
    bool echoBoxesToStderr = false;

private:
    std::deque<std::optional<std::string>> openAnswers;
    std::deque<std::optional<std::string>> saveAnswers;
};
