// The art folder: files named by resource id (PNG frames with an optional text file, WAV or OGG
// sounds, OGG music, raw .bin entries) checked and turned into archive entries.
#pragma once

#include <string>
#include <vector>

#include "tools/pack/zipio.h"

// Everything a folder build reports: problems that stop it, and warnings that do not.
struct FolderReport {
  std::vector<std::string> errors;    // one line each, naming the file
  std::vector<std::string> warnings;  // ids the game never plays, and the like
};

// Reads every file of the folder into entries by id. 1 when every file is good (entries then
// holds them all); 0 with one line per problem in report.errors.
int folder_build(const std::string& dir, ZipEntries& entries, FolderReport& report);
