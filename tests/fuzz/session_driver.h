// A headless game driven by pointer events and scripted dialog answers, checked
// after every event. The session fuzzer feeds it events decoded from its input,
// the soak feeds it random ones; both stop at the first broken check.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "draw/headless_platform.h"
#include "draw/surface.h"

// The files a dialog can be answered with, all in the session's scratch folder.
enum class OpenChoice : std::int32_t {
    Cancel,
    Stages,       // the session's own stage file
    Saved,        // the file the last good save wrote (missing before any)
    OtherStages,  // a second, different stage file
    TopDown,      // the session's stages stored top-down
    Truncated,    // the session's stages as a 24-bit file, cut in half
    NotABitmap,   // text
    Empty,        // zero bytes
    TooSmall,     // a good bitmap of 29 x 71 pixels
    BadOffset,    // pixel data offset past the end of the file
    BadPalette,   // an 8-bit file whose palette count exceeds its room
    Folder,       // a folder
    Missing,      // no such file
    Count
};
enum class SaveChoice : std::int32_t {
    Cancel,
    Saved,         // a file in the scratch folder, replaced by every save
    OntoFolder,    // a path that is a folder
    NoSuchFolder,  // a file in a folder that does not exist
    UnderAFile,    // a "folder" that is a regular file
    Count
};

struct SessionEvent {
    enum class Kind {
        Move,         // x, y in client pixels
        Press,        // button at x, y: press and release
        DoubleClick,  // left double click at x, y
        MoveCell,     // pointer to the centre of field cell (x = gx, y = gy)
        PressCell,    // button at the centre of field cell (x = gx, y = gy)
        PickPiece,    // left press in the block menu zone of piece x, y pixels into it
        MenuButton,   // left press on block menu button x (0 hint, 1 reset, 2 stage select, 3 title,
                      // 4 upper and 5 lower editor place), y selects the pixel in it
        TitleItem,    // title screen (through its button if need be), hover item x (1..5), press
        OpenAnswer,   // queue an answer (x as OpenChoice) for the next open dialog
        SaveAnswer,   // queue an answer (x as SaveChoice) for the next save dialog
    };
    Kind kind = Kind::Move;
    MouseButton button = MouseButton::Left;
    std::int32_t x = 0;
    std::int32_t y = 0;
};

constexpr std::int32_t kMenuButtonCount = 6;

// What a session went through, for the soak's summary.
struct SessionCounts {
    std::int64_t events = 0;
    std::int64_t sessions = 0;
    std::array<std::int64_t, 5> eventsInMode{};
    std::int64_t eventsOnTitle = 0;
    std::int64_t stagesCleared = 0;
    std::int64_t slotsWritten = 0;
    std::int64_t opensLoaded = 0;
    std::int64_t opensRefused = 0;
    std::int64_t savesWritten = 0;
    std::int64_t savesRefused = 0;
    std::int64_t messageBoxes = 0;
};

class SessionDriver {
public:
    // Makes the scratch folder with synthetic art and the answer files, and starts
    // the game from it.
    explicit SessionDriver(const std::string& scratchDir);
    ~SessionDriver();

    // A fresh game, as after start-up, with this picture as its stage file. Returns
    // false (and says why in Failure()) when the stage file is refused at start.
    bool Start(const Surface& stagePicture);
    // Same, with the stage file's bytes as they are (any BMP the reader accepts).
    bool StartFromBytes(const std::vector<unsigned char>& bytes);

    // Runs one event and checks the game; false once a check has failed.
    bool Apply(const SessionEvent& event);
    // Writes the stage image into a slot through the editor, saves it and loads the
    // saved file again; checks the slot and that the round trip changed nothing.
    bool WriteSaveAndReload(std::int32_t slot, std::int32_t piece);

    // Every pixel of the panes and of the surfaces the game draws holds a colour.
    bool CheckPixels();

    const std::string& Failure() const { return failure; }
    const SessionCounts& Counts() const { return counts; }
    bool QuitRequested() const;

private:
    struct StageSnapshot;

    bool StartWith(const Surface& picture, const std::vector<unsigned char>& bytes);
    void Fail(const std::string& what);
    bool CheckAll(const std::string& context);
    bool CheckOpenOutcome(OpenChoice choice, const StageSnapshot& before, std::size_t boxesBefore,
                          std::int32_t modeBefore);
    bool CheckSaveOutcome(SaveChoice choice, const StageSnapshot& before, std::size_t boxesBefore);
    void Dispatch(const SessionEvent& event);
    std::string OpenPath(OpenChoice c) const;
    std::string SavePath(SaveChoice c) const;

    std::string dir;
    std::unique_ptr<HeadlessPlatform> platform;  // a fresh one per session: no answers left over
    std::deque<OpenChoice> openQueue;
    std::deque<SaveChoice> saveQueue;
    Surface stages, otherStages, savedPicture;  // the pictures the good answer files hold
    bool haveSaved = false;
    std::string failure;
    SessionCounts counts;
};
