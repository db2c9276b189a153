// PNG files of the game's pictures (screenshots), written so that nobody
// ever sees a torn one: the bytes go to a temporary file beside the target,
// which takes the target's name only once it is complete. A write that
// fails (a full disk, a file-size limit) removes the temporary file and
// leaves whatever was at the target untouched.
#pragma once

#include <string>

namespace engine {

// 32-bit pixels as SDL's ARGB8888 keeps them: one 0xAARRGGBB word each.
struct PixelRows {
  const void* pixels = nullptr;
  int width = 0, height = 0;
  int pitch = 0;  // bytes from the start of one row to the next
};

enum class Overwrite {
  Replace,  // a file already at the target is replaced
  Never,    // a file or folder already at the target fails the write
};

// Why a picture cannot be written at path, or empty: no path, a NUL in it,
// a folder or a device at it, no folder to hold it. The path is not named.
std::string checkPicturePath(const std::string& path);

// Writes the rows as an opaque RGB PNG at a fast compression level. The
// error message (naming the path and the cause), or empty.
std::string writePng(const std::string& path, const PixelRows& rows, Overwrite mode = Overwrite::Replace);

}  // namespace engine
