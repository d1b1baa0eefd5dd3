// The colours the pictures share, so that the field, the panel, the sheets and
// the title belong together.
#pragma once

#include "tools/art/canvas.h"

namespace palette {
// The play field: a deep blue-grey well.
inline constexpr Rgb kCell{27, 33, 51};
inline constexpr Rgb kCellLight{39, 47, 71};
inline constexpr Rgb kCellDark{17, 21, 34};
// The wall stone of the border ring and of every wall cell.
inline constexpr Rgb kStone{80, 86, 102};
// The block menu panel.
inline constexpr Rgb kPanel{22, 25, 37};
inline constexpr Rgb kPanelLine{44, 50, 72};
// Keys and their glyphs.
inline constexpr Rgb kKey{52, 60, 88};
inline constexpr Rgb kGlyph{236, 240, 250};
inline constexpr Rgb kLabel{176, 186, 212};
inline constexpr Rgb kGold{250, 204, 64};
// The counters.
inline constexpr Rgb kCounter{9, 11, 18};
inline constexpr Rgb kCounterRim{70, 80, 110};
inline constexpr Rgb kDigit{240, 244, 252};
inline constexpr Rgb kDigitZero{96, 104, 128};
}  // namespace palette
