/*
 * Turns a folder of art files into zip entries. Every name is parsed into an id and a kind and
 * grouped by id first, so each duplicate is reported before any file is read. Each id then becomes
 * either a picture (PNG frames with an optional text notes file) or one data entry (sound, music
 * or raw bytes). Errors build up in the FolderReport rather than stopping the scan, and
 * folder_build hands over the entries only when no error was recorded, so one bad file keeps the
 * whole set back; warnings do not.
 */
#include "tools/pack/folder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "core/file_check.h"
#include "tools/assetpack/art.h"
#include "tools/pack/names.h"
#include "tools/pack/notes.h"
#include "tools/pack/pixels.h"
#include "tools/pack/sounds.h"

namespace fs = std::filesystem;

namespace {

// The files that make one id.
struct IdFiles {
  // add_file never lets -1 and numbered frames both be present.
  std::map<int, std::string> frames;  // frame number (-1: the whole picture) -> path
  std::string notes;                  // the text file, if any
  std::string data;                   // the sound, music or raw file, if any
  ArtKind data_kind = ART_BIN;
  // Set only after a file passes the clash check; named as the other file when the clash is with
  // frames of a different number.
  std::string first;  // the first file seen, for duplicate messages
};

struct Scan {
  std::string dir;
  std::map<uint32_t, IdFiles> ids;
  FolderReport* report = nullptr;
  void error(const std::string& path, const std::string& what) const {
    report->errors.push_back(path + ": " + what);
  }
};

constexpr uint8_t KEY_ALPHA = 128;  // below it a pixel of a keyed picture is the key

// Sorting makes files get added, and duplicates reported, in name order whatever order the folder
// lists them in. On a read error the folder counts as empty after the error is recorded.
std::vector<std::string> sorted_names(const std::string& dir, FolderReport& report) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) {
    report.errors.push_back(dir + ": cannot read the folder (" + ec.message() + ")");
    return names;
  }
  for (const fs::directory_entry& e : it) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Files the art folder may carry that are not art: the desktop's hidden bookkeeping files.
bool ignored(const std::string& name) {
  return name.empty() || name[0] == '.';
}

void duplicate(const Scan& s, const std::string& path, uint32_t id, const std::string& other) {
  s.error(path, "duplicate id " + names_entry(id) + " (also given by " + other + ")");
}

// A text file goes into its own slot and can sit beside pictures or data; only a second text file
// for the same id is a duplicate.
void add_file(Scan& s, const std::string& name) {
  std::string path = (fs::path(s.dir) / name).string();
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    s.error(path, "is a folder (the art folder holds files only)");
    return;
  }
  ArtName n;
  std::string why;
  if (!names_parse(name, n, why)) {
    s.error(path, why);
    return;
  }
  IdFiles& f = s.ids[n.id];
  if (n.kind == ART_TXT) {
    if (!f.notes.empty()) return duplicate(s, path, n.id, f.notes);
    f.notes = path;
    return;
  }
  // The file named in a duplicate message: the data file if there is one, else the frame with the
  // same number, else the first file seen for the id.
  std::string other = !f.data.empty()                ? f.data
                      : f.frames.count(n.frame) != 0 ? f.frames[n.frame]
                                                     : f.first;
  // An id holding frames 0 and 1 accepts frame 2 but rejects another frame 1, a whole picture (-1)
  // or any data file; a whole picture rejects every frame; a data file rejects everything but the
  // notes.
  bool clash = !f.data.empty() || (n.kind != ART_PNG && !f.frames.empty()) ||
               (n.kind == ART_PNG && (f.frames.count(n.frame) || f.frames.count(-1) ||
                                      (n.frame == -1 && !f.frames.empty())));
  if (clash) return duplicate(s, path, n.id, other);
  if (f.first.empty()) f.first = path;
  if (n.kind == ART_PNG) {
    f.frames[n.frame] = path;
  } else {
    f.data = path;
    f.data_kind = n.kind;
  }
}

// Only a regular file is read: a FIFO or device in the folder cannot block or run on.
int read_bytes(const std::string& path, std::vector<uint8_t>& out) {
  // Fails when the file cannot be opened, has a negative size, is larger than ZIPIO_MAX_ENTRY or
  // gives a short read. A zero-size file succeeds with empty bytes.
  int64_t size = 0;
  std::FILE* in = file_open_regular(path.c_str(), &size);
  if (!in) return 0;
  int ok = size >= 0 && static_cast<uint64_t>(size) <= ZIPIO_MAX_ENTRY;
  if (ok) out.resize(static_cast<size_t>(size));
  if (ok && size > 0) ok = std::fread(out.data(), 1, out.size(), in) == out.size();
  std::fclose(in);
  return ok;
}

// The frames in order; 0 (with a message naming the first missing file) when they have a gap.
int ordered_frames(const Scan& s, uint32_t id, const IdFiles& f, std::vector<std::string>& out) {
  if (f.frames.count(-1)) {
    out = {f.frames.at(-1)};
    return 1;
  }
  // The map walks frames in ascending order, so the first key that differs from the count is the
  // gap: with frames 0, 1 and 3, expected is 2 when 3 comes up, and frame 2 is reported missing
  // next to 3's file name.
  int expected = 0;
  for (const auto& [frame, path] : f.frames) {
    if (frame != expected) {
      std::string missing = (fs::path(s.dir) / names_file(id, expected, ART_PNG)).string();
      s.error(missing, "missing (frame " + std::to_string(expected) + " of " + names_entry(id) +
                           "; frames are numbered from 0 without gaps, and " +
                           fs::path(path).filename().string() + " is there)");
      return 0;
    }
    out.push_back(path);
    expected++;
  }
  return 1;
}

int read_notes(const Scan& s, const IdFiles& f, int frames, PictureNotes& notes) {
  // Without a notes file the PictureNotes defaults stand; with one, notes_fit checks it against
  // the frame count.
  if (f.notes.empty()) return 1;
  std::vector<uint8_t> bytes;
  if (!read_bytes(f.notes, bytes)) {
    s.error(f.notes, "cannot be read");
    return 0;
  }
  std::string error;
  std::string text(bytes.begin(), bytes.end());
  if (!notes_parse(text, notes, error) || !notes_fit(notes, frames, error)) {
    // "DIR/00001000.txt line 3: ..." reads better than a colon before the line number.
    s.report->errors.push_back(f.notes + " " + error);
    return 0;
  }
  return 1;
}

int load_frames(const Scan& s, const std::vector<std::string>& paths, std::vector<Canvas>& out) {
  long long total = 0;
  for (const std::string& path : paths) {
    Canvas c;
    std::string why;
    if (!pixels_load_png(path, c, why)) {
      s.error(path, why);
      return 0;
    }
    // Multiplied in long long so a large width times height cannot overflow int. The running total
    // is added before the check, so the frame that takes the picture over its limit is the one
    // named.
    long long pixels = static_cast<long long>(c.w) * c.h;
    total += pixels;
    if (c.w > PIXELS_MAX_SIDE || c.h > PIXELS_MAX_SIDE || pixels > PIXELS_MAX_FRAME ||
        total > PIXELS_MAX_PICTURE) {
      s.error(path, "too large for the game (at most " + std::to_string(PIXELS_MAX_SIDE) +
                        " pixels a side, " + std::to_string(PIXELS_MAX_FRAME) +
                        " pixels a frame and " + std::to_string(PIXELS_MAX_PICTURE) +
                        " a picture)");
      return 0;
    }
    out.push_back(std::move(c));
  }
  return 1;
}

// A ground picture: transparent pixels (and pure red ones) become the red key, the rest opaque.
Canvas keyed_pixels(Canvas c) {
  // Alpha below KEY_ALPHA becomes the opaque key colour; every other pixel keeps its colour with
  // full alpha.
  for (uint32_t& p : c.px) p = (p >> 24) < KEY_ALPHA ? opaque(NOTES_KEY) : opaque(p);
  return c;
}

// Keyed and 24-bit pictures use only the first frame; anything else becomes an animation carrying
// the notes' ms, ax and ay.
void put_picture(Pack& pack, uint32_t id, std::vector<Canvas> frames, const PictureNotes& n) {
  if (n.keyed) {
    put_keyed(pack, id, "", keyed_pixels(std::move(frames[0])));
  } else if (n.depth == 24) {
    put_screen(pack, id, "", frames[0]);
  } else {
    put_anim(pack, id, "", Anim{std::move(frames), n.ms, n.ax, n.ay});
  }
}

void build_picture(const Scan& s, uint32_t id, const IdFiles& f, Pack& pack) {
  // Messages point at the first frame, or at the notes when the id has no frames.
  const std::string& file = f.frames.empty() ? f.notes : f.frames.begin()->second;
  if (names_range(id) != RANGE_PICTURE) {
    s.error(file,
            "id " + names_entry(id) + " is a " +
                (names_range(id) == RANGE_MUSIC ? "music id (1-255); music is .ogg"
                                                : "sound id (256-511); sounds are .wav or .ogg"));
    return;
  }
  if (f.frames.empty()) {
    s.error(f.notes, "no picture beside it (" + names_file(id, -1, ART_PNG) + " or " +
                         names_file(id, 0, ART_PNG) + ", ...)");
    return;
  }
  std::vector<std::string> paths;
  std::vector<Canvas> frames;
  PictureNotes notes;
  // The order matters: gaps are found before the notes are read, since notes_fit needs the frame
  // count, and both come before any PNG is decoded; the first failure ends this id.
  if (!ordered_frames(s, id, f, paths) ||
      !read_notes(s, f, static_cast<int>(paths.size()), notes) || !load_frames(s, paths, frames)) {
    return;
  }
  put_picture(pack, id, std::move(frames), notes);
  // The put_ calls report nothing themselves, so a picture with no entry afterwards is taken as a
  // failed write.
  if (!pack.entries.count(id)) s.error(file, "the picture could not be written");
}

void build_data(const Scan& s, uint32_t id, const IdFiles& f, Pack& pack) {
  if (!f.notes.empty()) {
    s.error(f.notes, "a text file goes with a picture, but " + names_entry(id) + " is " +
                         fs::path(f.data).filename().string());
    return;
  }
  std::vector<uint8_t> bytes;
  if (!read_bytes(f.data, bytes)) {
    s.error(f.data,
            "cannot be read (or is larger than " + std::to_string(ZIPIO_MAX_ENTRY >> 20) + " MB)");
    return;
  }
  std::string why;
  if (!sounds_fit(id, f.data_kind, bytes, why)) {
    s.error(f.data, why);
    return;
  }
  // Raw ART_BIN data is never warned about.
  if (f.data_kind != ART_BIN && !sounds_game_plays(id)) {
    s.report->warnings.push_back(f.data + ": the game never plays " + names_entry(id));
  }
  pack.entries[id] = std::move(bytes);
}

}  // namespace

int folder_build(const std::string& dir, ZipEntries& entries, FolderReport& report) {
  Scan s{dir, {}, &report};
  std::error_code ec;
  // Checked before listing so a missing path or a plain file gives one clear message.
  if (!fs::is_directory(dir, ec)) {
    report.errors.push_back(dir + ": not a folder");
    return 0;
  }
  for (const std::string& name : sorted_names(dir, report)) {
    if (!ignored(name)) add_file(s, name);
  }
  Pack pack;
  for (const auto& [id, files] : s.ids) {
    if (files.data.empty()) {
      build_picture(s, id, files, pack);
    } else {
      build_data(s, id, files, pack);
    }
  }
  // Reported only when nothing else went wrong, so a folder whose names all failed to parse is not
  // reported twice.
  if (s.ids.empty() && report.errors.empty()) {
    report.errors.push_back(dir + ": no art files (names such as FD000100.png or 00000101.wav)");
  }
  // On failure entries is left as the caller passed it.
  if (!report.errors.empty()) return 0;
  entries = std::move(pack.entries);
  return 1;
}
