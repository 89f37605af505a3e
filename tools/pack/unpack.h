// The reverse of a folder build: every entry of an archive written as the art folder's files,
// so an artist can start from an existing pack.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetpack/draw.h"

// One file of the folder: PNG pixels or plain bytes.
struct UnpackFile {
  std::string name;  // built from the validated id only, never from the archive
  int is_png = 0;
  Canvas pixels;               // when is_png
  std::vector<uint8_t> bytes;  // otherwise
};

struct UnpackReport {
  std::vector<std::string> notes;  // entries kept as raw bytes and why, names skipped
  int pictures = 0, sounds = 0, music = 0, raw = 0;
};

// The files for one entry. A picture the folder form cannot hold exactly (8- or 16-bit, keyed
// with another colour, frames with differing anchors, damaged) and any other unknown content
// becomes one .bin of the entry's bytes, with the reason in note.
std::vector<UnpackFile> unpack_entry(uint32_t id, const std::vector<uint8_t>& bytes,
                                     std::string& note);
// Writes every entry of the archive into dir, which must be new or empty (created when new).
// 0 with a one-line reason in error for a damaged archive or a failed write; the files written
// so far are then removed again.
int unpack_archive(const std::string& zip, const std::string& dir, UnpackReport& report,
                   std::string& error);
