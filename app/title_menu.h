// The title screen's menu: the highlight under the pointer, the items on a press.
#pragma once

#include <cstdint>
#include <string>

void TitleMouseMove(std::int32_t X, std::int32_t Y);
void TitleMouseDown();

// The open item's work once the player has chosen the file: the stage file replaced
// (a refused one throws BitmapError, changing nothing), then play.
void OpenChosenStageFile(const std::string& path);

// The save item's work: the save dialog, then the stage file written there. False for
// a cancel; a failed write throws BitmapError.
bool SaveStagesWithDialog();

// The stage file last opened or saved, where the open and save dialogs start (the
// save dialog suggesting its name); InitGame sets it to the stage file read at start,
// which is also the one the game ships with: while that file is in use, the save
// dialog suggests a new file in the player's own folder instead.
void SetCurrentStageFile(const std::string& path);
const std::string& CurrentStageFile();
