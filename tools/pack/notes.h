// A picture's text file beside its PNG frames: one setting a line, "#" starts a comment.
//   depth 24|32   32 (the default): frames with alpha; 24: one opaque frame (screens)
//   key FF0000    a 24-bit picture whose pure red pixels are transparent (ground pictures)
//   anchor X Y    the point drawn at the drawing position, every frame (default 0 0; 32-bit)
//   ms T [T ...]  display time of each frame in milliseconds; one value serves every frame
//                 (default 100; 32-bit)
#pragma once

#include <string>
#include <vector>

struct PictureNotes {
  int depth = 32;
  int keyed = 0;  // 1: pure red 0xFF0000 is transparent (depth 24)
  int ax = 0;
  int ay = 0;
  std::vector<int> ms;  // empty: 100 for every frame
  // Where each setting was given (0: not given), so frame-count checks can name the line.
  int depth_line = 0;
  int key_line = 0;
  int anchor_line = 0;
  int ms_line = 0;
};

// Limits of the values, so that every picture the text describes is one the game reads.
constexpr int NOTES_MAX_MS = 600000;
constexpr int NOTES_MAX_ANCHOR = 100000;
constexpr int NOTES_DEFAULT_MS = 100;
constexpr unsigned NOTES_KEY = 0xFF0000;  // the one transparent colour the game's grounds use
constexpr size_t NOTES_MAX_BYTES = 65536;

// Reads a text file; 0 with "line N: what is wrong" in error.
int notes_parse(const std::string& text, PictureNotes& out, std::string& error);
// Checks the settings against the picture's number of frames; 0 with "line N: ..." in error.
int notes_fit(const PictureNotes& notes, int frames, std::string& error);
// The text file for the settings (only those that differ from the defaults); "" when none do.
std::string notes_format(const PictureNotes& notes);
