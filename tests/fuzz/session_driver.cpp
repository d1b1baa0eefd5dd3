// The session driver: pointer events and dialog answers played into a headless game, checked after each.
#include "tests/fuzz/session_driver.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "app/art.h"
#include "app/form.h"
#include "app/pointer_input.h"
#include "core/field_bits.h"
#include "core/field_model.h"
#include "core/game_state.h"
#include "core/pieces.h"
#include "core/stage_start.h"
#include "draw/bmp_file.h"
#include "draw/panes.h"
#include "stages/stage_file.h"
#include "stages/stage_image.h"
#include "tests/support/game_fixture.h"

namespace fs = std::filesystem;

namespace {

// The state right after start-up, without the art sheets (they never change, so
// they stay in place between sessions instead of being copied back).
GameStateRecord startState;
// Copies of the panes as InitGame left them. RestoreStartState copies them back at the start of a
// session, and CheckAll compares size and position against them after an event, so nothing may
// draw on these copies.
Pane startPanes[kPaneCount];

// A file that cannot be opened gives an empty vector instead of an error. The check after a
// refused save relies on this: a missing notes file reads as 0 bytes, not the expected 7.
std::vector<unsigned char> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// Truncation matters because the same names are rewritten from session to session. A shorter stage
// file must not keep the tail of a longer one.
void WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Stores the low 16 bits in place, low byte first, as bitmap headers need. The buffer must already
// reach at + 1, since nothing grows here.
void Put16(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}
// Stores four bytes in place, low byte first. A negative number passes through its unsigned form:
// a height of -71 is 0xFFFFFFB9 and becomes the bytes B9 FF FF FF.
void Put32(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// A 24-bit file with its rows stored top-down (negative height), which the game's
// own writer never makes.
std::vector<unsigned char> TopDownBitmap(const Surface& s) {
    // Bitmap rows are padded to a multiple of four bytes. A width of 30 needs 90 bytes, and (90 +
    // 3) & ~3 gives 92; a width of 28 needs exactly 84 and stays at 84.
    const std::size_t rowBytes = (static_cast<std::size_t>(s.width) * 3 + 3) & ~std::size_t{3};
    // The pixels begin at 54, after the 14-byte file header and the 40-byte info header. The zero
    // fill also supplies the row padding and the header fields not set below, among them
    // compression 0, meaning uncompressed.
    std::vector<unsigned char> b(54 + rowBytes * static_cast<std::size_t>(s.height), 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<std::uint32_t>(b.size()));
    Put32(b, 10, 54);
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<std::uint32_t>(s.width));
    // The minus sign is what marks the rows as top-down, so the loop below can store row y at
    // position y without turning the picture over.
    Put32(b, 22, static_cast<std::uint32_t>(-s.height));
    Put16(b, 26, 1);
    Put16(b, 28, 24);
    for (std::int32_t y = 0; y < s.height; ++y)
        for (std::int32_t x = 0; x < s.width; ++x) {
            unsigned char* p = b.data() + 54 + rowBytes * static_cast<std::size_t>(y) + 3 * static_cast<std::size_t>(x);
            const COLORREF v = s.Row(y)[x];
            // A COLORREF keeps red in its low byte, while the file wants blue, green, red. The
            // value 0x030201 is therefore written as 3, 2, 1.
            p[0] = static_cast<unsigned char>(v >> 16);
            p[1] = static_cast<unsigned char>(v >> 8);
            p[2] = static_cast<unsigned char>(v);
        }
    return b;
}

// Compares size and pixels but not the version, so a picture loaded from a file can equal one that
// was drawn in memory. The size test is needed because 2 x 6 and 3 x 4 pictures hold equally many
// pixels.
bool SamePicture(const Surface& a, const Surface& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

// Gives the art sheets an index so that they can be handled in loops. The index must be from 0 to
// kArtSheets - 1, and a sheet added to this list must also be counted there and emptied in
// startState by the constructor.
Surface& ArtSheet(int i) {
    auto& g = GameState;
    Surface* sheets[] = {&g.layoutSheet, &g.blockSheet, &g.emptyBlockSheet, &g.miscSheet,
                         &g.digitSheet,  &g.clearSheet, &g.titleSheet};
    return *sheets[i];
}
constexpr int kArtSheets = 7;
// Sheet sizes after start-up, kept apart because the sheets inside startState are emptied and can
// no longer tell CheckAll what the sizes were.
std::int32_t artWidth[kArtSheets], artHeight[kArtSheets];

// Puts the game back to the state after start-up without running InitGame again. The live sheets
// must be moved out before the assignment, which would otherwise replace them with the empty ones
// of startState, and moved back after it.
void RestoreStartState() {
    Surface art[kArtSheets];
    for (int i = 0; i < kArtSheets; ++i) art[i] = std::move(ArtSheet(i));
    GameState = startState;
    for (int i = 0; i < kArtSheets; ++i) ArtSheet(i) = std::move(art[i]);
    // The panes live outside GameState, so the assignment above does not reach them and they need
    // their own copy.
    for (int i = 0; i < kPaneCount; ++i) *PaneByStackIndex(i) = startPanes[i];
    // The quit request is separate state too. Left standing, a quit in one session would end the
    // next one after its first event.
    ClearQuitRequest();
}

// Describes the state at the moment of the call, so Fail has to call it before anything else
// changes the game.
std::string Where() {
    const auto& g = GameState;
    std::ostringstream s;
    s << "mode " << g.mode << ", stage " << g.currentStage << ", placed " << g.placedCount << ", title "
      << (ImageTitle.visible ? "shown" : "hidden");
    return s.str();
}

// Both ends belong to the range, so callers pass the last valid index, such as kStageCount - 1,
// and not the count.
bool In(std::int32_t v, std::int32_t lo, std::int32_t hi) { return v >= lo && v <= hi; }

// Block menu buttons as inclusive pane rectangles, in SessionEvent::MenuButton order.
constexpr Rect kMenuButtons[kMenuButtonCount] = {
    {172, 168, 220, 216},  // hint
    {192, 240, 239, 287},  // reset
    {192, 288, 239, 335},  // stage select
    {192, 336, 239, 383},  // title
    {192, 192, 240, 240},  // upper editor place: clear / next
    {192, 264, 240, 312},  // lower editor place: finish / clear recording / write
};

// The field model's record-mode rules: recorded pieces carry negative ids, each
// recorded once, in the move stack in recording order.
std::string RecordInvariantsBroken() {
    // Returns an empty string when the rules hold, otherwise the first broken rule in words.
    const auto& g = GameState;
    // Checked first because placedCount bounds the loops over the move arrays further down.
    if (!In(g.placedCount, 0, kMoveCount)) return "placedCount out of range";
    std::int32_t recorded = 0;
    for (std::int32_t gx = 0; gx < kGridColumns; ++gx)
        for (std::int32_t gy = 0; gy < kGridRows; ++gy) {
            // A cell holds 0 when no piece covers it, otherwise the piece index plus one, with a
            // minus sign once the piece is recorded. Piece 6 is thus -7 when recorded.
            const std::int32_t id = g.cellPiece[gx][gy];
            if (id == 0) continue;
            if (!In(id, -19, 19)) return "cell id out of range";
            // A piece covers several cells that share one anchor. Counting just the cell that is
            // its own anchor makes a recorded piece count once, whatever its shape.
            if (id < 0 && g.cellAnchorX[gx][gy] == gx && g.cellAnchorY[gx][gy] == gy) ++recorded;
        }
    if (recorded != g.placedCount) return "recorded pieces and the move count disagree";
    for (std::int32_t i = 0; i < g.placedCount; ++i) {
        // PieceStepInRange has to come first in the test below: it keeps x and y from indexing
        // outside the cell tables. For a move of piece 6 at (7, 8), cell (7, 8) must then hold -7
        // and name itself as anchor.
        const std::int32_t x = g.moveX[i], y = g.moveY[i], k = g.movePiece[i];
        if (!PieceStepInRange(k, x, y) || g.cellPiece[x][y] != -(k + 1) || g.cellAnchorX[x][y] != x ||
            g.cellAnchorY[x][y] != y)
            return "move " + std::to_string(i) + " is not a recorded piece";
        // Without this comparison a move listed twice could hide one that is missing, since the
        // two counts would still agree. With it, moves and recorded pieces match one to one.
        for (std::int32_t j = 0; j < i; ++j)
            if (g.moveX[j] == x && g.moveY[j] == y) return "a piece is recorded twice";
    }
    return "";
}

// A stage the editor wrote: its hints, played in order from a fresh start, must each
// fit, use only pieces of the stage's stock, and cover the field when every built
// piece was recorded.
std::string WrittenStageBroken(std::int32_t s, std::int32_t recorded) {
    // Returns an empty string when the slot is good. The recorded count must come from before the
    // write, because the write button leaves record mode.
    const auto& g = GameState;
    const std::int32_t n = HintCount(s);
    if (n != recorded)
        return "the written slot has " + std::to_string(n) + " hints for " + std::to_string(recorded) +
               " recorded pieces";
    // Works on a copy of the frame rows, so the replay leaves the game's own field alone. Field
    // row r sits at occupancy row r + 3, which is where its walls are added.
    auto occ = frameRows;
    for (std::int32_t r = 0; r < kFieldRows; ++r) occ[r + 3] |= g.stageWalls[s][r];
    std::array<std::int32_t, kPieceCount> used{};
    // Hints are stored last move first, so playing them in order means walking from index n - 1
    // down to 0.
    for (std::int32_t j = n - 1; j >= 0; --j) {
        const auto [k, x, y] = g.hintSteps[s][j];
        if (!PieceStepInRange(k, x, y)) return "a written hint lies outside the field";
        for (std::int32_t i = 0; i < 4; ++i)
            if (occ[y + i] & ShiftedRowMask(k, i, x)) return "a written hint does not fit when replayed";
        // The rows are filled after the whole piece has passed the test, so a later hint that
        // overlaps it is caught.
        for (std::int32_t i = 0; i < 4; ++i) occ[y + i] |= ShiftedRowMask(k, i, x);
        // The use is counted before the comparison. With a stock of 1, the first use gives 1 > 1
        // and passes, and the second gives 2 > 1 and fails.
        if (++used[k] > g.stageStock[s][k]) return "the written hints use more pieces than the stock gives";
    }
    // Only when the hints account for the whole stock must the field end up full. If fewer pieces
    // were recorded than built, open cells are expected and this test is skipped.
    if (n == g.stageTotal[s])
        for (std::int32_t i = 0; i < kOccupancyRows; ++i)
            if (occ[i] != kFullOccupancyRow) return "the written hints, all replayed, leave the field open";
    return "";
}

// Looks through subfolders as well, because a save aimed at the folder answer could leave its
// temporary file inside it. The rfind call with position 0 tests whether the name starts with the
// prefix.
bool LeftoverTempFiles(const std::string& dir) {
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.path().filename().string().rfind(".kvadrel-save", 0) == 0) return true;
    return false;
}

}  // namespace

// Everything a load or the editor's write may change, to compare before and after.
// Versions tell whether a surface was drawn on at all.
struct SessionDriver::StageSnapshot {
    decltype(GameStateRecord::stageWalls) walls;
    decltype(GameStateRecord::stageStock) stock;
    decltype(GameStateRecord::stageTotal) total;
    decltype(GameStateRecord::hintSteps) steps;
    // A full copy, not just a version, because Apply compares single pixels after a write to find
    // changes outside the slot's column.
    Surface image;
    std::uint64_t thumbVersion;

    // The values are listed in the order the fields are declared. Changing one order without the
    // other would mix up the tables.
    static StageSnapshot Take() {
        const auto& g = GameState;
        return StageSnapshot{g.stageWalls, g.stageStock, g.stageTotal, g.hintSteps, g.stageImage, g.thumbSheet.version};
    }
    // Compares values and leaves versions out, which suits a save and reload, where the picture is
    // loaded afresh.
    bool TablesEqual(const StageSnapshot& o) const {
        return walls == o.walls && stock == o.stock && total == o.total && steps == o.steps;
    }
    // Stricter than comparing pixels: drawing the same colours again still counts as a change,
    // because the version moves.
    bool SameAsNow() const {
        const auto& g = GameState;
        return TablesEqual(Take()) && image.version == g.stageImage.version && thumbVersion == g.thumbSheet.version;
    }
};

SessionDriver::SessionDriver(const std::string& scratchDir) : dir(scratchDir) {
    // The folder must exist before fs::canonical can resolve it. The result is an absolute path,
    // which stays valid while the current folder is switched for start-up below.
    fs::create_directories(dir);
    dir = fs::canonical(dir).string();
    // The platform is registered before start-up, so that the game finds a headless one from its
    // first call on.
    platform = std::make_unique<HeadlessPlatform>();
    SetCurrentPlatform(platform.get());

    // Start-up once, from synthetic art files, to take the state every session starts from.
    ResetGameState();
    CreatePanes();
    MakeSyntheticArt();
    StageData one;
    one.stock[18] = 1;
    WriteSyntheticArtFiles(dir, MakeStageImage({one}));
    // Start-up reads the art relative to the current folder; the fuzzer writes its
    // findings into the current folder, so it is given back at once.
    const fs::path oldDir = fs::current_path();
    fs::current_path(dir);
    InitGame();
    fs::current_path(oldDir);
    // The copy is taken after InitGame and before any session has run. The sheet sizes must be
    // noted next, before the copy's sheets are emptied.
    startState = GameState;
    for (int i = 0; i < kArtSheets; ++i) {
        artWidth[i] = ArtSheet(i).width;
        artHeight[i] = ArtSheet(i).height;
    }
    // Emptying the copies saves memory and makes the assignment in RestoreStartState cheap.
    // Restoring from startState without moving the live sheets aside would lose the art.
    startState.layoutSheet = startState.blockSheet = startState.emptyBlockSheet = startState.miscSheet =
        startState.digitSheet = startState.clearSheet = startState.titleSheet = Surface{};
    for (int i = 0; i < kPaneCount; ++i) startPanes[i] = *PaneByStackIndex(i);

    // The answer files that do not depend on the session.
    StageData other;
    other.walls = {"#..........#", "............", "....##......"};
    other.stock[16] = 2;
    other.stock[18] = 1;
    other.hints = {{16, 3, 2}, {18, 6, 6}};
    // Three equal stages around an empty one give a picture that differs from ordinary session
    // pictures, so an open that loads the wrong file shows up in the comparison.
    otherStages = MakeStageImage({other, other, StageData{}, other});
    SaveBitmapFile(otherStages, OpenPath(OpenChoice::OtherStages));
    // These seven bytes are also a marker: CheckSaveOutcome expects the size to be 7 after a
    // refused save, so a change of the text needs a change there.
    WriteFileBytes(OpenPath(OpenChoice::NotABitmap), {'s', 't', 'a', 'g', 'e', 's', '\n'});
    WriteFileBytes(OpenPath(OpenChoice::Empty), {});
    // One column short of the 30 x 71 pixels that a stage picture needs, so a limit wrong by one
    // would let it through.
    SaveBitmapFile(CreateSurface(29, 71), OpenPath(OpenChoice::TooSmall));
    {
        std::vector<unsigned char> b = ReadFileBytes(OpenPath(OpenChoice::OtherStages));
        // Bytes 10 to 13 hold the offset of the pixels. Setting it ten bytes past the end of an
        // otherwise good file leaves this field as the sole reason for refusal.
        Put32(b, 10, static_cast<std::uint32_t>(b.size() + 10));
        WriteFileBytes(OpenPath(OpenChoice::BadOffset), b);
    }
    {
        // 8 bits per pixel with a palette count of 300 where only 256 entries fit.
        const std::uint32_t offset = 54 + 256 * 4, rowBytes = 32;
        // Pixels start at 54 + 1024 = 1078, after a full palette of 256 four-byte entries. Rows of
        // 30 one-byte pixels are padded to 32, so apart from the palette count the file is
        // consistent.
        std::vector<unsigned char> b(offset + rowBytes * 71, 0);
        b[0] = 'B';
        b[1] = 'M';
        Put32(b, 2, static_cast<std::uint32_t>(b.size()));
        Put32(b, 10, offset);
        Put32(b, 14, 40);
        Put32(b, 18, 30);
        Put32(b, 22, 71);
        Put16(b, 26, 1);
        Put16(b, 28, 8);
        Put32(b, 46, 300);
        WriteFileBytes(OpenPath(OpenChoice::BadPalette), b);
    }
    // A folder with a bitmap's name serves both dialogs: it can be neither read nor replaced as a
    // file.
    fs::create_directories(OpenPath(OpenChoice::Folder));
    // The path must not exist, even when the scratch folder was used before.
    fs::remove_all(OpenPath(OpenChoice::Missing));
}

// The body runs before the members are destroyed, so the game's pointer to the platform is cleared
// while the platform still exists.
SessionDriver::~SessionDriver() { SetCurrentPlatform(nullptr); }

// Turns a choice into the path the dialog answers with. Saved shares its path with the save
// dialog, so a session can open what it saved earlier. Cancel ends in the default branch, and
// callers send no path for it.
std::string SessionDriver::OpenPath(OpenChoice c) const {
    switch (c) {
    case OpenChoice::Stages: return dir + "/stages.bmp";
    case OpenChoice::OtherStages: return dir + "/other stages.bmp";
    case OpenChoice::TopDown: return dir + "/top-down.bmp";
    case OpenChoice::Saved: return SavePath(SaveChoice::Saved);
    case OpenChoice::Truncated: return dir + "/truncated.bmp";
    case OpenChoice::NotABitmap: return dir + "/notes.txt";
    case OpenChoice::Empty: return dir + "/empty.bmp";
    case OpenChoice::TooSmall: return dir + "/too-small.bmp";
    case OpenChoice::BadOffset: return dir + "/bad-offset.bmp";
    case OpenChoice::BadPalette: return dir + "/bad-palette.bmp";
    case OpenChoice::Folder: return dir + "/folder.bmp";
    case OpenChoice::Missing: return dir + "/missing.bmp";
    default: return "";
    }
}

// The three paths besides Saved are meant to fail for different reasons: the target is a folder,
// its parent does not exist, or its parent is an ordinary file.
std::string SessionDriver::SavePath(SaveChoice c) const {
    switch (c) {
    case SaveChoice::Saved: return dir + "/saved.bmp";
    case SaveChoice::OntoFolder: return OpenPath(OpenChoice::Folder);
    case SaveChoice::NoSuchFolder: return dir + "/nowhere/stages.bmp";
    case SaveChoice::UnderAFile: return OpenPath(OpenChoice::NotABitmap) + "/stages.bmp";
    default: return "";
    }
}

// The leading :: selects the game's function. Without it the method would call itself without end.
bool SessionDriver::QuitRequested() const { return ::QuitRequested(); }

void SessionDriver::Fail(const std::string& what) {
    // Keeps the first failure, since later ones may just follow from it. The state is added here,
    // while it is still the state in which the check failed.
    if (failure.empty()) failure = what + " (" + Where() + ")";
}

// Decodes the bytes separately to learn which picture the game should end up with, then hands the
// game the untouched bytes as a file.
bool SessionDriver::StartFromBytes(const std::vector<unsigned char>& bytes) {
    Surface picture;
    try {
        DecodeBitmap(picture, bytes.data(), bytes.size(), "stages");
    } catch (const BitmapError&) {
        // A decode that failed midway may have left part of a picture. An empty one tells
        // StartWith that a refusal is the right outcome.
        picture = Surface{};
    }
    WriteFileBytes(dir + "/" + art::kStages, bytes);
    return StartWith(picture, bytes);
}

bool SessionDriver::Start(const Surface& stagePicture) {
    SaveBitmapFile(stagePicture, dir + "/" + art::kStages);
    // Reads the file back so that the copy offered in the open dialog has the same bytes as the
    // file loaded at start.
    return StartWith(stagePicture, ReadFileBytes(dir + "/" + art::kStages));
}

// The end of start-up, from the stage file on: the art is loaded already.
bool SessionDriver::StartWith(const Surface& picture, const std::vector<unsigned char>& bytes) {
    // Clears what the last session left before anything is loaded, because Apply does nothing
    // while a failure is set. The counts are not reset; they add up over the sessions.
    failure.clear();
    RestoreStartState();
    // The old platform is destroyed by this assignment while the game still points to it, so the
    // new one must be registered before any other call into the game.
    platform = std::make_unique<HeadlessPlatform>();
    SetCurrentPlatform(platform.get());
    openQueue.clear();
    saveQueue.clear();
    // The flag and the file go together: until this session saves, choosing Saved in the open
    // dialog must meet a missing file and be refused.
    haveSaved = false;
    std::error_code ec;
    fs::remove(SavePath(SaveChoice::Saved), ec);

    try {
        LoadStageFile(dir + "/" + art::kStages);
    } catch (const BitmapError& e) {
        // Start-up ends here in the real program; the file must really be unusable.
        if (picture.width >= 30 && picture.height >= 71)
            Fail(std::string("a good stage file was refused: ") + e.what());
        // False with no failure set means a rightful refusal. Callers tell it from a broken check
        // by looking at Failure().
        return false;
    }
    if (!SamePicture(GameState.stageImage, picture)) {
        Fail("the stage image differs from the file's picture");
        return false;
    }
    GameState.currentStage = 0;
    // Stage and mode are set before StartStage, which takes the stage to set up from the state and
    // not from an argument.
    GameState.mode = ModePlay;
    StartStage();
    ShowGameScreen();
    ++counts.sessions;

    // The files holding this session's stages, for the open dialog.
    stages = picture;
    // The same picture is offered in two encodings, the session's own bytes and a top-down file.
    // CheckOpenOutcome expects both to load as the picture in stages.
    WriteFileBytes(OpenPath(OpenChoice::Stages), bytes);
    WriteFileBytes(OpenPath(OpenChoice::TopDown), TopDownBitmap(picture));
    SaveBitmapFile(picture, OpenPath(OpenChoice::Truncated));
    std::vector<unsigned char> cut = ReadFileBytes(OpenPath(OpenChoice::Truncated));
    // Half the bytes keep the start of the file but not the end of its pixels, so the reader has
    // to notice the missing data.
    cut.resize(cut.size() / 2);
    WriteFileBytes(OpenPath(OpenChoice::Truncated), cut);
    return CheckAll("start");
}

void SessionDriver::Dispatch(const SessionEvent& e) {
    // A press is followed by its release at the same point, so no button stays down when the next
    // event arrives.
    auto press = [](MouseButton b, std::int32_t x, std::int32_t y) {
        DispatchPress(b, 1, x, y);
        DispatchMouseUp(b, x, y);
    };
    // Cells are 26 pixels wide and numbered from 1, and the extra 13 aims at the middle: cell 7
    // lies at 26 * 6 + 13 = 169. Cell 0 gives -13, a point outside the pane, which is a wanted
    // input too.
    auto cellX = [](std::int32_t gx) { return ImageMain.left + 26 * (gx - 1) + 13; };
    auto cellY = [](std::int32_t gy) { return ImageMain.top + 26 * (gy - 1) + 13; };
    switch (e.kind) {
    case SessionEvent::Kind::Move: DispatchMouseMove(e.x, e.y); break;
    case SessionEvent::Kind::Press: press(e.button, e.x, e.y); break;
    case SessionEvent::Kind::DoubleClick:
        // The system reports a double click as two presses with click counts 1 and 2, each with
        // its own release, so the first one already acts as a single click.
        for (int click = 1; click <= 2; ++click) {
            DispatchPress(MouseButton::Left, click, e.x, e.y);
            DispatchMouseUp(MouseButton::Left, e.x, e.y);
        }
        break;
    case SessionEvent::Kind::MoveCell: DispatchMouseMove(cellX(e.x), cellY(e.y)); break;
    case SessionEvent::Kind::PressCell: press(e.button, cellX(e.x), cellY(e.y)); break;
    case SessionEvent::Kind::PickPiece: {
        // The double remainder brings negative numbers into range as well: -1 becomes the last
        // piece. A plain % would leave it at -1 and aim outside the menu.
        const std::int32_t k = ((e.x % kPieceCount) + kPieceCount) % kPieceCount;
        const std::int32_t off = std::abs(e.y);
        // Pieces stand in columns of eight, 86 pixels apart, with 48 pixels per row. Piece 18
        // starts at (172, 96). The offset picks the point inside: 490 gives 490 % 48 = 10 across
        // and 490 / 48 = 10 down.
        press(MouseButton::Left, ImageBlockMenu.left + 86 * (k / 8) + off % 48,
              ImageBlockMenu.top + 48 * (k % 8) + off / 48 % 48);
        break;
    }
    case SessionEvent::Kind::MenuButton: {
        const Rect& r = kMenuButtons[((e.x % kMenuButtonCount) + kMenuButtonCount) % kMenuButtonCount];
        const std::int32_t off = std::abs(e.y);
        // The rectangles include their last pixel, hence the + 1. Offset 10 on the hint button
        // gives x = 172 + 10 and y = 168 + 0.
        press(MouseButton::Left, ImageBlockMenu.left + r.left + off % (r.right - r.left + 1),
              ImageBlockMenu.top + r.top + off / 64 % (r.bottom - r.top + 1));
        break;
    }
    case SessionEvent::Kind::TitleItem: {
        // The menu can be clicked only while the title is shown. The point (200, 350) lies inside
        // the title button, so the item is reachable from the game screen in one event.
        if (!ImageTitle.visible) press(MouseButton::Left, ImageBlockMenu.left + 200, ImageBlockMenu.top + 350);
        // Wraps any number into 1 to 5: 6 becomes 1 and 0 becomes 5.
        const std::int32_t item = 1 + ((e.x - 1) % 5 + 5) % 5;
        // Items are 33 pixels apart. Item 3 is pressed at 133 + 99 + 12 = 244 below the top of the
        // title pane.
        const std::int32_t x = ImageTitle.left + 300, y = ImageTitle.top + 133 + 33 * item + 12;
        if (item == 3) {
            const auto c = static_cast<OpenChoice>(std::abs(e.y) % static_cast<std::int32_t>(OpenChoice::Count));
            // The answer must be queued before the click, because the dialog runs during it.
            // openQueue mirrors the platform's queue so that Apply can tell which choice was used;
            // an answer left from an earlier event is used first.
            openQueue.push_back(c);
            platform->QueueOpenAnswer(c == OpenChoice::Cancel ? std::nullopt : std::optional(OpenPath(c)));
        } else if (item == 4) {
            const auto c = static_cast<SaveChoice>(std::abs(e.y) % static_cast<std::int32_t>(SaveChoice::Count));
            saveQueue.push_back(c);
            platform->QueueSaveAnswer(c == SaveChoice::Cancel ? std::nullopt : std::optional(SavePath(c)));
        }
        DispatchMouseMove(x, y);
        press(MouseButton::Left, x, y);
        break;
    }
    case SessionEvent::Kind::OpenAnswer: {
        // Only queues an answer. It waits for a later dialog, possibly several events on, and is
        // checked when that dialog runs.
        const auto c = static_cast<OpenChoice>(std::abs(e.x) % static_cast<std::int32_t>(OpenChoice::Count));
        openQueue.push_back(c);
        platform->QueueOpenAnswer(c == OpenChoice::Cancel ? std::nullopt : std::optional(OpenPath(c)));
        break;
    }
    case SessionEvent::Kind::SaveAnswer: {
        const auto c = static_cast<SaveChoice>(std::abs(e.x) % static_cast<std::int32_t>(SaveChoice::Count));
        saveQueue.push_back(c);
        platform->QueueSaveAnswer(c == SaveChoice::Cancel ? std::nullopt : std::optional(SavePath(c)));
        break;
    }
    }
}

// Returns false once a check has failed, in this event or an earlier one, and the session should
// then stop. Failure() holds the reason.
bool SessionDriver::Apply(const SessionEvent& event) {
    if (!failure.empty()) return false;
    auto& g = GameState;
    // Everything the checks compare with has to be read before Dispatch, which may change the
    // tables, the mode, the stage and the platform's counters within one call.
    const StageSnapshot before = StageSnapshot::Take();
    const std::size_t boxesBefore = platform->boxes.size();
    const int opensBefore = platform->openDialogsRun, savesBefore = platform->saveDialogsRun;
    const std::int32_t modeBefore = g.mode, stageBefore = g.currentStage, recordedBefore = g.placedCount;
    const bool titleBefore = ImageTitle.visible;

    ++counts.events;
    if (titleBefore)
        ++counts.eventsOnTitle;
    else if (In(modeBefore, 0, 4))
        ++counts.eventsInMode[modeBefore];
    Dispatch(event);

    // Differences are used because the platform counts its dialogs over the whole session.
    const int opens = platform->openDialogsRun - opensBefore, saves = platform->saveDialogsRun - savesBefore;
    std::vector<OpenChoice> openChoices;
    std::vector<SaveChoice> saveChoices;
    for (int i = 0; i < opens; ++i) {
        // A dialog that finds no queued answer is taken as cancelled. Entries are removed from the
        // front, one per dialog that ran, to keep the mirror in step with the platform.
        openChoices.push_back(openQueue.empty() ? OpenChoice::Cancel : openQueue.front());
        if (!openQueue.empty()) openQueue.pop_front();
    }
    for (int i = 0; i < saves; ++i) {
        saveChoices.push_back(saveQueue.empty() ? SaveChoice::Cancel : saveQueue.front());
        if (!saveQueue.empty()) saveQueue.pop_front();
    }
    for (std::size_t i = boxesBefore; i < platform->boxes.size(); ++i)
        if (!platform->boxes[i].error) ++counts.messageBoxes;

    // A double click on the title menu runs its item twice, or an item and then
    // whatever lies under the pointer on the next screen: only what the dialogs
    // leave behind is checked then, not the screen.
    const bool onePress = event.kind != SessionEvent::Kind::DoubleClick;
    if (onePress && opens == 1 && !CheckOpenOutcome(openChoices[0], before, boxesBefore, modeBefore)) return false;
    if (onePress && saves == 1 && !CheckSaveOutcome(saveChoices[0], before, boxesBefore)) return false;
    // After a double click the file is compared with the stage image as it is now, and the saved
    // picture is remembered so that a later open of it can be checked.
    if (!onePress && std::count(saveChoices.begin(), saveChoices.end(), SaveChoice::Saved) > 0) {
        Surface back;
        try {
            LoadBitmapFile(back, SavePath(SaveChoice::Saved));
        } catch (const BitmapError& e) {
            Fail(std::string("the saved file does not load: ") + e.what());
            return false;
        }
        if (!SamePicture(back, g.stageImage)) {
            Fail("the saved file differs from the stage image");
            return false;
        }
        savedPicture = back;
        haveSaved = true;
    }
    if (!onePress)
        for (OpenChoice c : openChoices)
            if (c != OpenChoice::Cancel) ++counts.opensLoaded;

    // True for a refused file as well as for a loaded one. It turns off the no-change test below,
    // but a single press with a refused file has already had that test in CheckOpenOutcome.
    const bool loaded =
        std::any_of(openChoices.begin(), openChoices.end(), [&](OpenChoice c) { return c != OpenChoice::Cancel; });
    // Only the write button draws into the stage image, apart from a load.
    const bool wrote = !loaded && g.stageImage.version != before.image.version;
    if (wrote) {
        ++counts.slotsWritten;
        // The write moves the game to the slot just written, so the current stage after the event
        // names the column that may differ.
        const std::int32_t s = g.currentStage;
        // A picture may be larger than the stage area. Pixels in other columns, and those in
        // column s from kStageImageHeight down, belong to the file and must survive a write.
        for (std::int32_t x = 0; x < g.stageImage.width; ++x)
            for (std::int32_t y = 0; y < g.stageImage.height; ++y)
                if ((x != s || y >= kStageImageHeight) &&
                    ReadPixel(g.stageImage, x, y) != ReadPixel(before.image, x, y)) {
                    Fail("the write button changed a pixel outside its slot's column");
                    return false;
                }
        if (const std::string broken = WrittenStageBroken(s, recordedBefore); !broken.empty()) {
            Fail(broken);
            return false;
        }
    } else if (!loaded && !before.SameAsNow()) {
        Fail("the stage image, thumbnails or stage tables changed without a load or a write");
        return false;
    }
    // Going from one stage to the next within play, without a load or a write, counts as cleared.
    // The remainder covers the step from the last stage to stage 0.
    if (modeBefore == ModePlay && g.mode == ModePlay && g.currentStage == (stageBefore + 1) % kStageCount && !wrote &&
        !loaded)
        ++counts.stagesCleared;
    if (QuitRequested()) return CheckAll("quit");
    return CheckAll("event " + std::to_string(counts.events));
}

bool SessionDriver::CheckOpenOutcome(OpenChoice choice, const StageSnapshot& before, std::size_t boxesBefore,
                                     std::int32_t modeBefore) {
    // Works out the picture the choice should give. A null expectation means the file must be
    // refused, which covers the broken files without a case for each.
    auto& g = GameState;
    const std::size_t newBoxes = platform->boxes.size() - boxesBefore;
    const Surface* expected = nullptr;
    switch (choice) {
    case OpenChoice::Cancel:
        // A cancel must leave no trace: no box, the title still shown, the same mode, and neither
        // tables nor surfaces touched.
        if (newBoxes != 0 || !ImageTitle.visible || g.mode != modeBefore || !before.SameAsNow())
            Fail("a cancelled open changed something");
        return failure.empty();
    case OpenChoice::Stages:
    case OpenChoice::TopDown: expected = &stages; break;
    case OpenChoice::OtherStages: expected = &otherStages; break;
    case OpenChoice::Saved:
        // Without a save in this session the file does not exist, so the expectation stays null.
        if (haveSaved) expected = &savedPicture;
        break;
    default: break;
    }
    // A valid bitmap whose pixels cannot be stages is refused like a broken file.
    if (expected && !StageImageFault(*expected).empty()) expected = nullptr;
    if (expected) {
        ++counts.opensLoaded;
        if (newBoxes != 0)
            Fail("opening a good stage file showed a box: " + platform->boxes.back().text);
        else if (g.mode != ModePlay || ImageTitle.visible || !ImageMain.visible || !ImageBlockMenu.visible)
            Fail("opening a good stage file did not go back to play");
        else if (!SamePicture(g.stageImage, *expected))
            Fail("the stage image opened from \"" + OpenPath(choice) + "\" differs from the file's picture");
        return failure.empty();
    }
    ++counts.opensRefused;
    // Exactly one new box is required. That test comes first because back() may be called only on
    // a list that is not empty.
    if (newBoxes != 1 || !platform->boxes.back().error || platform->boxes.back().text.empty())
        Fail("a refused open did not show one error box with a message");
    else if (!before.SameAsNow())
        Fail("a refused open changed the stage image, thumbnails or tables");
    else if (g.mode != modeBefore || !ImageTitle.visible || ImageMain.visible)
        Fail("a refused open left the title screen");
    return failure.empty();
}

bool SessionDriver::CheckSaveOutcome(SaveChoice choice, const StageSnapshot& before, std::size_t boxesBefore) {
    const std::size_t newBoxes = platform->boxes.size() - boxesBefore;
    // The tests before the switch hold for every answer, successful or not: saving reads the
    // stages, stays on the title and cleans up its temporary file.
    if (!before.SameAsNow()) {
        Fail("a save changed the stage image, thumbnails or tables");
        return false;
    }
    if (!ImageTitle.visible) {
        Fail("a save left the title screen");
        return false;
    }
    if (LeftoverTempFiles(dir)) {
        Fail("a save left a temporary file behind");
        return false;
    }
    switch (choice) {
    case SaveChoice::Cancel:
        if (newBoxes != 0) Fail("a cancelled save showed a box");
        return failure.empty();
    case SaveChoice::Saved: {
        ++counts.savesWritten;
        if (newBoxes != 0) {
            Fail("a save into the scratch folder failed: " + platform->boxes.back().text);
            return false;
        }
        // The file is read back through the game's own reader, so writer and reader must agree on
        // the picture and not just finish without an error.
        Surface back;
        try {
            LoadBitmapFile(back, SavePath(choice));
        } catch (const BitmapError& e) {
            Fail(std::string("the saved file does not load: ") + e.what());
            return false;
        }
        if (!SamePicture(back, GameState.stageImage)) Fail("the saved file differs from the stage image");
        // From here on, choosing Saved in the open dialog must bring back exactly this picture,
        // even if the stages change in between.
        savedPicture = back;
        haveSaved = true;
        return failure.empty();
    }
    default: break;
    }
    // Reached by the three paths that cannot be written. Besides the error box, the folder must
    // still be a folder, the missing parent must not have been created, and the notes file must
    // keep its 7 bytes.
    ++counts.savesRefused;
    if (newBoxes != 1 || !platform->boxes.back().error || platform->boxes.back().text.empty())
        Fail("a refused save did not show one error box with a message");
    else if (!fs::is_directory(OpenPath(OpenChoice::Folder)) || fs::exists(dir + "/nowhere") ||
             ReadFileBytes(OpenPath(OpenChoice::NotABitmap)).size() != 7)
        Fail("a refused save changed what was on disk");
    return failure.empty();
}

// Checks rules that hold between any two events, whatever the last one was. The order matters:
// ranges and sizes come first, because later steps use those values to read tables and pixels.
bool SessionDriver::CheckAll(const std::string& context) {
    const auto& g = GameState;
    auto fail = [&](const std::string& what) {
        Fail(context + ": " + what);
        return false;
    };
    if (!In(g.mode, 0, 4)) return fail("mode out of range");
    if (!In(g.currentStage, 0, kStageCount - 1)) return fail("currentStage out of range");
    if (!In(g.titleHover, 0, 5)) return fail("titleHover out of range");
    if (!In(g.handEmpty, 0, 1)) return fail("handEmpty is neither 0 nor 1");
    if (!In(g.heldPiece, 0, kPieceCount - 1)) return fail("heldPiece out of range");
    if (!In(g.placedCount, 0, kMoveCount)) return fail("placedCount out of range");
    if (!In(g.hintsLeft, 0, kMoveCount)) return fail("hintsLeft out of range");
    if (!In(g.ghostX, 0, 338) || !In(g.ghostY, 0, 364)) return fail("the ghost left the field pane");
    // Comparing the two flags catches both wrong cases, title and game shown together and neither
    // shown. The second test makes the two game panes appear and vanish together.
    if (ImageTitle.visible == (ImageMain.visible || ImageBlockMenu.visible) ||
        ImageMain.visible != ImageBlockMenu.visible)
        return fail("the title and the game screen are not shown one at a time");
    for (int i = 0; i < kPaneCount; ++i) {
        const Pane& p = *PaneByStackIndex(i);
        const Pane& s = startPanes[i];
        // The pixel count is tested besides the width and height, because a buffer that no longer
        // fits its size would make later drawing run outside it.
        if (p.width != s.width || p.height != s.height || p.left != s.left || p.top != s.top ||
            p.pixels.size() != static_cast<std::size_t>(p.width) * p.height)
            return fail("a pane changed its size or place");
    }
    for (int i = 0; i < kArtSheets; ++i)
        if (ArtSheet(i).width != artWidth[i] || ArtSheet(i).height != artHeight[i])
            return fail("an art sheet changed its size");
    for (const Surface* s : {&g.workField, &g.thumbSheet}) {
        // startState still holds these two surfaces, unlike the art sheets, so their sizes can be
        // taken from there.
        const Surface& was = s == &g.workField ? startState.workField : startState.thumbSheet;
        if (s->width != was.width || s->height != was.height ||
            s->pixels.size() != static_cast<std::size_t>(s->width) * s->height)
            return fail("workField or thumbSheet changed its size");
    }
    // Larger pictures are allowed, smaller ones are not: the loop below reads the full stage area
    // of every column.
    if (g.stageImage.width < kStageImageWidth || g.stageImage.height < kStageImageHeight ||
        g.stageImage.pixels.size() != static_cast<std::size_t>(g.stageImage.width) * g.stageImage.height)
        return fail("the stage image is too small");

    // The stage tables always equal the decoding of the picture.
    for (std::int32_t s = 0; s < kStageCount; ++s) {
        // Decoding afresh finds a table that was changed without its picture, or a picture changed
        // without its tables. The walls are masked because the tables keep just the bits in
        // kWallRowMask.
        const StageTables stage = DecodeStageColumn(ReadStageColumn(g.stageImage, s));
        for (std::int32_t r = 0; r < kFieldRows; ++r)
            if (g.stageWalls[s][r] != (stage.wallRows[r] & kWallRowMask))
                return fail("stageWalls differs from the stage image");
        if (g.stageStock[s] != stage.stock) return fail("stageStock differs from the stage image");
        if (g.stageTotal[s] != StockTotal(stage)) return fail("stageTotal differs from the stage image");
        if (g.hintSteps[s] != stage.steps) return fail("the hint tables differ from the stage image");
    }

    switch (g.mode) {
    case ModePlay:
    case ModeEditBuild:
        // Play and build share the field model's own rules. Record mode marks pieces with negative
        // ids, so it has rules of its own below.
        if (const auto r = FieldInvariantsHold(); !r) return fail(r.message());
        break;
    case ModeEditRecord:
        if (const std::string r = RecordInvariantsBroken(); !r.empty()) return fail(r);
        break;
    default:
        // The two remaining modes choose a stage or a slot from thumbnails. A piece still held
        // there would have no field to be placed on.
        if (g.handEmpty != 1) return fail("a piece is held on a thumbnail screen");
        break;
    }
    return true;
}

bool SessionDriver::CheckPixels() {
    const auto& g = GameState;
    // The casts give the list one pointer type, since panes and plain surfaces stand side by side
    // in it. A COLORREF uses its low 24 bits for red, green and blue, so the largest valid value
    // is 0xFFFFFF.
    for (const Surface* s : {static_cast<const Surface*>(&ImageTitle), static_cast<const Surface*>(&ImageMain),
                             static_cast<const Surface*>(&ImageBlockMenu), &g.workField, &g.thumbSheet, &g.stageImage})
        for (COLORREF c : s->pixels)
            if (c > 0xFFFFFF) {
                Fail("a pixel has bits above the blue byte");
                return false;
            }
    return true;
}

// Ends a session from whatever state the events left. It goes through the title menu into the
// editor, so it needs no particular mode, only that no check has failed.
bool SessionDriver::WriteSaveAndReload(std::int32_t slot, std::int32_t piece) {
    if (!failure.empty()) return false;
    // Wrapped like the pieces and buttons in Dispatch, so a caller may pass raw input bytes.
    slot = ((slot % kStageCount) + kStageCount) % kStageCount;
    piece = ((piece % kPieceCount) + kPieceCount) % kPieceCount;
    using K = SessionEvent::Kind;
    // Build one piece in the middle of the field, record it, choose the slot, write.
    const SessionEvent steps[] = {
        {K::TitleItem, MouseButton::Left, 2, 0},
        {K::PickPiece, MouseButton::Left, piece, 10 + 48 * 10},
        {K::PressCell, MouseButton::Left, 7, 8},
        {K::MenuButton, MouseButton::Left, 5, 10},
        {K::PressCell, MouseButton::Left, 7, 8},
        {K::MenuButton, MouseButton::Left, 4, 10},
        {K::Press, MouseButton::Left, 26 + 52 * (slot % 6) + 30, 26 + 56 * (slot / 6) + 30},
        {K::MenuButton, MouseButton::Left, 5, 10},
    };
    // The steps go through Apply, so the usual checks follow each one. Pressing cell (7, 8) twice
    // first places the piece and then, after button 5 has ended building, records it. Thumbnails
    // stand six to a row: slot 8 is pressed at x = 26 + 104 + 30 = 160 and y = 26 + 56 + 30 = 112.
    for (const SessionEvent& e : steps)
        if (!Apply(e)) return false;
    const auto& g = GameState;
    // One piece was built and recorded, so the slot must have one hint and a stock of one, and the
    // game must be back in play on that slot.
    if (g.mode != ModePlay || g.currentStage != slot || HintCount(slot) != 1 || g.stageTotal[slot] != 1) {
        Fail("the editor did not write slot " + std::to_string(slot));
        return false;
    }
    const StageSnapshot written = StageSnapshot::Take();
    const std::string path = SavePath(SaveChoice::Saved);
    try {
        // Calls the file functions directly, without dialogs, so the answers still queued from the
        // events play no part.
        SaveStageFile(path);
        LoadStageFile(path);
    } catch (const BitmapError& e) {
        Fail(std::string("saving and loading the written stages failed: ") + e.what());
        return false;
    }
    // Compares tables and pixels rather than versions, since loading may renew the version of a
    // picture that is otherwise the same.
    if (!written.TablesEqual(StageSnapshot::Take()) || !SamePicture(written.image, g.stageImage))
        Fail("saving and loading again changed the stages");
    // The last full check runs on the reloaded state and confirms that the tables still match the
    // picture now in memory.
    return failure.empty() && CheckAll("reload");
}
