// The file dialogs' child processes, argument vectors and answers, with a scripted
// program in place of zenity and kdialog where a real one would need a display.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/dialog_runner.h"
#include "tests/support/lonely_fifo.h"

namespace {

using Args = std::vector<std::string>;

// mkdtemp overwrites the X's in place, so the template has to be a writable local array. The
// pointer it returns points into that array, and the returned string is a copy made before the
// array goes out of scope.
std::string MakeScratchDir() {
    char name[] = "/tmp/kvadrel-dialogs-XXXXXX";
    const char* d = ::mkdtemp(name);
    return d ? d : "/tmp";
}

// The stream is a temporary, so the file is flushed and closed at the end of its statement, before
// chmod runs and before a caller can execute or look up the file. Binary mode keeps the text byte
// for byte.
void WriteFile(const std::string& path, const std::string& text, bool executable = false) {
    std::ofstream(path, std::ios::binary) << text;
    if (executable) ::chmod(path.c_str(), 0755);
}

// The result of a program that ran and ended by itself. Tests that need another ending start from
// this or from a default ChildResult and change the fields that differ.
ChildResult Exited(int status, std::string output = "") {
    ChildResult r;
    r.started = true;
    r.exited = true;
    r.status = status;
    r.output = std::move(output);
    return r;
}

// Answers each run with the next scripted result and remembers what was run.
// When the script is used up it cancels, so a dialog that asks too often ends.
struct ScriptedRunner {
    explicit ScriptedRunner(std::vector<ChildResult> script = {}) : answers(std::move(script)) {}

    std::vector<ChildResult> answers;
    std::vector<Args> calls;
    // Index of the next unused answer, and so also the number of answers used up. A test can
    // compare it with answers.size() to see that nothing scripted was left over.
    std::size_t next = 0;

    // The returned callable keeps a pointer to this object, so the ScriptedRunner must outlive it
    // and stay where it is. The call is recorded before an answer is chosen, so even a run beyond
    // the script shows up in calls.
    DialogProgramRunner Runner() {
        return [this](const Args& argv) {
            calls.push_back(argv);
            if (next < answers.size()) return answers[next++];
            ADD_FAILURE() << "a dialog more than scripted: " << argv[0] << " " << (argv.size() > 1 ? argv[1] : "");
            return Exited(1);
        };
    }
};

// A parent of 0 means no parent window, and the argument builders then leave out the attach
// option. Both kinds of zenity count as asking before an overwrite; the test of an unreadable
// version turns that off itself.
DialogTools Zenity(bool legacy, unsigned long parent = 0) {
    DialogTools t;
    t.program = DialogProgram::Zenity;
    t.legacyZenity = legacy;
    t.confirmsOverwrite = true;
    t.parentWindow = parent;
    return t;
}

DialogTools Kdialog(unsigned long parent = 0) {
    DialogTools t;
    t.program = DialogProgram::Kdialog;
    t.confirmsOverwrite = true;
    t.parentWindow = parent;
    return t;
}

// Gives each test a fresh folder, so files written by one test cannot satisfy or disturb another.
class ScratchDirTest : public ::testing::Test {
protected:
    void SetUp() override { dir = MakeScratchDir(); }
    void TearDown() override {
        // With an error_code, remove_all reports failure through ec instead of throwing out of
        // TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string dir;
};

// ---- the child process ------------------------------------------------------------

TEST(RunChildProcessTest, PassesArgumentsUnchangedWithoutAShell) {
    // The brackets show where one argument ends and the next begins. A shell would split at the
    // spaces and expand $HOME, the backticks and the star, so getting the same text back shows
    // that none took part.
    const Args argv = {"printf", "[%s][%s][%s]", "my stage 'one\".bmp", "ステージ é", "$HOME `x` *"};
    const ChildResult r = RunChildProcess(argv, {}, nullptr);
    ASSERT_TRUE(r.started) << r.error;
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "[my stage 'one\".bmp][ステージ é][$HOME `x` *]");
}

TEST(RunChildProcessTest, OverridesReplaceInheritedVariablesAndKeepTheRest) {
    ::setenv("ZENITY_CANCEL", "-1", 1);
    ::setenv("KVADREL_DIALOG_TEST_KEEP", "kept", 1);
    // The result is kept and both variables are unset before the first ASSERT, which returns from
    // the test when it fails and would leave them set for later tests.
    const ChildResult r = RunChildProcess({"env"}, kZenityExitCodes, nullptr);
    ::unsetenv("ZENITY_CANCEL");
    ::unsetenv("KVADREL_DIALOG_TEST_KEEP");
    ASSERT_TRUE(r.started) << r.error;
    // The added newline lets the first variable in the output match too, since each search text
    // begins with one. Searching for whole lines keeps a longer name or value from matching by
    // accident.
    const std::string env = "\n" + r.output;
    for (const char* v : {"\nZENITY_OK=0\n", "\nZENITY_CANCEL=1\n", "\nZENITY_ESC=1\n", "\nZENITY_ERROR=2\n",
                          "\nKVADREL_DIALOG_TEST_KEEP=kept\n"})
        EXPECT_NE(env.find(v), std::string::npos) << v;
    // Finding the new value does not rule out a second, inherited entry beside it, so the old one
    // is looked for as well.
    EXPECT_EQ(env.find("ZENITY_CANCEL=-1"), std::string::npos);
}

TEST(RunChildProcessTest, ReportsHowTheChildEnded) {
    const ChildResult status3 = RunChildProcess({"sh", "-c", "exit 3"}, {}, nullptr);
    EXPECT_TRUE(status3.started && status3.exited);
    EXPECT_EQ(status3.status, 3);

    // The shell kills itself, so there is no exit status to read. The child counts as started but
    // not as exited, which is how callers tell a crash from an ordinary status.
    const ChildResult killed = RunChildProcess({"sh", "-c", "kill -9 $$"}, {}, nullptr);
    EXPECT_TRUE(killed.started);
    EXPECT_FALSE(killed.exited);

    // A program that cannot be found has to come back as not started, not as a child with some
    // exit status, and the error must name it so that the player can be told what is missing.
    const ChildResult missing = RunChildProcess({"kvadrel-no-such-program"}, {}, nullptr);
    EXPECT_FALSE(missing.started);
    EXPECT_NE(missing.error.find("kvadrel-no-such-program"), std::string::npos) << missing.error;
}

TEST(RunChildProcessTest, ReadsMoreThanAPipeHoldsAndGivesNoInput) {
    // 200 000 bytes fill the pipe several times over: the parent must read while it waits.
    const ChildResult big = RunChildProcess({"head", "-c", "200000", "/dev/zero"}, {}, nullptr);
    ASSERT_TRUE(big.exited);
    // The bytes are all zero, so the count is right only if the output is gathered by length and
    // not as a C string.
    EXPECT_EQ(big.output.size(), 200000u);

    // Standard input is empty, so a program that reads it ends at once.
    const ChildResult cat = RunChildProcess({"cat"}, {}, nullptr);
    EXPECT_TRUE(cat.exited);
    EXPECT_EQ(cat.output, "");
}

TEST(RunChildProcessTest, KeepsCallingBackWhileTheChildRuns) {
    int calls = 0;
    const ChildResult r = RunChildProcess({"sleep", "0.2"}, {}, [&] { ++calls; });
    EXPECT_TRUE(r.exited);
    // Only one call is required: how many fit into 0.2 seconds depends on the callback interval
    // and on how busy the machine is.
    EXPECT_GT(calls, 0);
}

// Whether the process is gone or only a zombie waiting for whoever adopted it.
bool ProcessEnded(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    // No stat file, or none that can be read, means that the process is gone.
    if (!std::getline(stat, line)) return true;
    // The command name stands in parentheses and may itself hold spaces and parentheses, so the
    // last one is taken. In "123 (a) b) Z 1" it is at index 9, and the state letter Z is two
    // further on, at 11.
    const std::size_t close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() || line[close + 2] == 'Z' || line[close + 2] == 'X';
}

// Polls `done` for up to `seconds`; true as soon as it holds.
template <typename F>
bool Within(double seconds, F done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the clock, so it is tried at least once, and once more after
    // the last sleep even if the deadline passed meanwhile.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

TEST_F(ScratchDirTest, TheDialogEndsWhenTheGameIsKilled) {
    // A stand-in game runs a stand-in dialog that tells its process id and waits; the
    // game is then killed as a user or the system might, with no chance to clean up.
    const std::string pidFile = dir + "/dialog.pid";
    const pid_t game = ::fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        // The process id is written under another name and then moved into place, so the parent
        // never reads half a number. exec keeps the process id, so the number in the file is that
        // of the sleep itself. Should the run return, _exit keeps this forked copy from carrying
        // on with the rest of the tests.
        RunChildProcess(
            {"sh", "-c",
             "echo $$ > '" + pidFile + "'.new && mv '" + pidFile + "'.new '" + pidFile + "' && exec sleep 60"},
            {}, nullptr);
        ::_exit(0);
    }
    pid_t dialog = 0;
    const bool told = Within(20, [&] {
        std::ifstream in(pidFile);
        // The read fails while the file does not exist, which makes Within try again.
        return static_cast<bool>(in >> dialog);
    });
    ::kill(game, SIGKILL);
    // The game is killed and reaped before told is checked, because a failing ASSERT would return
    // and leave it running.
    int status = 0;
    ::waitpid(game, &status, 0);
    ASSERT_TRUE(told) << "the dialog never started";
    // The wait is well below the 60 seconds the dialog sleeps, so a dialog that merely finished
    // its sleep cannot pass for one that ended with the game.
    const bool ended = Within(20, [&] { return ProcessEnded(dialog); });
    if (!ended) ::kill(dialog, SIGKILL);  // leave no stray process behind
    EXPECT_TRUE(ended) << "the dialog (process " << dialog << ") outlived the game";
}

TEST(RunChildProcessTest, RunsAProgramGivenByPathAndReportsOneThatCannotRun) {
    const ChildResult byPath = RunChildProcess({"/bin/sh", "-c", "printf ok"}, {}, nullptr);
    EXPECT_TRUE(byPath.exited);
    EXPECT_EQ(byPath.output, "ok");

    // An explicit path to a plain text file must also be reported as not started, with the path in
    // the error.
    const ChildResult notProgram = RunChildProcess({"/etc/hostname"}, {}, nullptr);
    EXPECT_FALSE(notProgram.started);
    EXPECT_NE(notProgram.error.find("/etc/hostname"), std::string::npos) << notProgram.error;
}

// ---- finding the program ------------------------------------------------------------

TEST_F(ScratchDirTest, FindsZenityFirstAndOnlyExecutableFiles) {
    // The folder named zenity matters because folders usually carry execute permission too, so a
    // check of that permission alone would accept it.
    for (const char* d : {"/plain", "/kd", "/zen", "/folder", "/folder/zenity"})
        std::filesystem::create_directories(dir + d);
    WriteFile(dir + "/plain/zenity", "#!/bin/sh\n", false);  // not executable
    WriteFile(dir + "/kd/kdialog", "#!/bin/sh\n", true);
    WriteFile(dir + "/zen/zenity", "#!/bin/sh\n", true);

    // In the second row kdialog comes earlier in the path and zenity still wins, so the whole path
    // is searched for zenity before kdialog is considered. The last row has a missing folder and
    // an empty entry, which must not stop the search.
    const struct {
        std::string path;
        DialogProgram expected;
    } cases[] = {
        {dir + "/plain:" + dir + "/kd", DialogProgram::Kdialog},
        {dir + "/kd:" + dir + "/zen", DialogProgram::Zenity},
        {dir + "/plain", DialogProgram::NotFound},
        {dir + "/folder", DialogProgram::NotFound},  // a folder named zenity is no program
        {"/kvadrel-nowhere::" + dir + "/zen", DialogProgram::Zenity},
    };
    for (const auto& c : cases) EXPECT_EQ(FindDialogProgram(c.path.c_str()), c.expected) << c.path;
}

TEST(ZenityVersionTest, ReadsMajorAndMinor) {
    const struct {
        const char* output;
        bool ok;
        int major, minor;
    } cases[] = {
        {"3.44.0\n", true, 3, 44}, {"4.0.1", true, 4, 0},     {"3.91", true, 3, 91},
        {"", false, 0, 0},         {"zenity\n", false, 0, 0}, {"3\n", false, 0, 0},
    };
    for (const auto& c : cases) {
        // No row expects -1, so a parser that reports success without setting both numbers is
        // caught. After a failure the numbers are not checked, and callers should not use them.
        int major = -1, minor = -1;
        EXPECT_EQ(ParseZenityVersion(c.output, major, minor), c.ok) << c.output;
        if (c.ok) {
            EXPECT_EQ(major, c.major) << c.output;
            EXPECT_EQ(minor, c.minor) << c.output;
        }
    }
}

TEST_F(ScratchDirTest, ProbeAsksZenityForItsVersion) {
    // This file is only there to be found. It is never run, since the version answer comes from
    // the scripted runner.
    WriteFile(dir + "/zenity", "#!/bin/sh\n", true);
    // Copied into a string because the setenv below may invalidate the pointer that getenv
    // returned.
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", dir.c_str(), 1);
    const struct {
        ChildResult answer;
        bool legacy, confirms;
    } cases[] = {
        {Exited(0, "3.44.0\n"), true, true},  // GTK 3: asks only when told to
        {Exited(0, "4.0.1\n"), false, true},  // GTK 4: always asks, rejects the old options
        {Exited(1, ""), false, false},        // unknown: plain options, we ask ourselves
    };
    for (const auto& c : cases) {
        ScriptedRunner runner{{c.answer}};
        const DialogTools t = ProbeDialogTools(runner.Runner(), 42);
        EXPECT_EQ(t.program, DialogProgram::Zenity);
        EXPECT_EQ(t.legacyZenity, c.legacy) << c.answer.output;
        EXPECT_EQ(t.confirmsOverwrite, c.confirms) << c.answer.output;
        EXPECT_EQ(t.parentWindow, 42u);
        // One question is enough: even an answer without a version is not asked for again.
        ASSERT_EQ(runner.calls.size(), 1u);
        EXPECT_EQ(runner.calls[0], (Args{"zenity", "--version"}));
    }
    ::setenv("PATH", savedPath.c_str(), 1);
}

// ---- argument vectors ---------------------------------------------------------------

// Titled, BMP files first, opening in the folder of the current stage file and, when
// saving, with its name filled in.
TEST(DialogArgumentsTest, FileDialogs) {
    const std::string zOpen = "--title=Open stage file", zSave = "--title=Save stage file";
    const std::string zBmp = "--file-filter=BMP files (*.bmp) | *.bmp *.BMP", zAll = "--file-filter=All files | *";
    // Zenity takes one option per filter, label first; kdialog takes a single argument with the
    // patterns first and a newline between filters.
    const std::string kFilter = "*.bmp *.BMP|BMP files (*.bmp)\n*|All files";
    const DialogStart inBmp{"/home/a b/bmp", "面データ.bmp"};
    // An open dialog gets only the folder, with a slash added if it lacks one: "/s" becomes "/s/"
    // and "/s/" stays. A name without a folder becomes "./x.bmp". With nothing to start from,
    // zenity gets no --filename, while kdialog gets "." in the place of the start folder. Only the
    // legacy zenity is given --confirm-overwrite and --attach; the newer one goes without both,
    // even with parent 77.
    const struct {
        DialogTools tools;
        FileDialogKind kind;
        DialogStart start;
        Args expected;
    } cases[] = {
        {Zenity(true, 77),
         FileDialogKind::Open,
         inBmp,
         {"zenity", "--file-selection", zOpen, "--filename=/home/a b/bmp/", zBmp, zAll, "--attach=77"}},
        {Zenity(true, 77),
         FileDialogKind::Save,
         inBmp,
         {"zenity", "--file-selection", zSave, "--save", "--confirm-overwrite", "--filename=/home/a b/bmp/面データ.bmp",
          zBmp, zAll, "--attach=77"}},
        {Zenity(true, 0), FileDialogKind::Open, {}, {"zenity", "--file-selection", zOpen, zBmp, zAll}},
        {Zenity(false, 77),
         FileDialogKind::Open,
         {"/s/", ""},
         {"zenity", "--file-selection", zOpen, "--filename=/s/", zBmp, zAll}},
        {Zenity(false, 77),
         FileDialogKind::Save,
         {"", "x.bmp"},
         {"zenity", "--file-selection", zSave, "--save", "--filename=./x.bmp", zBmp, zAll}},
        {Zenity(false, 0),
         FileDialogKind::Save,
         {"/s", ""},
         {"zenity", "--file-selection", zSave, "--save", "--filename=/s/", zBmp, zAll}},
        {Kdialog(77),
         FileDialogKind::Open,
         inBmp,
         {"kdialog", "--title", "Open stage file", "--attach", "77", "--getopenfilename", "/home/a b/bmp/", kFilter}},
        {Kdialog(0),
         FileDialogKind::Save,
         inBmp,
         {"kdialog", "--title", "Save stage file", "--getsavefilename", "/home/a b/bmp/面データ.bmp", kFilter}},
        {Kdialog(0),
         FileDialogKind::Open,
         {},
         {"kdialog", "--title", "Open stage file", "--getopenfilename", ".", kFilter}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileDialogArguments(c.tools, c.kind, c.start), c.expected)
            << c.start.folder << " " << c.start.fileName;
}

TEST(DialogArgumentsTest, MessagesTravelAsOneArgumentWithoutMarkup) {
    // Quotes, angle brackets, an ampersand and a newline, all possible in a Linux file name.
    // Zenity would read <b> and & as markup without --no-markup.
    const std::string text = "\"a <b> & c\".bmp\nreplace?";
    EXPECT_EQ(QuestionArguments(Zenity(true, 5), text),
              (Args{"zenity", "--question", "--no-markup", "--text=" + text, "--attach=5"}));
    EXPECT_EQ(QuestionArguments(Kdialog(5), text), (Args{"kdialog", "--attach", "5", "--yesno", text}));
    EXPECT_EQ(ErrorArguments(Zenity(false), text), (Args{"zenity", "--error", "--no-markup", "--text=" + text}));
    EXPECT_EQ(ErrorArguments(Kdialog(), text), (Args{"kdialog", "--error", text}));
}

TEST(DefaultExtensionTest, OnlyABareNameGetsBmp) {
    // An extension other than bmp is left alone, so notes.txt is not renamed. A leading dot does
    // not begin an extension, and a trailing dot is used for the new one, giving "stage.bmp" and
    // not "stage..bmp".
    const struct {
        const char* typed;
        const char* saved;
    } cases[] = {
        {"/d/stage", "/d/stage.bmp"},
        {"stage", "stage.bmp"},
        {"/d/stage.bmp", "/d/stage.bmp"},
        {"/d/stage.BMP", "/d/stage.BMP"},
        {"/d/notes.txt", "/d/notes.txt"},
        {"/d.old/stage", "/d.old/stage.bmp"},  // a dot in the folder is no extension
        {"/d/.hidden", "/d/.hidden.bmp"},
        {"/d/stage.", "/d/stage.bmp"},
        {"/d/my stage é", "/d/my stage é.bmp"},
    };
    for (const auto& c : cases) EXPECT_EQ(WithDefaultExtension(c.typed), c.saved) << c.typed;
}

// ---- whole dialog runs -------------------------------------------------------------

TEST(FileDialogTest, WithoutAProgramSaysSoAndRunsNothing) {
    // With an empty script any run at all would also be recorded as a failure by the runner.
    ScriptedRunner runner;
    const FileDialogResult r = RunFileDialog(FileDialogKind::Open, DialogTools{}, runner.Runner());
    EXPECT_EQ(r.kind, FileDialogResult::Kind::Failed);
    EXPECT_NE(r.message.find("No file dialog is available"), std::string::npos) << r.message;
    EXPECT_TRUE(runner.calls.empty());
}

TEST(FileDialogTest, CancelAndFailureAreToldApart) {
    ChildResult notStarted;
    notStarted.error = "zenity: No such file or directory";
    // Status 0 with exited false: the status must not be read as OK before it is known that the
    // program ended normally.
    ChildResult killed = Exited(0);
    killed.exited = false;
    // Status 1 is a cancel because kZenityExitCodes sets zenity's cancel and escape codes to 1 and
    // its error code to 2. Any other nonzero status is a failure and is named in the message.
    const struct {
        ChildResult answer;
        FileDialogResult::Kind kind;
        const char* inMessage;
    } cases[] = {
        {Exited(1), FileDialogResult::Kind::Cancelled, ""},
        {Exited(0, ""), FileDialogResult::Kind::Cancelled, ""},  // OK with no name
        {Exited(2), FileDialogResult::Kind::Failed, "exit status 2"},
        {Exited(255), FileDialogResult::Kind::Failed, "exit status 255"},
        {notStarted, FileDialogResult::Kind::Failed, "No such file"},
        {killed, FileDialogResult::Kind::Failed, "abnormally"},
    };
    for (FileDialogKind kind : {FileDialogKind::Open, FileDialogKind::Save})
        for (const auto& c : cases) {
            ScriptedRunner runner{{c.answer}};
            const FileDialogResult r = RunFileDialog(kind, Zenity(true), runner.Runner());
            EXPECT_EQ(r.kind, c.kind) << c.inMessage;
            // For the cancelled rows the text sought is empty and found in any message, so this
            // line checks only the failures.
            EXPECT_NE(r.message.find(c.inMessage), std::string::npos) << r.message;
            EXPECT_EQ(runner.calls.size(), 1u);
        }
}

TEST_F(ScratchDirTest, OpenGivesAnExistingFileExactly) {
    const std::string path = dir + "/my stage 'é\".bmp";
    WriteFile(path, "BM");
    // The program may or may not end its answer with a newline. Either way the path must come out
    // without one, its space and quotes untouched.
    for (const std::string& output : {path + "\n", path}) {
        ScriptedRunner runner{{Exited(0, output)}};
        const FileDialogResult r = RunFileDialog(FileDialogKind::Open, Zenity(true), runner.Runner());
        EXPECT_EQ(r.kind, FileDialogResult::Kind::Chosen);
        EXPECT_EQ(r.path, path);
    }
}

TEST_F(ScratchDirTest, OpenRefusesWhatIsNoFileAndAsksAgain) {
    const std::string good = dir + "/good.bmp";
    WriteFile(good, "BM");
    const LonelyFifo fifo(dir + "/pipe.bmp");
    const struct {
        std::string bad;
        const char* says;
    } cases[] = {
        {dir + "/missing.bmp", "was not found"},
        {dir, "is not a regular file"},
        {fifo.Path(), "is not a regular file"},
    };
    for (const auto& [bad, says] : cases) {
        // The three answers are the bad choice, the closing of the error message, and the good
        // choice from the dialog shown again.
        ScriptedRunner runner{{Exited(0, bad + "\n"), Exited(0), Exited(0, good + "\n")}};
        const FileDialogResult r = RunFileDialog(FileDialogKind::Open, Kdialog(), runner.Runner());
        EXPECT_EQ(r.kind, FileDialogResult::Kind::Chosen);
        EXPECT_EQ(r.path, good);
        ASSERT_EQ(runner.calls.size(), 3u);
        // These indices hold because Kdialog() has no parent window; with one, "--attach" and its
        // value would come before "--error".
        EXPECT_EQ(runner.calls[1][1], "--error");
        EXPECT_NE(runner.calls[1][2].find("\"" + bad + "\" " + says), std::string::npos) << runner.calls[1][2];
        // The second file dialog is the first one over again, with the same folder and filters.
        EXPECT_EQ(runner.calls[2], runner.calls[0]);
    }
}

TEST_F(ScratchDirTest, SaveAddsBmpAndAsksAboutANameItChanged) {
    WriteFile(dir + "/old.bmp", "BM");
    // The question must name the file that will really be written, old.bmp, not the typed name
    // old. The program itself could only have asked about the typed name.
    const Args question =
        QuestionArguments(Zenity(true), "\"" + dir + "/old.bmp\" already exists.\nDo you want to replace it?");
    const struct {
        const char* label;
        DialogTools tools;
        std::string typed;
        // In the "no, then cancel" row the first status 1 answers the question and the second
        // cancels the file dialog that comes back. A failed question, status 2, ends the run as a
        // failure and is not taken for a no.
        std::vector<ChildResult> answers;  // after the first dialog
        FileDialogResult::Kind kind;
        std::string saved;
        int questions;
    } cases[] = {
        {"new bare name", Zenity(true), dir + "/new", {}, FileDialogResult::Kind::Chosen, dir + "/new.bmp", 0},
        {"bare name of a file, yes",
         Zenity(true),
         dir + "/old",
         {Exited(0)},
         FileDialogResult::Kind::Chosen,
         dir + "/old.bmp",
         1},
        {"bare name of a file, no, then cancel",
         Zenity(true),
         dir + "/old",
         {Exited(1), Exited(1)},
         FileDialogResult::Kind::Cancelled,
         "",
         1},
        {"full name: the program asked",
         Zenity(true),
         dir + "/old.bmp",
         {},
         FileDialogResult::Kind::Chosen,
         dir + "/old.bmp",
         0},
        {"question fails", Zenity(true), dir + "/old", {Exited(2)}, FileDialogResult::Kind::Failed, "", 1},
    };
    for (const auto& c : cases) {
        ScriptedRunner runner{{Exited(0, c.typed + "\n")}};
        runner.answers.insert(runner.answers.end(), c.answers.begin(), c.answers.end());
        const FileDialogResult r = RunFileDialog(FileDialogKind::Save, c.tools, runner.Runner());
        EXPECT_EQ(r.kind, c.kind) << c.label;
        EXPECT_EQ(r.path, c.saved) << c.label;
        int questions = 0;
        for (const Args& call : runner.calls) questions += call == question;
        EXPECT_EQ(questions, c.questions) << c.label;
        // Every answer was used, and the runner itself reports a run too many, so together the two
        // fix the exact number of dialogs.
        EXPECT_EQ(runner.next, runner.answers.size()) << c.label;
    }
}

TEST_F(ScratchDirTest, SaveAsksItselfWhenTheProgramMightNot) {
    WriteFile(dir + "/old.bmp", "BM");
    // The same full name raised no question in the test above. Here the program cannot be relied
    // on to ask, so the second scripted answer is the yes to the game's own question.
    DialogTools unknown = Zenity(false);
    unknown.confirmsOverwrite = false;  // a zenity whose version could not be read
    ScriptedRunner runner{{Exited(0, dir + "/old.bmp\n"), Exited(0)}};
    const FileDialogResult r = RunFileDialog(FileDialogKind::Save, unknown, runner.Runner());
    EXPECT_EQ(r.kind, FileDialogResult::Kind::Chosen);
    EXPECT_EQ(r.path, dir + "/old.bmp");
    ASSERT_EQ(runner.calls.size(), 2u);
    EXPECT_EQ(runner.calls[1][1], "--question");
}

}  // namespace
