// The windowless platform: scripted dialog answers, recorded boxes.
#include "draw/headless_platform.h"

#include <cstdio>

// Both box methods append to one shared list, so messages and errors keep their common order, and
// return without waiting. The dialogs count the run and keep the start request even when no answer
// is queued.
void HeadlessPlatform::ShowMessageBox(const std::string& text, const std::string& caption) {
    boxes.push_back(Box{text, caption, false});
    if (echoBoxesToStderr) std::fprintf(stderr, "message box [%s]: %s\n", caption.c_str(), text.c_str());
}

void HeadlessPlatform::ShowErrorBox(const std::string& text) {
    boxes.push_back(Box{text, "", true});
    if (echoBoxesToStderr) std::fprintf(stderr, "error: %s\n", text.c_str());
}

std::optional<std::string> HeadlessPlatform::RunOpenDialog(const DialogStart& start) {
    ++openDialogsRun;
    lastOpenStart = start;
    if (openAnswers.empty()) return std::nullopt;
    // The move only takes the string out; pop_front removes the entry, so the next dialog gets the
    // next answer.
    auto answer = std::move(openAnswers.front());
    openAnswers.pop_front();
    return answer;
}

std::optional<std::string> HeadlessPlatform::RunSaveDialog(const DialogStart& start) {
    ++saveDialogsRun;
    lastSaveStart = start;
    if (saveAnswers.empty()) return std::nullopt;
    auto answer = std::move(saveAnswers.front());
    saveAnswers.pop_front();
    return answer;
}
