// Contact sheets of the pack's pictures for review: one PNG per group (split into pages), every
// picture with all its frames over a checkerboard and its id underneath.
#pragma once

#include <string>

#include "tools/assetpack/pack.h"

// Writes DIR/<group>[_<page>].png for every group; 1 on success, 0 when a file failed.
int write_sheets(const Pack& pack, const std::string& dir);
