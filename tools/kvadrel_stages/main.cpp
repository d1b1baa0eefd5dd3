// kvadrel-stages: a command-line tool for people who make stages.
#include <cstdio>
#include <cstring>
#include <string>

#include "author/solver_portfolio.h"
#include "tools/kvadrel_stages/commands.h"

namespace {

const char* const kUsage =
    "usage: kvadrel-stages COMMAND [ARGS]\n"
    "\n"
    "  dump FILE.bmp           print the thirty stages as editable text\n"
    "  build TEXT OUT.bmp      write a stage file from that text, when it holds\n"
    "                          stages the game would open\n"
    "  pixels FILE.bmp         print the size and the pixel values the game reads\n"
    "                          from columns 0..29 of rows 0..70\n"
    "  check FILE.bmp [--stage N] [--time S]\n"
    "                          check that every stage is in range, has exactly\n"
    "                          one tiling and that its hints replay\n"
    "  solve FILE.bmp --record OUT.bmp [--time S]\n"
    "                          record a solution as hints for stages without any\n"
    "  grade FILE.bmp [--stage N]\n"
    "                          how hard each stage is for a person: the expected\n"
    "                          placements (wrong ones included), the hardest\n"
    "                          deduction, the guesses and the traps\n"
    "  generate [--seed N] [--grades FIRST..LAST] [--slots LIST --from FILE.bmp]\n"
    "           OUT.bmp [OUT.txt]\n"
    "                          thirty new stages from the figure library, each with\n"
    "                          one tiling and its hints, in rising grade; the same\n"
    "                          seed gives the same file. --grades sets the targets\n"
    "                          of the first and last stage (default 3..6000);\n"
    "                          --slots (such as 1,4-9) makes only those, keeping\n"
    "                          the others of FILE.bmp. OUT.txt gets the stage text\n"
    "                          with each stage's figure and grade\n"
    "\n"
    "Stage text, as dump writes it and build reads it:\n"
    "  # comment             from '#' to the end of a line (not inside a field)\n"
    "  stage N               opens stage N (1..30); stages not named are empty\n"
    "  ..##........          the 13 lines after \"stage N\": the field, top row\n"
    "                        first, 12 characters each, '#' wall, '.' free\n"
    "  stock C0 ... C18      how many of pieces 0..18 the stage gives (0..40)\n"
    "  hint P GX GY          a hint step in the order of play: piece 0..18 and its\n"
    "                        anchor's grid position, gx 2..13, gy 2..14 (at most 39)\n"
    "  raw V0 ... V70        instead of field, stock and hints: the column's 71\n"
    "                        pixel values, for data the lines above cannot hold\n"
    "\n"
    "The pieces 0..18, in the order of the stock line and as P of a hint; '@'\n"
    "marks the anchor cell, whose grid position a hint gives as GX GY:\n"
    "%s"
    "\n"
    "check reports per stage: pieces, free cells, range, whether the cells match\n"
    "the stock, whether the hints replay, tilings (1, 2+ or 0) and solver nodes.\n"
    "A stage must have exactly one tiling: check fails (exit status 1) on data out\n"
    "of range, hints that do not replay, no tiling, two or more tilings, or a\n"
    "stage left undecided after S seconds (--time S, default 60; solve has the\n"
    "same budget per stage). An empty slot and a stage without hints are not\n"
    "faults.\n"
    "%s"
    "\n"
    "Errors go to standard error with a non-zero exit status.\n";

const char* const kWithSat =
    "The solver searches; when a stage takes it more than a moment, a SAT solver\n"
    "(CaDiCaL) works on the same stage beside it, and the first answer counts.\n";
const char* const kSearchAlone =
    "This build has no SAT solver: check and solve use the search alone, which\n"
    "leaves some stages of few piece kinds undecided that other builds decide.\n";

void PrintUsage(std::FILE* to) {
    std::fprintf(to, kUsage, PiecePictures().c_str(), SatSolverAvailable() ? kWithSat : kSearchAlone);
}

struct Command {
    const char* name;
    int (*run)(const Args&);
};

const Command kCommands[] = {
    {"dump", CommandDump},   {"build", CommandBuild}, {"pixels", CommandPixels},     {"check", CommandCheck},
    {"solve", CommandSolve}, {"grade", CommandGrade}, {"generate", CommandGenerate},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        PrintUsage(stderr);
        return 2;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        PrintUsage(stdout);
        return 0;
    }
    Args args(argv + 2, argv + argc);
    for (const Command& c : kCommands)
        if (name == c.name) return c.run(args);
    std::fprintf(stderr, "kvadrel-stages: unknown command '%s'\n\n", name.c_str());
    PrintUsage(stderr);
    return 2;
}
