// The archive on disk: writes entries by id as a deterministic zip (id order, one fixed time
// stamp, deflate) through a temporary name, and reads an archive from outside with every entry
// name checked before use.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "assets/res_limits.h"

using ZipEntries = std::map<uint32_t, std::vector<uint8_t>>;

// The largest entry read or packed: the game drops anything bigger.
constexpr uint64_t ZIPIO_MAX_ENTRY = RES_MAX_ENTRY_BYTES;

// Writes path + ".tmp" and renames it onto path; on failure nothing is left under either name.
// 1 on success, else 0 with the reason in error.
int zipio_write(const ZipEntries& entries, const std::string& path, std::string& error);
// Reads every entry named by an id. Entries with other names are skipped with a note in
// skipped. 0 with the reason in error for an unreadable or damaged archive or entry, or an id
// named twice.
int zipio_read(const std::string& path, ZipEntries& out, std::vector<std::string>& skipped,
               std::string& error);
