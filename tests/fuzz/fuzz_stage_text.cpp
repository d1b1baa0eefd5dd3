// The stage text reader of kvadrel-stages build. Text it accepts is written back by
// the text writer and read again to the same numbers; and any thirty columns of
// values (made from the same bytes) are written and read back unchanged.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "author/stage_text.h"

namespace {

[[noreturn]] void Broken(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fuzz_stage_text: %s\n%s\n", what, detail.c_str());
    std::abort();
}

void RoundTrip(const StageValues& values, const char* what) {
    const std::string text = FormatStageText(values);
    StageValues back{};
    std::string error;
    if (!ParseStageText(text, back, error)) Broken(what, "the written text is refused: " + error);
    if (back != values) Broken(what, "the text reads back to other values");
    if (FormatStageText(back) != text) Broken(what, "writing the text again gives another text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    StageValues values{};
    std::string error;
    if (ParseStageText(text, values, error)) {
        for (const StageColumnValues& column : values)
            for (std::int32_t v : column)
                if (v < 0 || v > kMaxPixelValue) Broken("accepted text", "a value no pixel can hold");
        RoundTrip(values, "accepted text");
    } else if (error.rfind("line ", 0) != 0) {
        Broken("refused text", "the message does not name the line: " + error);
    }

    // The same bytes as pixel writes: stage, row, three bytes of value.
    StageValues made{};
    for (std::size_t i = 0; i + 5 <= size; i += 5)
        made[data[i] % kStageImageWidth][data[i + 1] % kStageImageHeight] =
            data[i + 2] | data[i + 3] << 8 | data[i + 4] << 16;
    RoundTrip(made, "any values");
    return 0;
}
