// tollvane-pack: builds a Resource.zip from a folder of art named by resource id, and unpacks an
// archive back into such a folder so artists can start from an existing pack.
//   tollvane-pack DIR --out Resource.zip
//   tollvane-pack --unpack Resource.zip DIR
// Exit status: 0 done, 1 bad input (each problem on its own line, naming its file), 2 usage.
#include <cstdio>
#include <string>

#include "tools/pack/folder.h"
#include "tools/pack/unpack.h"
#include "tools/pack/zipio.h"

namespace {

struct Options {
  std::string dir;
  std::string zip;
  int unpack = 0;
};

int usage() {
  std::fprintf(stderr,
               "usage: tollvane-pack DIR --out Resource.zip\n"
               "       tollvane-pack --unpack Resource.zip DIR\n");
  return 2;
}

int parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    if (a == "--out" && i + 1 < argc && o.zip.empty()) {
      o.zip = argv[++i];
    } else if (a == "--unpack" && i + 2 < argc && o.zip.empty()) {
      o.unpack = 1;
      o.zip = argv[++i];
      o.dir = argv[++i];
    } else if (!a.empty() && a[0] != '-' && o.dir.empty()) {
      o.dir = a;
    } else {
      return 0;
    }
  }
  return !o.dir.empty() && !o.zip.empty();
}

void print_lines(const std::vector<std::string>& lines, const char* prefix) {
  for (const std::string& l : lines)
    std::fprintf(stderr, "tollvane-pack: %s%s\n", prefix, l.c_str());
}

int pack(const Options& o) {
  ZipEntries entries;
  FolderReport report;
  int ok = folder_build(o.dir, entries, report);
  print_lines(report.warnings, "warning: ");
  if (!ok) {
    print_lines(report.errors, "");
    std::fprintf(stderr, "tollvane-pack: %s not written\n", o.zip.c_str());
    return 1;
  }
  std::string error;
  if (!zipio_write(entries, o.zip, error)) {
    print_lines({error}, "");
    return 1;
  }
  std::printf("tollvane-pack: %zu entries written to %s\n", entries.size(), o.zip.c_str());
  return 0;
}

int unpack(const Options& o) {
  UnpackReport report;
  std::string error;
  int ok = unpack_archive(o.zip, o.dir, report, error);
  print_lines(report.notes, "note: ");
  if (!ok) {
    print_lines({error}, "");
    return 1;
  }
  std::printf("tollvane-pack: %d pictures, %d sounds, %d music tracks, %d raw entries in %s\n",
              report.pictures, report.sounds, report.music, report.raw, o.dir.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) return usage();
  return o.unpack ? unpack(o) : pack(o);
}
