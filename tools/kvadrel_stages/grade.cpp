// kvadrel-stages grade FILE.bmp [--stage N] [--detail]: how hard each stage is for a
// person, one plain line per stage, or every figure of the grade with --detail
// (docs/grade.md explains them).
#include "author/grade.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "author/stage_values.h"
#include "draw/bmp_file.h"
#include "tools/kvadrel_stages/commands.h"

namespace {

const char* const kGradeUsage = "usage: kvadrel-stages grade FILE.bmp [--stage N] [--detail]\n";

}  // namespace

// Exit status: 2 for bad arguments, 1 when the file does not load or a stage has no grade, else 0.
// --detail is taken out first, so ParseFileAndStage sees only the file and --stage.
int CommandGrade(const Args& given) {
    Args args = given;
    const auto detailAt = std::find(args.begin(), args.end(), "--detail");
    const bool detail = detailAt != args.end();
    if (detail) args.erase(detailAt);
    std::string path;
    std::int32_t only = 0;
    if (!ParseFileAndStage(args, kGradeUsage, path, only)) return 2;
    Surface image;
    StageValues values{};
    if (!LoadStageValues(path, image, values)) return 1;

    int ungraded = 0;
    for (std::int32_t s = 0; s < kStageCount; ++s) {
        // only counts from 1 and 0 means every stage, while s counts from 0: --stage 7 lets
        // through s = 6 alone.
        if (only != 0 && s + 1 != only) continue;
        const StageTables stage = DecodeStageColumn(values[s]);
        const std::int32_t pieces = StockTotal(stage);
        // An empty slot does not count as ungraded, so it leaves the exit status at 0.
        if (pieces == 0) {
            std::printf(detail ? "stage %d: empty\n" : "stage %2d  empty\n", s + 1);
            continue;
        }
        // The range test comes before GradeColumn, so a column with a fault is reported but never
        // graded.
        if (!StageColumnFault(values[s]).empty()) {
            if (detail)
                std::printf("stage %d: %d pieces, out of range: no grade\n", s + 1, pieces);
            else
                std::printf("stage %2d  %s\n", s + 1, PlainGradeLine("no grade", "data out of range").c_str());
            ++ungraded;
            continue;
        }
        const StageGrade grade = GradeColumn(stage);
        // Only a decided search with exactly one tiling counts as a grade; other stages still get
        // their line but turn the exit status to 1.
        if (!grade.decided || grade.tilings != 1) ++ungraded;
        if (detail)
            std::printf("stage %d: %d pieces, %s\n", s + 1, pieces, FormatStageGrade(grade).c_str());
        else
            std::printf("stage %2d  %s\n", s + 1, FormatPlainGrade(grade).c_str());
        std::fflush(stdout);
    }
    if (ungraded > 0) {
        std::fprintf(stderr, "kvadrel-stages: %s: %d stage%s without a grade\n", path.c_str(), ungraded,
                     ungraded == 1 ? "" : "s");
        return 1;
    }
    return 0;
}
