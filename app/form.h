// The main window's start-up, shut-down and the event handlers of its three panes.
#pragma once

#include <cstdint>
#include <string>

#include "draw/platform.h"

// Runs while the window is built. Throws BitmapError when an art or stage file
// cannot be read; the caller shows it and never shows the window.
void InitGame();
void FormDestroy();

void ImageMainMouseMove(std::int32_t X, std::int32_t Y);
void ImageMainMouseDown(MouseButton Button, std::int32_t X, std::int32_t Y);
void ImageMainDblClick();
void ImageBlockMenuMouseDown(MouseButton Button, std::int32_t X, std::int32_t Y);
void ImageTitleMouseMove(std::int32_t X, std::int32_t Y);
void ImageTitleMouseDown(MouseButton Button, std::int32_t X, std::int32_t Y);

// Pointer events in window client coordinates, routed to the topmost visible pane
// under the point and given to its handler in pane coordinates. A BitmapError that
// escapes a handler is shown in the error box and ends that handler. Each returns
// after the visible panes have been presented.
void DispatchMouseMove(std::int32_t x, std::int32_t y);
void DispatchMouseDown(MouseButton button, std::int32_t x, std::int32_t y);
void DispatchMouseUp(MouseButton button, std::int32_t x, std::int32_t y);
void DispatchDblClick(std::int32_t x, std::int32_t y);

// Whether a stage file chosen outside the game (the web page's new set) can be opened
// now: where the game could be at its title menu without leaving work behind, on the
// title screen, in play or on the stage select screen; not while a stage is being
// made in the editor.
bool CanOpenStageFileNow();
// Opens it as the title menu's open item opens a chosen file; a refused one is shown
// in the error box.
void DispatchOpenStageFile(const std::string& path);
// The title menu's save from outside the menu (the web page's new-set panel): true
// when the stages were written; a cancel or a failed write (shown in the error box)
// gives false.
bool DispatchSaveStageFile();
