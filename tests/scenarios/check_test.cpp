// The operator's check (tollvane --check) and the id catalog it checks against: the catalog is
// exactly what our pack holds; the check passes our pack and a fresh preference folder, and
// fails, naming the id or the file, for a missing or damaged entry, an archive that is too large
// or no readable file, and a store that cannot be read or written, returning at once on a FIFO.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <zip.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "assets/res_limits.h"
#include "audio/snd.h"
#include "core/catalog.h"
#include "core/logo_art.h"
#include "scenes/title_art.h"
#include "tests/support/headless.h"

namespace fs = std::filesystem;

namespace {

const std::string OUR_PACK = std::string(TV_BUILD_DIR) + "/Resource.zip";

std::string hex_id(ResId id) {
  char name[16];
  std::snprintf(name, sizeof name, "%08X", static_cast<unsigned>(id));
  return name;
}

// Every entry name of an archive, as ids; an entry not named by an id is kept as its name.
std::set<std::string> entry_names(const std::string& path) {
  std::set<std::string> names;
  int error = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (!z) return names;
  for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
    names.insert(zip_get_name(z, static_cast<zip_uint64_t>(i), 0));
  zip_close(z);
  return names;
}

TEST(Catalog, IsExactlyWhatOurPackHolds) {
  const std::set<std::string> pack = entry_names(OUR_PACK);
  ASSERT_FALSE(pack.empty()) << OUR_PACK;
  std::set<std::string> catalog;
  for (ResId id : catalog_ids()) catalog.insert(hex_id(id));
  for (const std::string& id : catalog) EXPECT_TRUE(pack.count(id)) << "our pack lacks " << id;
  // Nothing is allowed beyond the catalog: an entry the game never asks for is dead weight, or
  // a table the catalog has not gathered.
  for (const std::string& name : pack) EXPECT_TRUE(catalog.count(name)) << "uncatalogued " << name;
}

TEST(Catalog, HoldsEachKindOnceInOrder) {
  const std::vector<ResId> ids = catalog_ids();
  EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
  EXPECT_EQ(std::count(ids.begin(), ids.end(), ResId{0}), 0);
  const auto in = [&ids](ResId lo, ResId hi) {
    return std::count_if(ids.begin(), ids.end(), [=](ResId id) { return id >= lo && id <= hi; });
  };
  EXPECT_EQ(in(1, 255), static_cast<long>(SND_MUSIC_IDS.size()));
  EXPECT_EQ(in(256, 511), SND_SOUNDS);
}

// Ids the cases below take out or damage: one of each kind.
const ResId PICTURE = LOGO_PICTURES[0];
const ResId SOUND = SND_COIN;
const ResId MUSIC = SND_MUSIC_IDS[0];
const ResId CRC_PICTURE = TITLE_PICTURE;

const std::string GARBAGE = "these bytes are neither a picture nor a sound";

// A copy of our pack with entries removed and others replaced by the given bytes; unchanged
// entries are copied without being compressed again.
void write_variant(const std::string& path, const std::vector<ResId>& removed,
                   const std::map<ResId, std::string>& replaced) {
  fs::copy_file(OUR_PACK, path);
  int error = 0;
  zip_t* z = zip_open(path.c_str(), 0, &error);
  ASSERT_NE(z, nullptr);
  for (ResId id : removed) zip_delete(z, zip_name_locate(z, hex_id(id).c_str(), 0));
  for (const auto& [id, bytes] : replaced) {
    zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
    ASSERT_EQ(zip_file_replace(z, zip_name_locate(z, hex_id(id).c_str(), 0), src, 0), 0);
  }
  ASSERT_EQ(zip_close(z), 0);
}

// Flips a byte in the middle of an entry's stored data, so its checksum no longer holds.
void flip_entry_data(const std::string& path, ResId id) {
  std::string bytes = read_file(path);
  const std::string header = std::string("PK\x03\x04", 4);
  for (size_t at = bytes.find(header); at != std::string::npos; at = bytes.find(header, at + 1)) {
    const auto u16 = [&](size_t o) {
      return uint8_t(bytes[at + o]) | uint8_t(bytes[at + o + 1]) << 8;
    };
    const size_t name_len = u16(26), extra_len = u16(28);
    const uint32_t comp = u16(18) | uint32_t(u16(20)) << 16;
    if (bytes.compare(at + 30, name_len, hex_id(id)) != 0) continue;
    bytes[at + 30 + name_len + extra_len + comp / 2] ^= 0x5A;
    std::ofstream(path, std::ios::binary) << bytes;
    return;
  }
  FAIL() << "no entry " << hex_id(id);
}

// One check run: the game's executable stands in bin/ beside whatever the case puts at
// bin/Resource.zip, and the preference folder lies under data/ (XDG_DATA_HOME).
struct CheckRun {
  std::string dir = make_run_dir();
  std::string archive() const { return dir + "/bin/Resource.zip"; }
  std::string data() const { return dir + "/data"; }
  std::string prefs() const { return data() + "/qelta/Tollvane Arcade"; }
  std::string store() const { return prefs() + "/EEPROM.bin"; }
};

struct CheckResult {
  int status = -1;
  std::string out;
};

// The game in the run's own folder: a hard link where the file system allows, else a copy.
CheckResult run_check(const CheckRun& run) {
  const std::string game = run.dir + "/bin/tollvane";
  std::error_code ec;
  fs::create_hard_link(std::string(TV_BUILD_DIR) + "/tollvane", game, ec);
  if (ec) fs::copy_file(std::string(TV_BUILD_DIR) + "/tollvane", game);
  // A hang fails the case after a minute instead of stalling the whole run.
  const std::string cmd = "XDG_DATA_HOME='" + run.data() + "' timeout 60 '" + game + "' --check";
  CheckResult r;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return r;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) r.out.append(buf, n);
  const int status = pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

struct CheckCase {
  const char* name;
  std::function<void(const CheckRun&)> setup;  // the run's bin/ and data/ exist, empty
  int status;
  std::vector<std::string> said;  // lines or parts of lines the report must hold
};

void link_our_pack(const CheckRun& run) {
  fs::create_symlink(OUR_PACK, run.archive());
}

const std::vector<CheckCase>& cases() {
  static const std::vector<CheckCase> all = {
      {"our pack and a fresh preference folder",
       link_our_pack,
       0,
       {"Resource.zip: ",
        "  readable, " + std::to_string(entry_names(OUR_PACK).size()) + " entries\n",
        "  not written yet", "  writable\n", "all well\n"}},
      {"our pack and a store of the factory settings",
       [](const CheckRun& run) {
         link_our_pack(run);
         fs::create_directories(run.prefs());
         const std::vector<uint8_t> store = factory_store();
         std::ofstream(run.store(), std::ios::binary)
             .write(reinterpret_cast<const char*>(store.data()), std::streamsize(store.size()));
       },
       0,
       {"  readable\n", "  writable\n", "all well\n"}},
      {"an entry of each kind missing",
       [](const CheckRun& run) {
         write_variant(run.archive(), {PICTURE, SOUND, MUSIC}, {});
       },
       1,
       {"  missing " + hex_id(PICTURE) + " (picture)\n",
        "  missing " + hex_id(SOUND) + " (sound)\n", "  missing " + hex_id(MUSIC) + " (music)\n",
        "3 problems\n"}},
      {"an entry of each kind that does not decode",
       [](const CheckRun& run) {
         write_variant(run.archive(), {}, {{PICTURE, GARBAGE}, {SOUND, GARBAGE}, {MUSIC, GARBAGE}});
       },
       1,
       {"  damaged " + hex_id(PICTURE) + " (picture)\n",
        "  damaged " + hex_id(SOUND) + " (sound)\n", "  damaged " + hex_id(MUSIC) + " (music)\n",
        "3 problems\n"}},
      {"an entry whose checksum fails",
       [](const CheckRun& run) {
         write_variant(run.archive(), {}, {});
         flip_entry_data(run.archive(), CRC_PICTURE);
       },
       1,
       {"  damaged " + hex_id(CRC_PICTURE) + " (picture)\n", "1 problem\n"}},
      {"a sound that crashes the decoder",
       [](const CheckRun& run) {
         const std::string crashes =
             read_file(TV_SOURCE_DIR "/tests/tools/data/vorbis_setup_divides_by_zero.ogg");
         write_variant(run.archive(), {}, {{SOUND, crashes}});
       },
       1,
       {"  damaged " + hex_id(SOUND) + " (sound): its Vorbis set-up would crash the decoder",
        "1 problem\n"}},
      {"no archive", [](const CheckRun&) {}, 1, {"  unreadable: not found\n"}},
      {"an archive larger than the game reads (sparse: no disk used)",
       [](const CheckRun& run) {
         std::ofstream(run.archive()).put('P');
         fs::resize_file(run.archive(), RES_MAX_ARCHIVE_BYTES + 1);
       },
       1,
       {"  too large: " + std::to_string(RES_MAX_ARCHIVE_BYTES + 1) + " bytes"}},
      {"a folder as the archive",
       [](const CheckRun& run) { fs::create_directory(run.archive()); },
       1,
       {"  unreadable: a folder"}},
      {"a FIFO as the archive",
       [](const CheckRun& run) { ASSERT_EQ(mkfifo(run.archive().c_str(), 0600), 0); },
       1,
       {"  unreadable: not an ordinary file"}},
      {"a file where the preference folder would be made",
       [](const CheckRun& run) {
         link_our_pack(run);
         fs::remove(run.data());
         std::ofstream(run.data()) << "not a folder";
       },
       1,
       {"EEPROM.bin: (no preference folder)\n", "  unwritable"}},
      {"a folder where the store's temporary file is made",
       [](const CheckRun& run) {
         link_our_pack(run);
         fs::create_directories(run.store() + ".tmp");
       },
       1,
       {"  unwritable: a file cannot be made beside it\n", "1 problem\n"}},
      {"a FIFO as the store",
       [](const CheckRun& run) {
         link_our_pack(run);
         fs::create_directories(run.prefs());
         ASSERT_EQ(mkfifo(run.store().c_str(), 0600), 0);
       },
       1,
       {"  unreadable: not an ordinary file"}},
  };
  return all;
}

TEST(Check, ReportsEveryProblemAndExitsOneOnAny) {
  for (const CheckCase& c : cases()) {
    SCOPED_TRACE(c.name);
    const CheckRun run;
    fs::create_directories(run.dir + "/bin");
    fs::create_directories(run.data());
    c.setup(run);
    const CheckResult r = run_check(run);
    EXPECT_EQ(r.status, c.status) << r.out;
    EXPECT_NE(r.out.find("Resource.zip: " + run.archive() + "\n"), std::string::npos) << r.out;
    for (const std::string& s : c.said) EXPECT_NE(r.out.find(s), std::string::npos) << s << r.out;
    fs::remove_all(run.dir);
  }
}

// The store is looked at and a file is made beside it, but the store itself keeps its bytes and
// nothing is left beside it.
TEST(Check, LeavesTheStoreAsItWas) {
  const CheckRun run;
  fs::create_directories(run.dir + "/bin");
  fs::create_directories(run.prefs());
  link_our_pack(run);
  const std::vector<uint8_t> store = factory_store({{100, 7}});
  std::ofstream(run.store(), std::ios::binary)
      .write(reinterpret_cast<const char*>(store.data()), std::streamsize(store.size()));
  const CheckResult r = run_check(run);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("EEPROM.bin: " + run.store() + "\n"), std::string::npos) << r.out;
  EXPECT_EQ(read_file(run.store()), std::string(store.begin(), store.end()));
  EXPECT_EQ(std::distance(fs::directory_iterator(run.prefs()), fs::directory_iterator()), 1);
  fs::remove_all(run.dir);
}

}  // namespace
