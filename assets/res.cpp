#include "assets/res.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "assets/res_failed.h"
#include "assets/res_limits.h"
#include "core/file_check.h"
#include "core/heap.h"
#include "core/platform.h"
#include "core/sys.h"

namespace {

constexpr ResId FIRST_SOUND_ID = 256;
constexpr ResId LAST_SOUND_ID = 511;
// No entry of ours comes near this; a bigger claim is a damaged archive and counts as missing,
// so that it cannot make us allocate gigabytes.
constexpr zip_uint64_t MAX_ENTRY_SIZE = RES_MAX_ENTRY_BYTES;
constexpr int MISSING_MAX = 8192;
// Entries named by an id are found through an index made at opening, not by comparing every
// name; an archive with more entries than this (ours has under 2000) goes without the index, so
// a huge directory costs neither time at opening nor index memory.
constexpr zip_int64_t INDEX_MAX = zip_int64_t{1} << 16;
constexpr size_t NAME_DIGITS = 8;
constexpr int MISSING_SLOTS = 2 * MISSING_MAX;  // open-addressing set of recorded ids
static_assert((MISSING_SLOTS & (MISSING_SLOTS - 1)) == 0, "probe mask needs a power of two");

// An entry named by an id: the index of the first such entry in the archive's order.
struct IndexEntry {
  ResId id = 0;
  zip_uint64_t index = 0;
};

struct ResState {
  zip_t* zip = nullptr;           // reader over the archive file, or over bytes
  uint8_t* bytes = nullptr;       // res_open_bytes: the copy the reader reads
  std::vector<IndexEntry> index;  // the entries named by ids, by id
  int by_name = 0;                // 1: no index, every lookup compares the names
  uint32_t serial = 0;            // res_archive_serial
  std::array<uint8_t, RES_RAW_SIZE> raw_buffer{};
  // Ids asked for and not found, in the order first asked, and a set over them.
  std::array<ResId, MISSING_MAX> missing{};
  int missing_count = 0;
  std::array<int, MISSING_SLOTS> missing_set{};  // index into missing + 1; 0 empty
  int extractions = 0;                           // entries whose extraction was started
  ResImageLoader image_loader = nullptr;
  ResImageClaim image_claim = nullptr;
  ResSoundLoader sound_loader = nullptr;
};

ResState res;

// An extracted entry; the block is the caller's to free with res_free.
struct Entry {
  uint8_t* data = nullptr;
  size_t size = 0;
};

void record_missing(ResId id) {
  uint32_t slot = (id * 2654435761u) & (MISSING_SLOTS - 1);
  while (res.missing_set[slot] != 0) {
    if (res.missing[res.missing_set[slot] - 1] == id) return;
    slot = (slot + 1) & (MISSING_SLOTS - 1);
  }
  if (res.missing_count >= MISSING_MAX) return;
  res.missing[res.missing_count++] = id;
  res.missing_set[slot] = res.missing_count;
}

// The id a name spells as exactly eight hex digits in either case; 0 when it spells none.
int id_of_name(const char* name, ResId* id) {
  ResId value = 0;
  for (size_t i = 0; i < NAME_DIGITS; ++i) {
    const char c = name[i];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (digit < 0) return 0;  // also the end of a shorter name
    value = (value << 4) | static_cast<ResId>(digit);
  }
  if (name[NAME_DIGITS] != '\0') return 0;
  *id = value;
  return 1;
}

// Every entry named by an id, sorted by id with the first of equal names first: a lookup then
// finds what a search through the names in the archive's order finds first.
void build_index() {
  res.index.clear();
  res.by_name = 0;
  const zip_int64_t count = zip_get_num_entries(res.zip, 0);
  if (count > INDEX_MAX) {
    res.by_name = 1;
    return;
  }
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(res.zip, static_cast<zip_uint64_t>(i), 0);
    ResId id = 0;
    if (name && id_of_name(name, &id)) res.index.push_back({id, static_cast<zip_uint64_t>(i)});
  }
  std::stable_sort(res.index.begin(), res.index.end(),
                   [](const IndexEntry& a, const IndexEntry& b) { return a.id < b.id; });
}

// Entry names are the id as eight upper-case hex digits, with no folder; an archive may store
// them in either case, so the whole name is compared ignoring case.
zip_int64_t locate(ResId id) {
  if (!res.zip) return -1;
  if (!res.by_name) {
    const auto it =
        std::lower_bound(res.index.begin(), res.index.end(), id,
                         [](const IndexEntry& e, ResId wanted) { return e.id < wanted; });
    return it != res.index.end() && it->id == id ? static_cast<zip_int64_t>(it->index) : -1;
  }
  std::array<char, 16> name{};
  std::snprintf(name.data(), name.size(), "%08X", static_cast<unsigned>(id));
  return zip_name_locate(res.zip, name.data(), ZIP_FL_NOCASE);
}

// Reads the first bytes of a picture entry and asks the installed claim check whether what they
// claim can fit; music and sound ids, an entry that is not a picture, or one too short to say,
// pass, and so does everything while no check is installed.
int claim_fits(ResId id, zip_int64_t index) {
  if (id >= 1 && id <= LAST_SOUND_ID) return 1;
  if (!res.image_claim) return 1;
  std::array<uint8_t, RES_CLAIM_HEAD> head{};
  zip_file_t* file = zip_fopen_index(res.zip, static_cast<zip_uint64_t>(index), 0);
  if (!file) return 1;
  const zip_int64_t got = zip_fread(file, head.data(), head.size());
  zip_fclose(file);
  return got > 0 ? res.image_claim(head.data(), static_cast<size_t>(got)) : 1;
}

// Reads the entry whole; a short read, surplus data or a checksum failure is no entry.
int read_entry(zip_int64_t index, Entry& out) {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(res.zip, static_cast<zip_uint64_t>(index), 0, &st) != 0) return 0;
  if (!(st.valid & ZIP_STAT_SIZE) || st.size > MAX_ENTRY_SIZE) return 0;
  zip_file_t* file = zip_fopen_index(res.zip, static_cast<zip_uint64_t>(index), 0);
  if (!file) return 0;
  ++res.extractions;
  size_t size = static_cast<size_t>(st.size);
  auto* data = static_cast<uint8_t*>(heap_malloc(size ? size : 1));
  int ok = data != nullptr;
  if (ok && size) ok = zip_fread(file, data, size) == static_cast<zip_int64_t>(size);
  // Reading on to the end makes the reader check the entry's length and checksum.
  uint8_t extra = 0;
  if (ok) ok = zip_fread(file, &extra, 1) == 0;
  zip_fclose(file);
  if (!ok) {
    heap_free(data);
    return 0;
  }
  out.data = data;
  out.size = size;
  return 1;
}

// Finds and extracts the entry for id; a miss is recorded for the runner and remembered until
// the next scene entry, so it is not extracted again every frame. A picture whose header
// already claims more than the decoded-picture budget has room for is not extracted at all.
int find_entry(ResId id, Entry& out) {
  zip_int64_t index = locate(id);
  if (index >= 0 && claim_fits(id, index) && read_entry(index, out)) return 1;
  record_missing(id);
  res_failed_mark(id);
  return 0;
}

ResLoaded load_raw(const Entry& entry) {
  ResLoaded loaded;
  loaded.kind = RES_RAW;
  loaded.raw_size = std::min(entry.size, RES_RAW_SIZE);
  if (loaded.raw_size) std::memcpy(res.raw_buffer.data(), entry.data, loaded.raw_size);
  loaded.raw = res.raw_buffer.data();
  return loaded;
}

// Tries the image loader, then (for sound ids) the sound loader, each on the whole entry;
// whatever is neither ends in the raw buffer.
ResLoaded dispatch(ResId id, int keep, const Entry& entry) {
  ResLoaded loaded;
  if (entry.size) {
    if (res.image_loader) loaded.sprite = res.image_loader(entry.data, entry.size, id, keep);
    if (loaded.sprite) {
      loaded.kind = RES_IMAGE;
    } else if (id >= FIRST_SOUND_ID && id <= LAST_SOUND_ID && res.sound_loader) {
      loaded.sound_slot = res.sound_loader(entry.data, entry.size, id);
      if (loaded.sound_slot >= 0) loaded.kind = RES_SOUND;
    }
  }
  if (loaded.kind == RES_NONE) loaded = load_raw(entry);
  return loaded;
}

// The zip reader over a source; frees the source when it cannot open it.
zip_t* open_source(zip_source_t* source) {
  if (!source) return nullptr;
  zip_error_t error;
  zip_error_init(&error);
  zip_t* zip = zip_open_from_source(source, ZIP_RDONLY, &error);
  zip_error_fini(&error);
  if (!zip) zip_source_free(source);
  return zip;
}

// The archive file, read entry by entry as they are loaded; null when it cannot be opened, is
// empty or is bigger than the archive budget. Only a regular file is opened: a FIFO or device
// would block or never end.
zip_t* open_file(const std::string& path) {
  int64_t length = 0;
  std::FILE* file = file_open_regular(path.c_str(), &length);
  if (!file) return nullptr;
  if (length <= 0 || static_cast<uint64_t>(length) > RES_MAX_ARCHIVE_BYTES) {
    std::fclose(file);
    return nullptr;
  }
  // The source owns the file from here and closes it with the reader.
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_filep_create(file, 0, length, &error);
  zip_error_fini(&error);
  if (!source) {
    std::fclose(file);
    return nullptr;
  }
  return open_source(source);
}

}  // namespace

int res_open() {
  return res_open_file(plat_archive_path(sys_base_path()).c_str());
}

int res_open_file(const char* path) {
  res_close();
  res.zip = open_file(path ? path : "");
  if (res.zip) build_index();
  return res.zip ? 1 : 0;
}

int res_open_bytes(const uint8_t* data, size_t size) {
  res_close();
  if (!data || size == 0) return 0;
  auto* block = static_cast<uint8_t*>(std::malloc(size));
  if (!block) return 0;
  std::memcpy(block, data, size);
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(block, size, 0, &error);
  zip_error_fini(&error);
  res.zip = open_source(source);
  if (!res.zip) {
    std::free(block);
    return 0;
  }
  res.bytes = block;
  build_index();
  return 1;
}

void res_close() {
  ++res.serial;
  res_failed_forget();  // failures belong to the archive they came from
  if (res.zip) zip_discard(res.zip);
  res.zip = nullptr;
  res.index = {};
  res.by_name = 0;
  std::free(res.bytes);
  res.bytes = nullptr;
}

uint32_t res_archive_serial() {
  return res.serial;
}

ResLoaded res_load(ResId id, int keep) {
  Entry entry;
  if (res_failed_known(id) || !find_entry(id, entry)) return ResLoaded{};
  ResLoaded loaded = dispatch(id, keep, entry);
  heap_free(entry.data);
  return loaded;
}

ResLoaded res_load_kept(ResId id) {
  return res_load(id, 1);
}

uint8_t* res_extract(ResId id, size_t* size) {
  Entry entry;
  if (!res_failed_known(id)) find_entry(id, entry);
  if (size) *size = entry.size;
  return entry.data;
}

void res_free(void* block) {
  heap_free(block);
}

void res_set_image_loader(ResImageLoader loader) {
  res.image_loader = loader;
}
void res_set_image_claim(ResImageClaim claim) {
  res.image_claim = claim;
}
void res_set_sound_loader(ResSoundLoader loader) {
  res.sound_loader = loader;
}

int res_missing_count() {
  return res.missing_count;
}

ResId res_missing_id(int index) {
  return index >= 0 && index < res.missing_count ? res.missing[index] : 0;
}

void res_note_missing(ResId id) {
  record_missing(id);
}

int res_extraction_count() {
  return res.extractions;
}

int res_entry_count() {
  const zip_int64_t n = res.zip ? zip_get_num_entries(res.zip, 0) : 0;
  return n > 0 ? static_cast<int>(std::min<zip_int64_t>(n, zip_int64_t{1} << 30)) : 0;
}

int res_has(ResId id) {
  return locate(id) >= 0 ? 1 : 0;
}
