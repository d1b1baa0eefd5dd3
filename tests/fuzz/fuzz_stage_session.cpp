// A stage file of any small picture, loaded by LoadStageFile at start, played by a
// stream of pointer events and dialog answers in every mode, then written into a
// slot by the editor (WriteStageColumn), saved and loaded again. Every event is
// followed by the session driver's checks of the field model, the stage tables and
// the surfaces; the first failed check aborts with its reason.
//
// Input: byte 0 chooses the picture. Odd: bytes 1-2 give a length L (little end
// first) and the next L bytes are the stage file as it is. Even: the picture is a
// fixed stage set of 28..35 x 69..76 pixels (bytes 1 and 2) with byte 3 pixel
// writes of 5 bytes each (x, y, value in three bytes). The rest are events of 3
// bytes (DecodeEvent). Byte 0 also picks the slot and piece of the final write.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "draw/bmp_file.h"
#include "tests/fuzz/rle_size.h"
#include "tests/fuzz/session_driver.h"
#include "tests/support/game_fixture.h"

namespace {

constexpr std::size_t kMaxEvents = 600;
constexpr std::int32_t kMaxPicturePixels = 64 * 128;  // keeps every save and compare small

std::unique_ptr<SessionDriver> driver;
std::string scratchDir;
Surface baseStages;

[[noreturn]] void Broken(const std::string& what) {
    std::fprintf(stderr, "fuzz_stage_session: %s\n", what.c_str());
    std::abort();
}

Surface BaseStages() {
    static const char* const rows[] = {"............", "#..........#", "##........##", "......######",
                                       "#.#.#..#.#.#", "............", "..##..##..##"};
    std::vector<StageData> stages;
    for (int s = 0; s < 30; ++s) {
        StageData d;
        for (int r = 0; r < 13; ++r) d.walls[r] = rows[(s + r) % 7 == 3 ? 3 : (s * r) % 7 == 1 ? 1 : 0];
        d.stock[s % 19] = 1;
        d.stock[18] += 1;
        d.hints = {{18, 6, 9}, {s % 19, 9, 4}};
        stages.push_back(d);
    }
    return MakeStageImage(stages);
}

SessionEvent DecodeEvent(std::uint8_t op, std::uint8_t a, std::uint8_t b) {
    using K = SessionEvent::Kind;
    const std::int32_t high = op >> 4;
    const std::int32_t x = (a | (high & 3) << 8) % 639, y = (b | (high >> 2 & 1) << 8) % 390;
    const auto button = static_cast<MouseButton>(high % 3);
    switch (op % 16) {
    case 0:
    case 1: return {K::Move, MouseButton::Left, x, y};
    case 2: return {K::Press, MouseButton::Left, x, y};
    case 3: return {K::Press, MouseButton::Right, x, y};
    case 4: return {K::Press, MouseButton::Middle, x, y};
    case 5: return {K::DoubleClick, MouseButton::Left, x, y};
    case 6: return {K::PressCell, button, a % 16, b % 17};
    case 7: return {K::MoveCell, MouseButton::Left, a % 16, b % 17};
    case 8:
    case 9: return {K::PickPiece, MouseButton::Left, a % 19, b | high << 8};
    case 10:
    case 11: return {K::MenuButton, MouseButton::Left, a % kMenuButtonCount, b | high << 8};
    case 12: return {K::TitleItem, MouseButton::Left, a % 5 + 1, b};
    case 13: return {K::OpenAnswer, MouseButton::Left, a, 0};
    case 14: return {K::SaveAnswer, MouseButton::Left, a, 0};
    default: return {K::PressCell, MouseButton::Left, a % 16, b % 17};
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* tmp = std::getenv("TMPDIR");
    std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : (tmp ? tmp : "/tmp");
    scratchDir = base + "/kvadrel-fuzz-session-" + std::to_string(::getpid());
    driver = std::make_unique<SessionDriver>(scratchDir);
    baseStages = BaseStages();
    std::atexit([] {
        if (std::getenv("KVADREL_FUZZ_COUNTS")) {  // what the inputs reached, when tuning seeds
            const SessionCounts& c = driver->Counts();
            std::fprintf(stderr,
                         "sessions %lld events %lld play %lld select %lld build %lld slot %lld record %lld title %lld "
                         "cleared %lld written %lld loaded %lld refused %lld saved %lld save-refused %lld boxes %lld\n",
                         (long long)c.sessions, (long long)c.events, (long long)c.eventsInMode[0],
                         (long long)c.eventsInMode[1], (long long)c.eventsInMode[2], (long long)c.eventsInMode[3],
                         (long long)c.eventsInMode[4], (long long)c.eventsOnTitle, (long long)c.stagesCleared,
                         (long long)c.slotsWritten, (long long)c.opensLoaded, (long long)c.opensRefused,
                         (long long)c.savesWritten, (long long)c.savesRefused, (long long)c.messageBoxes);
        }
        driver.reset();
        std::error_code ec;
        std::filesystem::remove_all(scratchDir, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    std::size_t at;
    bool started;
    if (data[0] & 1) {
        const std::size_t length = std::min<std::size_t>(data[1] | data[2] << 8, size - 3);
        const std::vector<unsigned char> bytes(data + 3, data + 3 + length);
        if (RlePixelsClaimed(bytes.data(), bytes.size()) > kMaxPicturePixels) return 0;
        Surface picture;
        try {
            DecodeBitmap(picture, bytes.data(), bytes.size(), "stages");
        } catch (const BitmapError&) {}
        if (static_cast<std::int64_t>(picture.width) * picture.height > kMaxPicturePixels) return 0;
        started = driver->StartFromBytes(bytes);
        at = 3 + length;
    } else {
        Surface picture = CreateSurface(28 + data[1] % 8, 69 + data[2] % 8);
        SetCopyMode(picture, SRCCOPY);
        CopyRegion(picture, Rect{0, 0, picture.width, picture.height}, baseStages,
                   Rect{0, 0, picture.width, picture.height});
        at = 4;
        for (int n = data[3]; n > 0 && at + 5 <= size; --n, at += 5)
            WritePixel(picture, data[at] % picture.width, data[at + 1] % picture.height,
                       data[at + 2] | data[at + 3] << 8 | static_cast<COLORREF>(data[at + 4]) << 16);
        started = driver->Start(picture);
    }
    if (!started) {
        if (!driver->Failure().empty()) Broken(driver->Failure());
        return 0;  // refused at start-up, as it should be
    }
    for (std::size_t n = 0; at + 3 <= size && n < kMaxEvents; at += 3, ++n) {
        if (!driver->Apply(DecodeEvent(data[at], data[at + 1], data[at + 2]))) Broken(driver->Failure());
        if (driver->QuitRequested()) return 0;
    }
    if (!driver->WriteSaveAndReload(data[0] >> 1, data[0] >> 3)) Broken(driver->Failure());
    return 0;
}
