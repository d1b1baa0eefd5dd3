// kvadrel-stages build TEXT OUT.bmp: a stage file from stage text.
#include <cstdio>
#include <string>

#include "author/stage_text.h"
#include "draw/bmp_file.h"
#include "stages/stage_image.h"
#include "tools/kvadrel_stages/commands.h"

// Turns stage text into a stage file in one pass: read, parse, draw as a picture, test that
// picture, save. Each step runs only if the one before it succeeded, so the output path is not
// touched until the text has passed every test. Status 2 stands for bad arguments, 1 for a failure
// in any later step.
int CommandBuild(const Args& args) {
    if (args.size() != 2) {
        PrintUsageError("usage: kvadrel-stages build TEXT OUT.bmp\n");
        return 2;
    }
    // Tested before any reading or writing, since saving over the text would destroy the author's
    // source.
    if (SameFile(args[0], args[1])) {
        std::fprintf(stderr, "kvadrel-stages: \"%s\" is the text itself: the stage file needs a name of its own\n",
                     args[1].c_str());
        return 2;
    }
    std::string text;
    if (!ReadStageText(args[0], text)) return 1;
    StageValues values{};
    std::string error;
    if (!ParseStageText(text, values, error)) {
        std::fprintf(stderr, "kvadrel-stages: %s: %s\n", args[0].c_str(), error.c_str());
        return 1;
    }
    // Only files the game opens: it refuses pictures whose pixels cannot be stages.
    const Surface picture = StageValuesPicture(values);
    if (const std::string fault = StageImageFault(picture); !fault.empty()) {
        std::fprintf(stderr, "kvadrel-stages: %s: the game would refuse this stage file: %s\n", args[0].c_str(),
                     fault.c_str());
        return 1;
    }
    try {
        SaveBitmapFile(picture, args[1]);
    } catch (const BitmapError& e) {
        std::fprintf(stderr, "kvadrel-stages: %s\n", e.what());
        return 1;
    }
    return 0;
}
