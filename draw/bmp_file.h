// Reading and writing Windows BMP files into surfaces.
#pragma once

#include <string>

#include "draw/surface.h"
#include "files/files.h"

// The error of a bitmap file that cannot be read or written, whether the file itself
// cannot be (the files layer's error) or its bytes are no picture we read: one type,
// whose message names the file and says what is wrong.
using BitmapError = FileError;

// Replaces the surface's size and pixels by the picture's, every pixel converted to
// 24-bit colour; the copy mode stays. Throws BitmapError and leaves the surface
// untouched when the file cannot be opened or is not a valid bitmap file.
void LoadBitmapFile(Surface& surface, const std::string& path);

// Decodes a BMP held in memory; `name` is used in error messages.
void DecodeBitmap(Surface& surface, const unsigned char* data, std::size_t size, const std::string& name);

// Writes the whole surface as an uncompressed 24-bit BMP, replacing any file of that
// name atomically. Throws BitmapError naming the file and the reason on failure.
void SaveBitmapFile(const Surface& surface, const std::string& path);

// Writes the surface as the same kind of file, straight into `path` and without
// waiting for the disk: for pictures that can be made again (the replay's shots),
// never for the user's files. A failure can leave a partial file; it throws
// BitmapError naming the file and the reason.
void WriteBitmapOutput(const Surface& surface, const std::string& path);
