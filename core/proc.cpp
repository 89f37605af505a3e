/*
 * Answers questions about the running process from the operating system, with one build for
 * Windows and one for POSIX systems chosen by _WIN32. Memory figures are in kilobytes and come
 * back as -1 when the system call fails; thread processor time is in microseconds.
 * proc_make_temp_dir returns the new folder's path, or an empty string when no folder could be
 * made.
 */
#include "core/proc.h"

#include <cstdio>
#include <filesystem>

#ifdef _WIN32
#include <windows.h>
// psapi.h needs windows.h first.
#include <psapi.h>

#include <random>
#else
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>
#endif

#ifdef _WIN32
namespace {

PROCESS_MEMORY_COUNTERS memory_counters() {
  PROCESS_MEMORY_COUNTERS pmc{};
  // A cb of 0 marks the failed call, and both memory readers then return -1.
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc)) pmc.cb = 0;
  return pmc;
}

}  // namespace

long proc_resident_kb() {
  const PROCESS_MEMORY_COUNTERS pmc = memory_counters();
  return pmc.cb ? static_cast<long>(pmc.WorkingSetSize / 1024) : -1;
}

long proc_peak_resident_kb() {
  const PROCESS_MEMORY_COUNTERS pmc = memory_counters();
  return pmc.cb ? static_cast<long>(pmc.PeakWorkingSetSize / 1024) : -1;
}

// Thread times come in 100-nanosecond units.
double proc_thread_cpu_us() {
  FILETIME created, exited, kernel, user;
  if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return 0.0;
  const auto units = [](const FILETIME& t) {
    return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) |
                               t.dwLowDateTime);
  };
  // Kernel plus user time, in 100-nanosecond units, divided by 10: 25,000,000 units give 2,500,000
  // microseconds.
  return (units(kernel) + units(user)) / 10.0;
}

// No mkdtemp here: random suffixes until create_directory makes a folder that was not there.
std::string proc_make_temp_dir(const std::string& prefix) {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) return "";
  std::random_device seed;
  // create_directory returns false when the name already exists, so a clash just tries another
  // suffix; after 100 failures the result is empty.
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(seed()));
    const std::filesystem::path dir = base / (prefix + suffix);
    if (std::filesystem::create_directory(dir, ec)) return dir.string();
  }
  return "";
}
#else
// /proc/self/statm's second field is resident pages.
long proc_resident_kb() {
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return -1;
  long size = 0, resident = -1;
  if (std::fscanf(f, "%ld %ld", &size, &resident) != 2) resident = -1;
  std::fclose(f);
  // Resident pages times the page size in kilobytes: 3000 pages of 4096 bytes give 3000 × 4 =
  // 12000.
  return resident < 0 ? -1 : resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long proc_peak_resident_kb() {
  rusage usage{};
  // ru_maxrss is taken as kilobytes, the unit Linux reports it in.
  return getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_maxrss : -1;
}

double proc_thread_cpu_us() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

std::string proc_make_temp_dir(const std::string& prefix) {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) return "";
  std::string pattern = (base / (prefix + "XXXXXX")).string();
  // mkdtemp replaces the six X characters in place and creates the folder, so on success pattern
  // already holds the new path.
  return mkdtemp(pattern.data()) ? pattern : "";
}
#endif
