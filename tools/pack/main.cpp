// tollvane-pack: builds a Resource.zip from a folder of art named by resource id, and unpacks an
// archive back into such a folder so artists can start from an existing pack.
//   tollvane-pack DIR --out Resource.zip
//   tollvane-pack --unpack Resource.zip DIR
//   tollvane-pack --help | --version
// Exit status: 0 done, 1 bad input (each problem on its own line, naming its file), 2 usage.
#include <cstdio>
#include <string>

#include "core/cli.h"
#include "tools/pack/folder.h"
#include "tools/pack/unpack.h"
#include "tools/pack/zipio.h"

namespace {

struct Options {
  std::string dir;
  std::string zip;
  int unpack = 0;
};

Options opt;

const char* set_out(const char* const* v) {
  if (!opt.zip.empty()) return "names a second archive";
  opt.zip = v[0];
  return nullptr;
}

const char* set_unpack(const char* const* v) {
  if (!opt.zip.empty() || !opt.dir.empty()) return "stands alone: --unpack FILE DIR";
  opt.unpack = 1;
  opt.zip = v[0];
  opt.dir = v[1];
  return nullptr;
}

const char* set_dir(const char* word) {
  if (!opt.dir.empty()) return "takes one folder";
  opt.dir = word;
  return nullptr;
}

constexpr CliOption OPTIONS[] = {
    {"--out", "FILE", "write the archive built from the folder DIR to FILE", set_out},
    {"--unpack", "FILE DIR", "unpack the archive FILE into the folder DIR (new or empty)",
     set_unpack},
};
constexpr const char* SYNOPSIS[] = {"DIR --out FILE", "--unpack FILE DIR"};
constexpr CliProgram PROGRAM{"tollvane-pack", SYNOPSIS, OPTIONS, set_dir};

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
  if (int done = cli_parse(PROGRAM, argc, argv); done >= 0) return done;
  if (opt.dir.empty() || opt.zip.empty())
    return cli_refuse(PROGRAM, "needs a folder and an archive");
  return opt.unpack ? unpack(opt) : pack(opt);
}
