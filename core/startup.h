// Start-up and the exit handler: the platform, archive, settings store, audio, window and input
// brought up in their fixed order, and released in reverse when the process ends.
#pragma once

// Brings up the platform, archive, settings store, audio, window and input; 1 on success.
int sys_startup(const char* title);
// The exit handler, registered with atexit by sys_startup.
void sys_shutdown();
