// Work kept apart: runs one piece of work in a child process, so that outside input which
// crashes or hangs a library (a sound decoder) takes only the child with it.
#pragma once

#include <functional>
#include <string>

enum ApartResult {
  APART_DONE,       // the work returned 1
  APART_REFUSED,    // the work returned 0; reason holds what it wrote there
  APART_CRASHED,    // the child died of a signal
  APART_TIMED_OUT,  // the work ran past its time and was stopped
  APART_NO_CHILD,   // no child process could be started
};

// Runs work in a child process and waits for it, at most seconds; the child's effects on memory
// stay in the child. Where there are no child processes the work runs here.
ApartResult apart_run(const std::function<int(std::string& reason)>& work, unsigned seconds,
                      std::string& reason);
