// kvadrel-stagegen: makes the thirty default stages, the same ones every run.
//
//   kvadrel-stagegen [--search] OUT.bmp [OUT.txt]
//
// writes the stage file and, if asked, its stage text. --search looks for every stage
// from the first seeded attempt instead of the recorded ones (needed after a figure
// changes) and prints the table of attempts to record in recorded_attempts.h.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "draw/bmp_file.h"
#include "author/stage_text.h"
#include "tools/stagegen/recorded_attempts.h"
#include "tools/stagegen/generate_stages.h"

int main(int argc, char** argv) {
    bool search = false;
    std::string bmpPath, textPath;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--search") == 0)
            search = true;
        else if (bmpPath.empty())
            bmpPath = argv[i];
        else if (textPath.empty())
            textPath = argv[i];
        else
            bmpPath.clear(), i = argc;
    }
    if (bmpPath.empty()) {
        std::fputs("usage: kvadrel-stagegen [--search] OUT.bmp [OUT.txt]\n", stderr);
        return 2;
    }

    std::array<std::int32_t, kFigureCount> first = kRecordedAttempts;
    if (search) first.fill(-1);
    StageValues values{};
    std::array<GeneratedStage, kFigureCount> report{};
    if (!GenerateStages(first, values, report)) return 1;

    for (int s = 0; s < kFigureCount; ++s)
        std::printf("stage %2d  %-18s %2d pieces  %8lld nodes  attempt %d\n", s + 1, kFigures[s].name,
                    report[s].pieces, static_cast<long long>(report[s].nodes), report[s].attempt);
    if (search) {
        std::printf("\nrecorded_attempts.h:\n   ");
        for (int s = 0; s < kFigureCount; ++s) std::printf(" %d,", report[s].attempt);
        std::printf("\n");
    }

    try {
        SaveBitmapFile(StageValuesPicture(values), bmpPath);
    } catch (const BitmapError& e) {
        std::fprintf(stderr, "kvadrel-stagegen: %s\n", e.what());
        return 1;
    }
    if (!textPath.empty()) {
        std::ofstream out(textPath, std::ios::binary | std::ios::trunc);
        out << FormatStageText(values);
        if (!out.flush()) {
            std::fprintf(stderr, "kvadrel-stagegen: cannot write \"%s\"\n", textPath.c_str());
            return 1;
        }
    }
    return 0;
}
