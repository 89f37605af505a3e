// The process's view of itself: memory, processor time and private temporary folders, each
// from the operating system's own calls (POSIX or Windows). The runner's figures, the game's
// frame log and a replay's scratch store come from here.
#pragma once

#include <string>

// Resident memory now, in kilobytes; -1 when it cannot be read.
long proc_resident_kb();
// The most resident memory the process has had, in kilobytes; -1 when it cannot be read.
long proc_peak_resident_kb();
// Processor time of the calling thread, in microseconds.
double proc_thread_cpu_us();
// Makes a new empty folder named prefix plus a unique suffix inside the system's temporary
// folder; its path, or "" when none could be made.
std::string proc_make_temp_dir(const std::string& prefix);
