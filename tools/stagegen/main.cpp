// kvadrel-stagegen: makes the thirty stages the game ships, the same ones every run:
// kvadrel-stages generate with the shipped seed, grades, figures and candidates, all slots.
//
//   kvadrel-stagegen OUT.bmp OUT.txt
#include <string>
#include <vector>

#include "tools/kvadrel_stages/commands.h"

namespace {

constexpr const char* kShippedSeed = "1";
constexpr const char* kShippedGrades = "3..6000";
// The shipped stages were each chosen from eight; a new set's default is fewer, faster.
constexpr const char* kShippedCandidates = "8";

}  // namespace

int main(int argc, char** argv) {
    Args args = {"--seed",       kShippedSeed,      "--grades", kShippedGrades, "--shipped-figures",
                 "--candidates", kShippedCandidates};
    args.insert(args.end(), argv + 1, argv + argc);
    return CommandGenerate(args);
}
