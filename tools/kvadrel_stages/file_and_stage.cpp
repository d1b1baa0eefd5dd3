// What the commands share: reading a stage file, FILE [--stage N], and the usage error.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "author/stage_text.h"
#include "core/game_state.h"
#include "draw/bmp_file.h"
#include "files/files.h"
#include "tools/kvadrel_stages/commands.h"

// Takes a command from raw arguments to loaded data: the arguments give a path and a stage number,
// and the path then yields stage columns or stage text. The parser and the two readers print their
// own reason before returning false, so a caller only chooses the exit status. SameFile prints
// nothing and just answers.
void PrintUsageError(const char* usage) {
    std::fputs("kvadrel-stages: ", stderr);
    std::fputs(usage, stderr);
}

bool ParseFileAndStage(const Args& args, const char* usage, std::string& path, std::int32_t& only) {
    // An empty path also marks that no file has been seen, so a second file name ends in the usage
    // error.
    path.clear();
    only = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A trailing --stage without a value fails this test and, starting with two dashes,
        // reaches the usage error too.
        if (args[i] == "--stage" && i + 1 < args.size()) {
            char* end = nullptr;
            const long n = std::strtol(args[++i].c_str(), &end, 10);
            // "12x" stops at the x and is refused; an empty value parses as 0 and fails the range.
            if (*end != '\0' || n < 1 || n > kStageCount) {
                std::fprintf(stderr, "kvadrel-stages: --stage needs a number from 1 to 30, not \"%s\"\n",
                             args[i].c_str());
                return false;
            }
            only = static_cast<std::int32_t>(n);
        } else if (path.empty() && args[i].rfind("--", 0) != 0) {
            path = args[i];
        } else {
            PrintUsageError(usage);
            return false;
        }
    }
    if (path.empty()) {
        PrintUsageError(usage);
        return false;
    }
    return true;
}

bool LoadStageValues(const std::string& path, Surface& image, StageValues& values) {
    try {
        LoadBitmapFile(image, path);
    } catch (const BitmapError& e) {
        std::fprintf(stderr, "kvadrel-stages: %s\n", e.what());
        return false;
    }
    std::string error;
    if (!ReadStageValues(image, values, error)) {
        std::fprintf(stderr, "kvadrel-stages: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

bool SameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Compares the files themselves, so two links to one file match whatever their names.
    if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec);
    // Not written yet: the same name once "." and ".." and links are resolved.
    const fs::path pa = fs::weakly_canonical(fs::absolute(a, ec), ec);
    const fs::path pb = fs::weakly_canonical(fs::absolute(b, ec), ec);
    return pa == pb;
}

bool ReadStageText(const std::string& path, std::string& text) {
    try {
        // The size limit goes in with the read, so an oversized file is reported apart from other
        // failures.
        const std::vector<unsigned char> bytes = ReadWholeFile(path, kMaxStageTextBytes);
        text.assign(bytes.begin(), bytes.end());
        return true;
    } catch (const FileTooLarge&) {
        std::fprintf(stderr, "kvadrel-stages: \"%s\" is over %zu KiB: stage text for thirty stages is far smaller\n",
                     path.c_str(), kMaxStageTextBytes / 1024);
    } catch (const FileError& e) {
        std::fprintf(stderr, "kvadrel-stages: %s\n", e.what());
    }
    return false;
}
