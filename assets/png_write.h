// Screen shots as PNG files: 8-bit RGB, written a row at a time through zlib, so that the game
// and the runner need no image library to save what they show.
#pragma once

#include <cstdint>

// Writes width x height pixels (0xAARRGGBB, alpha ignored; rows pitch bytes apart) to path.
// 0 on success; -1 when the size is not a picture's, the file cannot be written, or the disc
// fills. A regular file that failed part-way is removed, so no half picture is left behind.
int png_write(const char* path, const uint32_t* pixels, int width, int height, int pitch);
