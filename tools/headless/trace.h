// The runner's trace: one JSON object per presented frame, built from the game's own queries.
#pragma once

#include <string>

// The JSON line (without newline) for the frame being presented now.
std::string trace_frame_line();
// 1 when something happened in the frame being presented: a sound effect, a shell launched or
// an explosion (the sampled trace keeps such frames).
int trace_frame_has_events();
// Called once per presented frame after the line was taken (or would have been): resets the
// per-frame logs the game keeps (effects played, shells launched, explosions).
void trace_frame_done();
