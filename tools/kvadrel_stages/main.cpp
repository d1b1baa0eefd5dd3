// kvadrel-stages: a command-line tool for people who make stages.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "author/solver_portfolio.h"
#include "tools/kvadrel_stages/commands.h"

#ifndef KVADREL_VERSION_TEXT
#error "the build names the version: KVADREL_VERSION_TEXT, from the CMake project's version"
#endif

namespace {

// One row of the command table. The function returns the process's exit status, and the strings
// serve both the usage overview and COMMAND --help.
struct Command {
    const char* name;
    int (*run)(const Args&);
    const char* synopsis;  // the arguments, after the name
    const char* about;     // what it does, indented to line up under the synopsis
    const char* more;      // for COMMAND --help: the notes that belong to it, or ""
};

const char* const kStageTextHelp =
    "Stage text, as dump writes it and build reads it:\n"
    "  # comment             from '#' to the end of a line (not inside a field)\n"
    "  stage N               opens stage N (1..30); stages not named are empty\n"
    "  ..##........          the 13 lines after \"stage N\": the field, top row\n"
    "                        first, 12 characters each, '#' wall, '.' free\n"
    "  stock C0 ... C18      how many of pieces 0..18 the stage gives (0..40)\n"
    "  hint P GX GY          a hint step in the order of play: piece 0..18 and its\n"
    "                        anchor's grid position, gx 2..13, gy 2..14 (at most 39)\n"
    "  raw V0 ... V70        instead of field, stock and hints: the column's 71\n"
    "                        pixel values, for data the lines above cannot hold\n";

// Shared by check and solve. It is printed through CheckHelp(), which adds the paragraph on the
// solver that fits this build.
const char* const kCheckHelp =
    "check reports per stage: pieces, free cells, range, whether the cells match\n"
    "the stock, whether the hints replay, tilings (1, 2+ or 0) and solver nodes;\n"
    "a last line sums up the stages checked: \"30 stages: all pass\" or\n"
    "\"2 of 30 stages have faults: 4, 17\".\n"
    "A stage must have exactly one tiling: check fails (exit status 1) on data out\n"
    "of range, hints that do not replay, no tiling, two or more tilings, or a\n"
    "stage left undecided after S seconds (--time S, default 60; solve has the\n"
    "same budget per stage). An empty slot and a stage without hints are not\n"
    "faults.\n";

const char* const kGradeHelp =
    "A line per stage: how hard it is, in a word, then the pieces a player lays on\n"
    "average before the field is full, counting the wrong ones taken back again,\n"
    "and how often the player is stuck: no piece is forced and a guess is needed.\n"
    "The word goes by those pieces laid: below 12 easy, below 40 medium, below 200\n"
    "hard, below 1000 very hard, from 1000 on fiendish.\n"
    "  stage  7  medium     (16.5 pieces laid on average, stuck 3 times)\n"
    "\n"
    "--detail prints every figure of the grade instead: pieces, expected\n"
    "placements, the hardest deduction (fit, region or count), guesses, and traps\n"
    "(wrong guesses that take more than one piece to refute) with the deepest one's\n"
    "cost. A stage with no tiling, or two or more, has no grade (exit status 1).\n";

const char* const kWithSat =
    "The solver searches; when a stage takes it more than a moment, a second\n"
    "search starts from the bottom row beside it, after three seconds a third\n"
    "column by column, after ten seconds a SAT solver (CaDiCaL) too, and the\n"
    "first answer counts.\n";
const char* const kSearchAlone =
    "This build has no SAT solver: check and solve use the search alone, which\n"
    "leaves some stages of few piece kinds undecided that other builds decide.\n";

// What check's help ends with: whether this build has the SAT solver.
std::string CheckHelp() { return std::string(kCheckHelp) + (SatSolverAvailable() ? kWithSat : kSearchAlone); }

const Command kCommands[] = {
    {"dump", CommandDump, "FILE.bmp", "print the thirty stages as editable text\n", kStageTextHelp},
    {"build", CommandBuild, "TEXT OUT.bmp",
     "write a stage file from that text, when it holds\n"
     "stages the game would open\n",
     kStageTextHelp},
    {"pixels", CommandPixels, "FILE.bmp",
     "print the size and the pixel values the game reads\n"
     "from columns 0..29 of rows 0..70\n",
     ""},
    {"check", CommandCheck, "FILE.bmp [--stage N] [--time S]",
     "check that every stage is in range, has exactly\n"
     "one tiling and that its hints replay\n",
     kCheckHelp},
    {"solve", CommandSolve, "FILE.bmp --record OUT.bmp [--time S]",
     "record a solution as hints for stages without any\n", kCheckHelp},
    {"grade", CommandGrade, "FILE.bmp [--stage N] [--detail]",
     "how hard each stage is for a person, a line each:\n"
     "a word and the two figures behind it\n",
     kGradeHelp},
    {"generate", CommandGenerate,
     "[--seed N] [--difficulty gentle|standard|steep | --grades FIRST..LAST]\n"
     "           [--slots LIST --from FILE.bmp] [--shipped-figures] [--threads N]\n"
     "           [--candidates N] OUT.bmp [OUT.txt]",
     "thirty new stages from the figure library, each with\n"
     "one tiling and its hints, in rising grade; the same\n"
     "seed gives the same file, whatever --threads (default:\n"
     "a thread for each core it may use), and seeds one or\n"
     "two apart share no figure. --difficulty picks the\n"
     "course: gentle (grades 2..400), standard (3..6000, the\n"
     "default: easy to fiendish) or steep (20..20000);\n"
     "--grades sets the targets of the first and last stage\n"
     "instead (not both with --difficulty); --slots (such as\n"
     "1,4-9) makes only those, keeping the others of\n"
     "FILE.bmp; --shipped-figures uses the figures of the\n"
     "shipped stages instead of the seed's; --candidates (1\n"
     "to 60, default 5) is how many stages with one tiling\n"
     "each slot chooses from: more fit the grades closer but\n"
     "take longer. OUT.txt gets the stage text with each\n"
     "stage's figure and grade\n",
     ""},
};

// Every line of text, indented by `indent` spaces.
std::string Indented(const char* text, std::size_t indent) {
    std::string out;
    // Stopping at the terminating zero means a final line break adds no empty line after it, and
    // empty text gives an empty result.
    for (const char* line = text; *line != '\0';) {
        // A last line without a line break gives null here; it then runs to the end of the text
        // and still gets a line break in the result.
        const char* end = std::strchr(line, '\n');
        const std::size_t length = end ? static_cast<std::size_t>(end - line) : std::strlen(line);
        out += std::string(indent, ' ') + std::string(line, length) + "\n";
        // The extra 1 steps over the line break. Without one the step must stop on the terminating
        // zero, or the loop would read past the end of the text.
        line += length + (end ? 1 : 0);
    }
    return out;
}

// The overview lists each command with its description lined up in one column; a
// synopsis too long for the column gets a line of its own.
void PrintUsage(std::FILE* to) {
    constexpr std::size_t kColumn = 26;
    std::string text =
        "usage: kvadrel-stages COMMAND [ARGS]\n"
        "       kvadrel-stages COMMAND --help\n"
        "       kvadrel-stages --version\n\n";
    for (const Command& c : kCommands) {
        const std::string head = std::string("  ") + c.name + " " + c.synopsis;
        // Every line is indented by the full column, the first included; when the synopsis shares
        // that first line, substr(kColumn) below cuts its indent off again.
        const std::string about = Indented(c.about, kColumn);
        // At most 24 characters fit, which leaves two spaces or more before the description. "
        // dump FILE.bmp" has 15, so 11 spaces bring it to column 26. A head with a line break
        // never shares its line, because its size would not tell where its last line ends.
        if (head.find('\n') == std::string::npos && head.size() < kColumn - 1)
            text += head + std::string(kColumn - head.size(), ' ') + about.substr(kColumn);
        else
            text += Indented(head.c_str(), 0) + about;
    }
    text += "\n";
    text += kStageTextHelp;
    text +=
        "\nThe pieces 0..18, in the order of the stock line and as P of a hint; '*' is\n"
        "a cell, '@' the anchor cell, whose grid position a hint gives as GX GY:\n";
    text += PiecePictures();
    text += "\n";
    text += CheckHelp();
    text += "\nErrors go to standard error with a non-zero exit status.\n";
    std::fputs(text.c_str(), to);
}

void PrintCommandHelp(const Command& c) {
    std::string text =
        std::string("usage: kvadrel-stages ") + c.name + " " + c.synopsis + "\n\n" + Indented(c.about, 2);
    // This compares pointers, not text: it holds because the rows of check and solve store
    // kCheckHelp itself. A row with its own copy of the words would lose the paragraph on the
    // solver.
    if (*c.more != '\0') text += "\n" + (c.more == kCheckHelp ? CheckHelp() : std::string(c.more));
    // These two commands deal in the stage text, whose stock and hint lines name pieces by number,
    // so their help shows the pictures too.
    if (c.run == CommandBuild || c.run == CommandDump) {
        text += "\nThe pieces 0..18; '*' is a cell, '@' the anchor cell:\n";
        text += PiecePictures();
    }
    std::fputs(text.c_str(), stdout);
}

// Status 0 when what was printed reached standard output whole, else 1 with the reason
// (a full disk, a closed pipe). `what` names the command, or is null for the program.
int FlushedStatus(const char* what) {
    // Cleared so that a value left by some earlier call is not printed as the reason for this
    // failure.
    errno = 0;
    // Both tests are needed: the flush finds a failure in what is still buffered, while the
    // stream's error flag remembers a write that failed earlier, even if this flush succeeds. In
    // that second case errno may still be 0, and the message then leaves the reason out.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    // Kept before the fprintf below, which may change errno itself.
    const int error = errno;
    std::fprintf(stderr, "kvadrel-stages: %s%scannot write to standard output%s%s\n", what ? what : "",
                 what ? ": " : "", error ? ": " : "", error ? std::strerror(error) : "");
    return 1;
}

// Runs the command, and fails it when its output did not reach standard output whole
// (a full disk, a closed pipe) or memory ran out, saying so.
int RunCommand(const Command& c, const Args& args) {
    int status = 0;
    try {
        // Only running out of memory is caught here; a command has to handle its other exceptions
        // itself, or they leave main and end the program.
        status = c.run(args);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "kvadrel-stages: %s: out of memory\n", c.name);
        return 1;
    }
    // With the output written whole, the command's own status passes through, so a 2 for bad usage
    // stays 2. If the output failed, the status is 1 even when the command returned 0.
    return FlushedStatus(c.name) == 0 ? status : 1;
}

}  // namespace

// Help that was asked for goes to standard output with status 0 if it could be written; a missing
// or unknown command prints the same overview to standard error with status 2.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("kvadrel-stages: no command given\n\n", stderr);
        PrintUsage(stderr);
        return 2;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        PrintUsage(stdout);
        return FlushedStatus(nullptr);
    }
    if (name == "--version") {
        // The version macro must be a string literal, since it is joined to its neighbours at
        // compile time.
        std::fputs("kvadrel-stages " KVADREL_VERSION_TEXT "\n", stdout);
        return FlushedStatus(nullptr);
    }
    // argc is at least 2 here, so the range is valid, and empty when nothing follows the command's
    // name.
    Args args(argv + 2, argv + argc);
    for (const Command& c : kCommands) {
        if (name != c.name) continue;
        // A help flag anywhere after the name wins before the command sees its arguments: "grade
        // --stage --help" prints the help and opens no file.
        for (const std::string& a : args)
            if (a == "--help" || a == "-h") {
                PrintCommandHelp(c);
                return FlushedStatus(c.name);
            }
        return RunCommand(c, args);
    }
    std::fprintf(stderr, "kvadrel-stages: unknown command '%s'\n\n", name.c_str());
    PrintUsage(stderr);
    return 2;
}
