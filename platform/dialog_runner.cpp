// File dialogs and boxes as child processes (zenity, kdialog), without a shell.
#include "platform/dialog_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/child_process.h"

extern char** environ;

const std::vector<std::string> kZenityExitCodes = {"ZENITY_OK=0", "ZENITY_CANCEL=1", "ZENITY_ESC=1", "ZENITY_ERROR=2"};

namespace {

constexpr int kPollMilliseconds = 10;

std::vector<std::string> ChildEnvironment(const std::vector<std::string>& overrides) {
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        const std::string_view entry(*e);
        bool replaced = false;
        for (const std::string& o : overrides) {
            const std::size_t nameEnd = o.find('=');
            if (nameEnd != std::string::npos && entry.size() > nameEnd &&
                entry.substr(0, nameEnd + 1) == std::string_view(o).substr(0, nameEnd + 1)) {
                replaced = true;
                break;
            }
        }
        if (!replaced) env.emplace_back(entry);
    }
    env.insert(env.end(), overrides.begin(), overrides.end());
    return env;
}

std::vector<char*> PointerArray(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (std::string& s : strings) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

// Reads whatever the pipe holds now; false once the writing end is closed.
bool DrainPipe(int fd, std::string& into) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            into.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n == 0) return false;
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EWOULDBLOCK;
    }
}

bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The first executable file called `name` in the folders of `searchPath` (a PATH
// value), or empty.
std::string FindInSearchPath(const std::string& name, const std::string& searchPath) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = searchPath.find(':', start);
        std::string dir = searchPath.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (dir.empty()) dir = ".";
        const std::string candidate = dir + "/" + name;
        if (IsExecutableFile(candidate)) return candidate;
        if (end == std::string::npos) return "";
        start = end + 1;
    }
}

// The program's file: a name with a slash as it is, else the first match in PATH.
// Looked up before forking, since the child may only make async-signal-safe calls.
std::string ProgramFile(const std::string& name) {
    if (name.find('/') != std::string::npos) return name;
    const char* searchPath = std::getenv("PATH");
    return FindInSearchPath(name, searchPath ? searchPath : "/usr/local/bin:/usr/bin:/bin");
}

// In the child between fork and exec: only async-signal-safe calls. Ends the child
// when it cannot go on, telling the parent why through `report`.
[[noreturn]] void ExecChild(const char* file, char* const* argv, char* const* envp, pid_t parent, int output,
                            int report) {
    // The dialog ends with the game, however the game ends (a kill -9 included): the
    // kernel kills the child when the thread that forked it goes. The game had to be
    // still there when asking, or the request would come too late.
    int err = EndWithParent();
    if (err == 0 && ::getppid() != parent) err = ESRCH;
    // Standard output first: with standard input closed the pipe may have taken fd 0.
    if (err == 0 && (output == 1 ? ::fcntl(1, F_SETFD, 0) : ::dup2(output, 1)) < 0) err = errno;
    if (err == 0) {
        const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (in < 0 || (in == 0 ? ::fcntl(0, F_SETFD, 0) : ::dup2(in, 0)) < 0) err = errno;
    }
    if (err == 0) {
        ::execve(file, argv, envp);
        err = errno;
    }
    [[maybe_unused]] const ssize_t n = ::write(report, &err, sizeof err);
    ::_exit(127);
}

const char* ProgramName(DialogProgram program) { return program == DialogProgram::Kdialog ? "kdialog" : "zenity"; }

void AddZenityAttach(std::vector<std::string>& args, const DialogTools& tools) {
    if (tools.legacyZenity && tools.parentWindow != 0) args.push_back("--attach=" + std::to_string(tools.parentWindow));
}

// kdialog takes its options before the dialog type.
std::vector<std::string> KdialogStart(const DialogTools& tools) {
    std::vector<std::string> args = {"kdialog"};
    if (tools.parentWindow != 0) {
        args.push_back("--attach");
        args.push_back(std::to_string(tools.parentWindow));
    }
    return args;
}

// Why `path` cannot be opened as a stage file, or empty when it can be tried.
std::string OpenProblem(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return "\"" + path + "\" was not found.\nCheck the file name and try again.";
    if (!S_ISREG(st.st_mode)) return "\"" + path + "\" is not a regular file.\nChoose a stage file.";
    return "";
}

bool NameIsTaken(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

FileDialogResult Failure(std::string message) {
    FileDialogResult r;
    r.kind = FileDialogResult::Kind::Failed;
    r.message = std::move(message);
    return r;
}

// Why a run of the dialog program is no answer at all, or empty when it is one.
std::string RunProblem(const ChildResult& r, DialogProgram program) {
    const std::string name = ProgramName(program);
    if (!r.started) return "The file dialog (" + name + ") could not be started: " + r.error;
    if (!r.exited) return "The file dialog (" + name + ") ended abnormally.";
    if (r.status != 0 && r.status != 1)
        return "The file dialog (" + name + ") failed with exit status " + std::to_string(r.status) + ".";
    return "";
}

}  // namespace

ChildResult RunChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& overrides,
                            const std::function<void()>& whileWaiting) {
    ChildResult result;
    if (argv.empty()) {
        result.error = "no program given";
        return result;
    }
    std::vector<std::string> args = argv;
    std::vector<std::string> env = ChildEnvironment(overrides);
    std::vector<char*> argp = PointerArray(args);
    std::vector<char*> envp = PointerArray(env);

    const std::string file = ProgramFile(args[0]);
    if (file.empty()) {
        result.error = args[0] + ": " + std::strerror(ENOENT);
        return result;
    }

    int out[2], report[2];
    if (const int err = OpenCloseOnExecPipe(out)) {
        result.error = std::strerror(err);
        return result;
    }
    if (const int err = OpenCloseOnExecPipe(report)) {
        result.error = std::strerror(err);
        ::close(out[0]);
        ::close(out[1]);
        return result;
    }
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) ExecChild(file.c_str(), argp.data(), envp.data(), parent, out[1], report[1]);
    const int forkError = pid < 0 ? errno : 0;
    ::close(out[1]);
    ::close(report[1]);
    // The report pipe closes on a successful exec; before that the child sends its errno.
    int childError = 0;
    ssize_t got = 0;
    if (pid > 0) {
        do got = ::read(report[0], &childError, sizeof childError);
        while (got < 0 && errno == EINTR);
    }
    ::close(report[0]);
    if (pid < 0 || got > 0) {
        if (pid > 0) {
            int ignored = 0;
            while (::waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {}
        }
        ::close(out[0]);
        result.error = args[0] + ": " + std::strerror(pid < 0 ? forkError : childError);
        return result;
    }
    result.started = true;
    ::fcntl(out[0], F_SETFL, ::fcntl(out[0], F_GETFL) | O_NONBLOCK);

    bool pipeOpen = true;
    int status = 0;
    for (;;) {
        if (pipeOpen) {
            pollfd p{out[0], POLLIN, 0};
            ::poll(&p, 1, kPollMilliseconds);
            pipeOpen = DrainPipe(out[0], result.output);
        } else {
            ::poll(nullptr, 0, kPollMilliseconds);
        }
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) {
            result.error = std::string("waiting for ") + args[0] + ": " + std::strerror(errno);
            ::close(out[0]);
            return result;
        }
        if (whileWaiting) whileWaiting();
    }
    // A grandchild may still hold the pipe: take what is there, never wait for it.
    if (pipeOpen) DrainPipe(out[0], result.output);
    ::close(out[0]);
    result.exited = WIFEXITED(status);
    result.status = result.exited ? WEXITSTATUS(status) : 0;
    return result;
}

DialogProgram FindDialogProgram(const char* searchPath) {
    const std::string path = searchPath ? searchPath : "";
    for (DialogProgram program : {DialogProgram::Zenity, DialogProgram::Kdialog})
        if (!FindInSearchPath(ProgramName(program), path).empty()) return program;
    return DialogProgram::NotFound;
}

bool ParseZenityVersion(const std::string& output, int& major, int& minor) {
    const char* p = output.c_str();
    char* end = nullptr;
    const long a = std::strtol(p, &end, 10);
    if (end == p || *end != '.') return false;
    p = end + 1;
    const long b = std::strtol(p, &end, 10);
    if (end == p || a < 0 || b < 0 || a > 1000 || b > 1000) return false;
    major = static_cast<int>(a);
    minor = static_cast<int>(b);
    return true;
}

DialogTools ProbeDialogTools(const DialogProgramRunner& run, unsigned long parentWindow) {
    DialogTools tools;
    tools.parentWindow = parentWindow;
    tools.program = FindDialogProgram(std::getenv("PATH"));
    if (tools.program == DialogProgram::Kdialog) tools.confirmsOverwrite = true;
    if (tools.program == DialogProgram::Zenity) {
        const ChildResult v = run({"zenity", "--version"});
        int major = 0, minor = 0;
        if (v.started && v.exited && v.status == 0 && ParseZenityVersion(v.output, major, minor)) {
            tools.legacyZenity = major < 3 || (major == 3 && minor < 90);
            tools.confirmsOverwrite = true;
        }
        // Unknown version: use only options every zenity knows and confirm ourselves.
    }
    return tools;
}

std::vector<std::string> FileDialogArguments(const DialogTools& tools, FileDialogKind kind, const DialogStart& start) {
    const bool save = kind == FileDialogKind::Save;
    const std::string title = save ? kSaveDialogTitle : kOpenDialogTitle;
    // A folder with a trailing slash opens that folder; a name after it is filled in.
    std::string where;
    if (!start.folder.empty()) where = start.folder.back() == '/' ? start.folder : start.folder + "/";
    if (save && !start.fileName.empty()) where = (where.empty() ? "./" : where) + start.fileName;
    if (tools.program == DialogProgram::Kdialog) {
        std::vector<std::string> args = KdialogStart(tools);
        args.insert(args.begin() + 1, {"--title", title});
        args.push_back(save ? "--getsavefilename" : "--getopenfilename");
        args.push_back(where.empty() ? "." : where);
        // kdialog's own filter form: "PATTERNS|label", one a line.
        args.push_back(std::string("*.bmp *.BMP|") + kDialogFilterName + "\n*|All files");
        return args;
    }
    std::vector<std::string> args = {"zenity", "--file-selection", "--title=" + title};
    if (save) {
        args.push_back("--save");
        if (tools.legacyZenity) args.push_back("--confirm-overwrite");
    }
    if (!where.empty()) args.push_back("--filename=" + where);
    args.push_back(std::string("--file-filter=") + kDialogFilterName + " | *.bmp *.BMP");
    args.push_back("--file-filter=All files | *");
    AddZenityAttach(args, tools);
    return args;
}

namespace {

// A box of the program the probe found; the two programs name its kind each their own way.
std::vector<std::string> BoxArguments(const DialogTools& tools, const char* kdialogKind, const char* zenityKind,
                                      const std::string& text) {
    if (tools.program == DialogProgram::Kdialog) {
        std::vector<std::string> args = KdialogStart(tools);
        args.push_back(kdialogKind);
        args.push_back(text);
        return args;
    }
    std::vector<std::string> args = {"zenity", zenityKind, "--no-markup", "--text=" + text};
    AddZenityAttach(args, tools);
    return args;
}

}  // namespace

std::vector<std::string> QuestionArguments(const DialogTools& tools, const std::string& text) {
    return BoxArguments(tools, "--yesno", "--question", text);
}

std::vector<std::string> ErrorArguments(const DialogTools& tools, const std::string& text) {
    return BoxArguments(tools, "--error", "--error", text);
}

std::string WithDefaultExtension(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (nameStart == path.size()) return path;  // a folder, not a name: nothing to extend
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot <= nameStart) return path + "." + kDialogDefaultExtension;
    if (dot + 1 == path.size()) return path + kDialogDefaultExtension;
    return path;
}

FileDialogResult RunFileDialog(FileDialogKind kind, const DialogTools& tools, const DialogProgramRunner& run,
                               const DialogStart& start) {
    if (tools.program == DialogProgram::NotFound)
        return Failure("No file dialog is available: install zenity or kdialog.");
    for (;;) {
        const ChildResult answer = run(FileDialogArguments(tools, kind, start));
        if (std::string problem = RunProblem(answer, tools.program); !problem.empty()) return Failure(problem);
        std::string path = answer.output;
        if (!path.empty() && path.back() == '\n') path.pop_back();
        if (answer.status == 1 || path.empty()) return FileDialogResult{};

        if (kind == FileDialogKind::Open) {
            const std::string problem = OpenProblem(path);
            if (problem.empty()) return FileDialogResult{FileDialogResult::Kind::Chosen, path, ""};
            run(ErrorArguments(tools, problem));
            continue;
        }

        const std::string chosen = WithDefaultExtension(path);
        // The program has asked about the name it saw; a name we extended, or a
        // program that never asks, is asked about here.
        if ((chosen != path || !tools.confirmsOverwrite) && NameIsTaken(chosen)) {
            const ChildResult yes =
                run(QuestionArguments(tools, "\"" + chosen + "\" already exists.\nDo you want to replace it?"));
            if (std::string problem = RunProblem(yes, tools.program); !problem.empty()) return Failure(problem);
            if (yes.status != 0) continue;  // "No": back to the dialog, as the save dialog does
        }
        return FileDialogResult{FileDialogResult::Kind::Chosen, chosen, ""};
    }
}
