// The art files and the stage file read at start, relative to the current directory.
#pragma once

namespace art {
inline constexpr const char* kLayout = "bmp/レイアウト.bmp";
inline constexpr const char* kBlock = "bmp/ブロック.bmp";
inline constexpr const char* kEmptyBlock = "bmp/空ブロック.bmp";
inline constexpr const char* kMisc = "bmp/雑用.bmp";
inline constexpr const char* kDigits = "bmp/数字.bmp";
inline constexpr const char* kClear = "bmp/クリア.bmp";
inline constexpr const char* kTitle = "bmp/タイトル.bmp";
inline constexpr const char* kStages = "bmp/面データ.bmp";
}  // namespace art
