// Careful file access for outside input: reads only from regular files (a FIFO, device or folder
// is refused at once instead of blocking or reading without end), and creates temporary files
// without following whatever link stands at their name.
#pragma once

#include <cstdint>
#include <cstdio>

// Opens path for reading when it is a regular file (links to one are followed); null for
// anything else or when it cannot be opened. With size, its length in bytes is stored there.
// Never blocks on a FIFO.
std::FILE* file_open_regular(const char* path, int64_t* size);
// 1 when path is a regular file that can be opened for reading, 0 otherwise.
int file_is_regular(const char* path);
// Creates path afresh for writing: a stale file or link at the name is removed, then the file is
// created exclusively and without following links, so a write can never land in another file. Null
// when that fails.
std::FILE* file_create_fresh(const char* path);
// Pushes what was written to f through to the disk (fflush, then fsync or _commit), so that a
// power cut after it cannot lose those bytes; 1 when both succeed.
int file_sync(std::FILE* f);
// Removes the file or link at path (a link itself, not its target; never a folder); 1 when
// something was removed.
int file_remove(const char* path);
