// The main window's start-up, shut-down and the event handlers of its three panes.
#pragma once

#include <cstdint>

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
