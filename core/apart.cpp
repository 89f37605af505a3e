#include "core/apart.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

constexpr size_t REASON_MAX = 512;

}  // namespace

#ifdef _WIN32
ApartResult apart_run(const std::function<int(std::string& reason)>& work, unsigned,
                      std::string& reason) {
  return work(reason) ? APART_DONE : APART_REFUSED;
}
#else
namespace {

// What the child wrote, up to its end.
std::string read_reason(int fd) {
  std::string reason;
  char buf[256];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || reason.size() > REASON_MAX) break;
    reason.append(buf, static_cast<size_t>(n));
  }
  return reason.substr(0, REASON_MAX);
}

int wait_for(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return status;
}

// The child: dies plainly of whatever the work does (no crash handler of the parent's, a
// sanitizer's or a fuzzer's, reports it or writes files for it), and is stopped by the alarm.
[[noreturn]] void run_child(const std::function<int(std::string& reason)>& work, unsigned seconds,
                            int fd) {
  for (int sig : {SIGFPE, SIGSEGV, SIGBUS, SIGILL, SIGABRT}) std::signal(sig, SIG_DFL);
  alarm(seconds);
  std::string reason;
  const int ok = work(reason);
  const ssize_t sent = write(fd, reason.data(), std::min(reason.size(), REASON_MAX));
  _exit(ok && sent >= 0 ? 0 : 1);
}

}  // namespace

ApartResult apart_run(const std::function<int(std::string& reason)>& work, unsigned seconds,
                      std::string& reason) {
  int fds[2];
  if (pipe(fds) != 0) return APART_NO_CHILD;
  std::fflush(nullptr);  // nothing buffered is written twice
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    run_child(work, seconds, fds[1]);
  }
  close(fds[1]);
  reason = child > 0 ? read_reason(fds[0]) : std::string();
  close(fds[0]);
  const int status = child > 0 ? wait_for(child) : -1;
  if (status < 0) return APART_NO_CHILD;
  if (WIFEXITED(status)) return WEXITSTATUS(status) == 0 ? APART_DONE : APART_REFUSED;
  return WTERMSIG(status) == SIGALRM ? APART_TIMED_OUT : APART_CRASHED;
}
#endif
