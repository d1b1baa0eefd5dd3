// kvadrel-stages generate: a stage file of new stages from the figure library.
//
//   generate [--seed N] [--difficulty gentle|standard|steep | --grades FIRST..LAST]
//            [--slots LIST --from FILE.bmp] [--shipped-figures] [--threads N] [--candidates N]
//            OUT.bmp [OUT.txt]
#include "author/generate.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "author/generate_progress.h"
#include "author/new_set.h"
#include "author/stage_text.h"
#include "draw/bmp_file.h"
#include "files/files.h"
#include "tools/kvadrel_stages/commands.h"
#include "tools/kvadrel_stages/usable_cores.h"

namespace {

const char* const kGenerateUsage =
    "usage: kvadrel-stages generate [--seed N] [--difficulty gentle|standard|steep | --grades FIRST..LAST]\n"
    "                               [--slots LIST --from FILE.bmp] [--shipped-figures] [--threads N]\n"
    "                               [--candidates N] OUT.bmp [OUT.txt]\n";

bool ParseWhole(const std::string& text, long long low, long long high, long long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtoll(text.c_str(), &end, 10);
    return *end == '\0' && out >= low && out <= high;
}

// "1,4-9,30": slots 1..30.
bool ParseSlots(const std::string& text, std::array<bool, kStageCount>& fill) {
    fill = {};
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t comma = std::min(text.find(',', at), text.size());
        const std::string item = text.substr(at, comma - at);
        const std::size_t dash = item.find('-');
        long long first = 0, last = 0;
        if (dash == std::string::npos) {
            if (!ParseWhole(item, 1, kStageCount, first)) return false;
            last = first;
        } else if (!ParseWhole(item.substr(0, dash), 1, kStageCount, first) ||
                   !ParseWhole(item.substr(dash + 1), first, kStageCount, last)) {
            return false;
        }
        for (long long s = first; s <= last; ++s) fill[s - 1] = true;
        at = comma + 1;
    }
    return true;
}

bool ParseGrades(const std::string& text, double& first, double& last) {
    const std::size_t dots = text.find("..");
    if (dots == std::string::npos) return false;
    long long a = 0, b = 0;
    if (!ParseWhole(text.substr(0, dots), 1, 100000000, a) || !ParseWhole(text.substr(dots + 2), a, 100000000, b))
        return false;
    first = static_cast<double>(a);
    last = static_cast<double>(b);
    return true;
}

// A bar on standard error with the time left, from the first second on: short runs
// stay quiet. The generator's progress follows the time gone, so the pace so far gives
// the time left, counted down steadily while the pace agrees.
class ProgressBar {
public:
    void Show(std::int32_t done, std::int32_t total) {
        using namespace std::chrono;
        const auto now = steady_clock::now();
        if (!shown_ && now - start_ < seconds(1)) return;
        constexpr int kWidth = 40;
        const int filled = total > 0 ? static_cast<int>(static_cast<long long>(done) * kWidth / total) : kWidth;
        const int percent = total > 0 ? static_cast<int>(static_cast<long long>(done) * 100 / total) : 100;
        // A new percentage at once, a new time left at most twice a second.
        if (shown_ && percent == lastPercent_ && now - lastShown_ < milliseconds(500)) return;
        // The time left counts down steadily while the pace agrees with it.
        const double estimate = SecondsLeft(duration<double>(now - start_).count(), done, total);
        secondsLeft_ = SteadySecondsLeft(secondsLeft_, duration<double>(now - leftAt_).count(), estimate);
        leftAt_ = now;
        const std::string left = TimeLeftWords(secondsLeft_);
        std::string line = "generating [" + std::string(filled, '#') + std::string(kWidth - filled, '.') + "] ";
        line += (percent < 100 ? percent < 10 ? "  " : " " : "") + std::to_string(percent) + "%";
        if (!left.empty()) line += "  " + left;
        // Blanks over the end of a longer line before.
        const std::size_t length = line.size();
        if (line.size() < lastLength_) line += std::string(lastLength_ - line.size(), ' ');
        std::fprintf(stderr, "\r%s", line.c_str());
        std::fflush(stderr);
        shown_ = true;
        lastPercent_ = percent;
        lastLength_ = length;
        lastShown_ = now;
    }
    void End() {
        if (shown_) std::fputc('\n', stderr);
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now(), lastShown_, leftAt_;
    double secondsLeft_ = -1;  // as last shown; negative: none yet
    bool shown_ = false;
    int lastPercent_ = -1;
    std::size_t lastLength_ = 0;
};

}  // namespace

int CommandGenerate(const Args& args) {
    GenerateOptions options = WholeSetOptions();
    // A thread for each core the process may run on: more only fight over those cores,
    // and the stages do not depend on how many threads make them.
    options.threads = std::clamp<std::int32_t>(UsableCores(), 1, 64);
    bool slotsGiven = false, gradesGiven = false, difficultyGiven = false;
    std::string from, bmpPath, textPath;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        long long n = 0;
        if (a == "--seed" && hasValue) {
            if (!ParseWhole(args[++i], 0, 0xFFFFFFFFll, n)) {
                std::fprintf(stderr, "kvadrel-stages: --seed needs a number from 0 to 4294967295, not \"%s\"\n",
                             args[i].c_str());
                return 2;
            }
            options.seed = static_cast<std::uint32_t>(n);
        } else if (a == "--difficulty" && hasValue) {
            const std::optional<SetDifficulty> difficulty = DifficultyNamed(args[++i]);
            if (!difficulty) {
                std::fprintf(stderr, "kvadrel-stages: --difficulty needs gentle, standard or steep, not \"%s\"\n",
                             args[i].c_str());
                return 2;
            }
            options.firstGrade = CourseOf(*difficulty).firstGrade;
            options.lastGrade = CourseOf(*difficulty).lastGrade;
            difficultyGiven = true;
        } else if (a == "--grades" && hasValue) {
            gradesGiven = true;
            if (!ParseGrades(args[++i], options.firstGrade, options.lastGrade)) {
                std::fprintf(stderr,
                             "kvadrel-stages: --grades needs FIRST..LAST, whole numbers with 1 <= FIRST <= LAST, "
                             "not \"%s\"\n",
                             args[i].c_str());
                return 2;
            }
        } else if (a == "--slots" && hasValue) {
            if (!ParseSlots(args[++i], options.fill)) {
                std::fprintf(stderr, "kvadrel-stages: --slots needs slots 1..30 such as 1,4-9, not \"%s\"\n",
                             args[i].c_str());
                return 2;
            }
            slotsGiven = true;
        } else if (a == "--threads" && hasValue) {
            if (!ParseWhole(args[++i], 1, 64, n)) {
                std::fprintf(stderr, "kvadrel-stages: --threads needs a number from 1 to 64, not \"%s\"\n",
                             args[i].c_str());
                return 2;
            }
            options.threads = static_cast<std::int32_t>(n);
        } else if (a == "--candidates" && hasValue) {
            if (!ParseWhole(args[++i], 1, 60, n)) {
                std::fprintf(stderr, "kvadrel-stages: --candidates needs a number from 1 to 60, not \"%s\"\n",
                             args[i].c_str());
                return 2;
            }
            options.candidates = static_cast<std::int32_t>(n);
        } else if (a == "--shipped-figures") {
            options.figures = ShippedFigures();
        } else if (a == "--from" && hasValue) {
            from = args[++i];
        } else if (a.rfind("--", 0) != 0 && bmpPath.empty()) {
            bmpPath = a;
        } else if (a.rfind("--", 0) != 0 && textPath.empty()) {
            textPath = a;
        } else {
            PrintUsageError(kGenerateUsage);
            return 2;
        }
    }
    // Both name the grades of the first and last stage: which one to believe is no
    // guess to make for the author.
    if (gradesGiven && difficultyGiven) {
        std::fputs("kvadrel-stages: --difficulty and --grades both set the grades: give one of them\n", stderr);
        return 2;
    }
    if (bmpPath.empty() || slotsGiven != !from.empty()) {
        if (!bmpPath.empty())
            std::fputs("kvadrel-stages: --slots and --from go together: the stages not made come from FILE.bmp\n",
                       stderr);
        PrintUsageError(kGenerateUsage);
        return 2;
    }

    // Each output its own file, and neither the stage file the kept stages come from.
    const std::string* paths[] = {&from, &bmpPath, &textPath};
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j)
            if (!paths[i]->empty() && !paths[j]->empty() && SameFile(*paths[i], *paths[j])) {
                std::fprintf(stderr, "kvadrel-stages: \"%s\" and \"%s\" are one file: %s\n", paths[i]->c_str(),
                             paths[j]->c_str(),
                             i == 0 ? "the output would overwrite the stages it keeps" : "each output needs its own");
                return 2;
            }

    StageValues values{};
    Surface image;
    if (!from.empty()) {
        if (!LoadStageValues(from, image, values)) return 1;
        // Only a file the game opens: its kept stages go into the new file as they are.
        if (const std::string fault = StageImageFault(image); !fault.empty()) {
            std::fprintf(stderr, "kvadrel-stages: \"%s\" is not a stage file: %s\n", from.c_str(), fault.c_str());
            return 1;
        }
    }

    std::array<GeneratedStage, kStageCount> report{};
    std::string error;
    ProgressBar bar;
    const bool ok = GenerateStages(options, values, report, error,
                                   [&bar](std::int32_t done, std::int32_t total) { bar.Show(done, total); });
    bar.End();
    if (!ok) {
        std::fprintf(stderr, "kvadrel-stages: %s\n", error.c_str());
        return 1;
    }

    std::array<std::string, kStageCount> notes;
    for (std::int32_t s = 0; s < kStageCount; ++s) {
        if (report[s].made) notes[s] = GeneratedStageNote(report[s]);
        const std::int32_t pieces = StockTotal(DecodeStageColumn(values[s]));
        if (!report[s].made && pieces == 0) continue;
        std::printf("stage %2d  %-18s %2d pieces  %s\n", s + 1, report[s].made ? report[s].figure : "(kept)", pieces,
                    FormatStageGrade(report[s].grade).c_str());
    }
    std::fflush(stdout);

    try {
        // The --from picture keeps its size and every pixel outside the stage columns.
        SaveGeneratedStageFile(std::move(image), values, bmpPath);
    } catch (const BitmapError& e) {
        std::fprintf(stderr, "kvadrel-stages: %s\n", e.what());
        return 1;
    }
    if (!textPath.empty()) {
        // Written as the game saves: a failure leaves any old text whole.
        const std::string text = FormatStageText(values, notes);
        try {
            ReplaceFile(textPath, reinterpret_cast<const unsigned char*>(text.data()), text.size());
        } catch (const FileError& e) {
            std::fprintf(stderr, "kvadrel-stages: %s\n", e.what());
            return 1;
        }
    }
    return 0;
}
