// kvadrel-stagegen: makes the thirty stages the game ships, the same ones every run:
// kvadrel-stages generate with the shipped seed, grades and figures, all slots.
//
//   kvadrel-stagegen OUT.bmp OUT.txt
#include <string>
#include <vector>

#include "tools/kvadrel_stages/commands.h"

namespace {

constexpr const char* kShippedSeed = "1";
constexpr const char* kShippedGrades = "3..6000";

}  // namespace

int main(int argc, char** argv) {
    Args args = {"--seed", kShippedSeed, "--grades", kShippedGrades, "--shipped-figures"};
    args.insert(args.end(), argv + 1, argv + argc);
    return CommandGenerate(args);
}
