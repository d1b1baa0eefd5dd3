// The stage generator built for the web page's worker: a whole new set from a seed,
// written as the stage file `kvadrel-stages generate --seed N OUT.bmp` writes.
#include <emscripten.h>
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <string>

#include "author/generate.h"
#include "author/new_set.h"
#include "draw/bmp_file.h"

// The worker's script (web/generator_worker.js) passes the progress on to the page.
// clang-format off
EM_JS(void, WorkerProgress, (std::int32_t done, std::int32_t total), { Module.onProgress(done, total); });
// clang-format on

// Makes the set and saves it at `path` in the module's file system. Returns "" when
// done, else why not.
extern "C" EMSCRIPTEN_KEEPALIVE const char* GenerateSetFile(std::uint32_t seed, const char* path) {
    static std::string error;
    error.clear();
    // The file system starts with a umask that masks every bit: the file written would
    // have no permissions, and the worker could not read it back.
    ::umask(022);
    GenerateOptions options = WholeSetOptions();
    options.seed = seed;
    StageValues values{};
    std::array<GeneratedStage, kStageCount> report{};
    try {
        if (GenerateStages(options, values, report, error,
                           [](std::int32_t done, std::int32_t total) { WorkerProgress(done, total); }))
            SaveGeneratedStageFile(Surface{}, values, path);
    } catch (const BitmapError& e) {
        error = e.what();
    }
    return error.c_str();
}
