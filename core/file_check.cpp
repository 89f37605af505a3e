#include "core/file_check.h"

#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifndef _WIN32
// Opening a FIFO for reading waits for a writer unless the open is non-blocking; the flag is
// cleared again once the descriptor is known to be a regular file.
int open_regular_fd(const char* path, int64_t* size) {
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  const int flags = fcntl(fd, F_GETFL);
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 ||
      fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    close(fd);
    return -1;
  }
  if (size) *size = static_cast<int64_t>(st.st_size);
  return fd;
}
#endif

}  // namespace

std::FILE* file_open_regular(const char* path, int64_t* size) {
  if (!path || !*path) return nullptr;
#ifdef _WIN32
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
  std::FILE* f = std::fopen(path, "rb");
  if (f && size) *size = static_cast<int64_t>(std::filesystem::file_size(path, ec));
  return f;
#else
  const int fd = open_regular_fd(path, size);
  if (fd < 0) return nullptr;
  std::FILE* f = fdopen(fd, "rb");
  if (!f) close(fd);
  return f;
#endif
}

int file_is_regular(const char* path) {
  std::FILE* f = file_open_regular(path, nullptr);
  if (!f) return 0;
  std::fclose(f);
  return 1;
}

int file_remove(const char* path) {
  if (!path || !*path) return 0;
  std::error_code ec;
  // A folder is never taken away: it is no file of ours, and the create that follows fails.
  if (std::filesystem::is_directory(std::filesystem::symlink_status(path, ec))) return 0;
  return std::filesystem::remove(path, ec) ? 1 : 0;
}

std::FILE* file_create_fresh(const char* path) {
  if (!path || !*path) return nullptr;
  file_remove(path);
#ifdef _WIN32
  return std::fopen(path, "wbx");
#else
  const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  std::FILE* f = fdopen(fd, "wb");
  if (!f) close(fd);
  return f;
#endif
}

int file_sync(std::FILE* f) {
  if (std::fflush(f) != 0) return 0;
#ifdef _WIN32
  return _commit(_fileno(f)) == 0;
#else
  return fsync(fileno(f)) == 0;
#endif
}
