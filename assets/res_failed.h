// Failed-entry memory: archive ids whose entry could not be loaded (absent, damaged, over a limit,
// not a picture where one was wanted) since the last scene entry, so a bad entry is extracted once
// a scene rather than once a frame.
#pragma once

#include <cstdint>

// Most ids remembered between two scene entries; further failures are simply retried.
constexpr int RES_FAILED_MAX = 4096;

// Remembers id as failed (until res_failed_forget).
void res_failed_mark(uint32_t id);
// 1 when id failed since the last res_failed_forget.
int res_failed_known(uint32_t id);
// Forgets every failure; called when a scene entry empties the sprite cache.
void res_failed_forget();
// Ids remembered now (tests).
int res_failed_count();
