// Where the editor draws on the block menu pane: its strip over the panel's button
// column, the two places of its buttons, and the buttons' pictures in miscSheet.
#pragma once

#include "draw/surface.h"

// Black while building and recording; it also covers the panel's ten columns right of
// the buttons.
constexpr Rect kEditorStrip{172, 168, 250, 336};
// Black while a slot is chosen: exactly the part of the panel art the write restores.
constexpr Rect kSlotStrip{172, 168, 240, 336};
// The panel art under kSlotStrip, where it lies in workField (380 pixels right of its
// place on the pane).
constexpr Rect kPanelArtUnderSlotStrip{552, 168, 620, 336};

constexpr Rect kUpperButtonPlace{192, 192, 240, 240};
constexpr Rect kLowerButtonPlace{192, 264, 240, 312};

// The editor's buttons in miscSheet.
constexpr Rect kNextButton{0, 56, 48, 104};
constexpr Rect kFinishButton{48, 56, 96, 104};
constexpr Rect kClearButton{96, 56, 144, 104};  // clears the build, and later the recording
constexpr Rect kWriteButton{144, 56, 192, 104};
