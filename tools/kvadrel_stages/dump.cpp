// kvadrel-stages dump FILE.bmp: the thirty stages as stage text on standard output.
#include <cstdio>
#include <string>

#include "author/stage_text.h"
#include "draw/bmp_file.h"
#include "tools/kvadrel_stages/commands.h"

// Loads a stage file and prints its columns as stage text, with error messages kept to standard
// error so that redirected output holds only the text.
int CommandDump(const Args& args) {
    if (args.size() != 1) {
        PrintUsageError("usage: kvadrel-stages dump FILE.bmp\n");
        return 2;
    }
    Surface image;
    StageValues values{};
    if (!LoadStageValues(args[0], image, values)) return 1;
    const std::string text = FormatStageText(values);
    // Output is buffered, so a full disk may show only at the flush.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        std::fputs("kvadrel-stages: cannot write the text to standard output\n", stderr);
        return 1;
    }
    return 0;
}
