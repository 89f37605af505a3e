// Start-up and the exit handler: the platform, archive, settings store, audio, window and input
// brought up in their fixed order, and released in reverse when the process ends.
#pragma once

#include <array>
#include <cstddef>

// Brings up the platform, archive, settings store, audio, window and input; 1 on success.
int sys_startup(const char* title);
// The exit handler, registered with atexit by sys_startup.
void sys_shutdown();
// The sizes of the large blocks a battle set-up holds at once, which sys_startup has the heap
// make ready (heap_prepare) so the first battle finds them: all of them for the software
// renderer, the first SYS_BATTLE_BLOCKS_ANY_RENDERER where the renderer keeps textures itself.
std::array<size_t, 6> sys_battle_blocks();
constexpr int SYS_BATTLE_BLOCKS_ANY_RENDERER = 3;
