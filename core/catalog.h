// The id catalog: every archive id the game's own tables name (pictures, sound effects, music),
// gathered from those tables, so the start-up check and the pack's tests never keep a second list.
#pragma once

#include <vector>

#include "assets/res.h"

// Every id, each once, in increasing order. Built on each call (the check and tests only).
std::vector<ResId> catalog_ids();
