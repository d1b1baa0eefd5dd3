// kvadrel-stages: a command-line tool for people who make stages.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/kvadrel_stages/commands.h"

namespace {

const char* const kUsage =
    "usage: kvadrel-stages COMMAND [ARGS]\n"
    "\n"
    "  dump FILE.bmp           print the thirty stages as editable text\n"
    "  build TEXT OUT.bmp      write a stage file from that text\n"
    "  pixels FILE.bmp         print the size and the pixel values the game reads\n"
    "                          from columns 0..29 of rows 0..70\n"
    "  check FILE.bmp [--stage N]\n"
    "                          check that every stage is in range, solvable and\n"
    "                          that its hints replay\n"
    "  solve FILE.bmp --record OUT.bmp\n"
    "                          record a solution as hints for stages without any\n"
    "\n"
    "Errors go to standard error with a non-zero exit status.\n";

struct Command {
    const char* name;
    int (*run)(const Args&);
};

const Command kCommands[] = {
    {"dump", CommandDump},   {"build", CommandBuild}, {"pixels", CommandPixels},
    {"check", CommandCheck}, {"solve", CommandSolve},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    Args args(argv + 2, argv + argc);
    for (const Command& c : kCommands)
        if (name == c.name) return c.run(args);
    std::fprintf(stderr, "kvadrel-stages: unknown command '%s'\n\n%s", name.c_str(), kUsage);
    return 2;
}
