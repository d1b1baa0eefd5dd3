// The title menu's open and save dialogs on the Linux desktop: zenity, or kdialog where zenity
// is missing, run as a child process. No SDL here, so tests and the headless build
// can use it; the window supplies a callback that keeps it drawn while a dialog is up.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "draw/platform.h"

// What a child process left behind.
struct ChildResult {
    bool started = false;  // false: the program could not be run at all
    bool exited = false;   // false: ended by a signal (or never started)
    int status = 0;        // the exit status when it exited
    std::string output;    // all it wrote to standard output
    std::string error;     // why it could not be started or waited for
};

// Runs argv[0], looked up in PATH, with exactly these arguments (no shell), standard
// input from /dev/null and standard output captured. The child's environment is ours
// with `overrides` ("NAME=value") replacing or adding variables. `whileWaiting` is
// called about every 10 ms until the child has ended. The child is killed when the
// calling thread ends, so a dialog never outlives a game that was killed.
ChildResult RunChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& overrides,
                            const std::function<void()>& whileWaiting);

// The exit codes we ask zenity for: its defaults differ between versions (Esc and
// errors both gave -1 in some), and without them a cancel looks like a failure.
extern const std::vector<std::string> kZenityExitCodes;

// Runs one dialog program to its end; tests put a fake in its place.
using DialogProgramRunner = std::function<ChildResult(const std::vector<std::string>& argv)>;

enum class DialogProgram { NotFound, Zenity, Kdialog };
enum class FileDialogKind { Open, Save };

struct DialogTools {
    DialogProgram program = DialogProgram::NotFound;
    // zenity before 3.90 (GTK 3) confirms an overwrite and attaches to a parent window
    // only when asked to; later ones reject those options and always confirm.
    bool legacyZenity = false;
    // Whether the program itself asks before a typed name overwrites a file.
    bool confirmsOverwrite = false;
    unsigned long parentWindow = 0;  // X11 window the dialog belongs to, 0 for none
};

// The first of zenity and kdialog found in `searchPath` (a PATH value), executable.
DialogProgram FindDialogProgram(const char* searchPath);

// The program found in PATH and, for zenity, what its version (asked through `run`) can do.
DialogTools ProbeDialogTools(const DialogProgramRunner& run, unsigned long parentWindow);

// Major and minor version from the first line of `zenity --version`; false if unreadable.
bool ParseZenityVersion(const std::string& output, int& major, int& minor);

// The dialog titled kOpenDialogTitle or kSaveDialogTitle, offering BMP files (and all
// files), opening in start.folder with start.fileName filled in when saving.
std::vector<std::string> FileDialogArguments(const DialogTools& tools, FileDialogKind kind, const DialogStart& start);
std::vector<std::string> QuestionArguments(const DialogTools& tools, const std::string& text);
std::vector<std::string> ErrorArguments(const DialogTools& tools, const std::string& text);

// A save name typed without an extension gets ".bmp".
std::string WithDefaultExtension(const std::string& path);

struct FileDialogResult {
    enum class Kind { Chosen, Cancelled, Failed };
    Kind kind = Kind::Cancelled;
    std::string path;     // Chosen: the confirmed path
    std::string message;  // Failed: what went wrong, for the error box
};

// One whole run of the open or the save dialog: the open dialog accepts only an existing
// file, the save dialog adds ".bmp" to a bare name and asks before overwriting; either
// comes back to the user after an answer it cannot accept.
FileDialogResult RunFileDialog(FileDialogKind kind, const DialogTools& tools, const DialogProgramRunner& run,
                               const DialogStart& start = {});
