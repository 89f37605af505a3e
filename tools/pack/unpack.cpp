/*
 * Turns each archive entry into art-folder files, or into one unchanged .bin copy when the folder
 * form cannot hold it exactly. For a picture, walk_chunks reads the frame headers the way the
 * game's reader does, and unfit_reason decides from them whether PNGs plus a notes file fit.
 * decode_frames then has the game's reader produce the pixels, which must agree with the walk.
 * unpack_archive reads the whole zip, checks the target folder, then writes entry after entry; on
 * a failed write it removes every listed file, and the folder if it made it.
 */
#include "tools/pack/unpack.h"

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "assets/gfx.h"
#include "assets/ics.h"
#include "tools/pack/names.h"
#include "tools/pack/notes.h"
#include "tools/pack/pixels.h"
#include "tools/pack/sounds.h"
#include "tools/pack/zipio.h"

namespace fs = std::filesystem;

namespace {

// Byte sizes of the RIFF file header, of each chunk's tag and length, of the frame fields
// frame_head reads (offsets 0 to 27), and of the ANIH body up to its frame count at offset 4.
constexpr size_t FILE_HEADER = 12;
constexpr size_t CHUNK_HEADER = 8;
constexpr size_t FRAME_HEADER = 28;
constexpr size_t ANIH_BODY = 8;

// What a frame header says, read as the game's reader reads it.
struct FrameHead {
  uint32_t w = 0, h = 0;
  uint32_t depth = 0;
  int keyed = 0;
  uint32_t key = 0;  // 0xRRGGBB
  uint32_t ms = 0;
  int32_t ax = 0, ay = 0;
};

// frames never grows past declared; a list shorter than declared is what unfit_reason calls
// damaged.
struct Walk {
  uint32_t declared = 0;  // the first non-zero frame count
  std::vector<FrameHead> frames;
};

// The top byte is widened to uint32_t first, since shifting an int-promoted byte of 0x80 or more
// left by 24 would overflow int.
uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// Only the RIFF tag and the form type are checked; the RIFF length field is ignored, and chunks
// are walked to the buffer's real end.
int is_ics(const std::vector<uint8_t>& b) {
  return b.size() >= FILE_HEADER && std::memcmp(b.data(), "RIFF", 4) == 0 &&
         std::memcmp(b.data() + 8, "ICS ", 4) == 0;
}

// Byte 10 is not read. The key keeps only its low 24 bits, so a high byte in the file never
// affects the comparison with NOTES_KEY.
FrameHead frame_head(const std::vector<uint8_t>& b, size_t at) {
  FrameHead f;
  f.w = le32(b, at);
  f.h = le32(b, at + 4);
  f.depth = b[at + 8] | b[at + 9] << 8;
  f.keyed = b[at + 11] == 1;
  f.key = le32(b, at + 12) & 0xFFFFFFu;
  f.ms = le32(b, at + 16);
  f.ax = static_cast<int32_t>(le32(b, at + 20));
  f.ay = static_cast<int32_t>(le32(b, at + 24));
  return f;
}

// The frame headers the game's reader would use, in order. A chunk that runs past the end
// stops the walk as it stops the reader.
Walk walk_chunks(const std::vector<uint8_t>& b) {
  Walk w;
  size_t pos = FILE_HEADER;
  // Cannot wrap: pos starts at FILE_HEADER, which is_ics guarantees is within the buffer, and
  // later equals next, which is never past the end.
  while (b.size() - pos >= CHUNK_HEADER) {
    size_t body = pos + CHUNK_HEADER;
    // Summed in 64 bits so a length near the 32-bit maximum cannot wrap back into the buffer.
    uint64_t next = uint64_t{body} + le32(b, pos + 4);
    if (next > b.size()) break;
    // Only the first ANIH giving a non-zero count sets declared, so one with count 0 lets a later
    // one count. FRAM chunks before it, beyond the count, or too short for their fields are passed
    // over.
    if (std::memcmp(b.data() + pos, "ANIH", 4) == 0 && next - body >= ANIH_BODY &&
        w.declared == 0) {
      w.declared = le32(b, body + 4);
    } else if (std::memcmp(b.data() + pos, "FRAM", 4) == 0 && next - body >= FRAME_HEADER &&
               w.declared != 0 && w.frames.size() < w.declared) {
      w.frames.push_back(frame_head(b, body));
    }
    // Chunks follow back to back, with no padding after an odd length.
    pos = static_cast<size_t>(next);
  }
  return w;
}

// Why the folder form cannot hold these frames exactly; "" when it can.
std::string unfit_reason(const Walk& w) {
  // Also guarantees frames[0] exists below. Example: ANIH declares 3 but only 2 complete FRAM
  // chunks fit, giving "damaged".
  if (w.declared == 0 || w.frames.size() != w.declared) return "its frame list is damaged";
  const FrameHead& first = w.frames[0];
  for (const FrameHead& f : w.frames) {
    if (f.depth != first.depth) return "its frames differ in depth";
    if (f.depth != 24 && f.depth != 32) return std::to_string(f.depth) + "-bit frames";
    if (f.ms > NOTES_MAX_MS) return "a frame time beyond " + std::to_string(NOTES_MAX_MS) + " ms";
    if (f.ax != first.ax || f.ay != first.ay) return "its frames differ in anchor";
  }
  if (first.ax < -NOTES_MAX_ANCHOR || first.ax > NOTES_MAX_ANCHOR || first.ay < -NOTES_MAX_ANCHOR ||
      first.ay > NOTES_MAX_ANCHOR) {
    return "an anchor beyond " + std::to_string(NOTES_MAX_ANCHOR);
  }
  // A 32-bit picture fits with any number of frames and any times up to NOTES_MAX_MS, as long as
  // no frame is keyed.
  if (first.depth == 32) {
    for (const FrameHead& f : w.frames) {
      if (f.keyed) return "a 32-bit frame with a colour key";
    }
    return "";
  }
  // A 24-bit picture fits only as one frame with anchor 0,0, time exactly NOTES_DEFAULT_MS, and no
  // key or the key NOTES_KEY; the same frame with a time one above the default is refused.
  if (w.frames.size() != 1) return "a 24-bit picture with several frames";
  if (first.ax != 0 || first.ay != 0 || first.ms != NOTES_DEFAULT_MS) {
    return "a 24-bit picture with an anchor or a frame time";
  }
  if (first.keyed && first.key != NOTES_KEY) return "a colour key other than FF0000";
  return "";
}

// A software renderer drawing into a 1 x 1 ARGB surface, for gfx_read_picture to make textures
// with; renderer stays null if either creation fails.
struct RendererSet {
  SDL_Surface* target = nullptr;
  SDL_Renderer* renderer = nullptr;
  RendererSet() {
    target = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    if (target) renderer = SDL_CreateSoftwareRenderer(target);
  }
  ~RendererSet() {
    if (renderer) SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
  }
};

// The game's reader decodes the pixels; its frames must be the ones the walk found.
int decode_frames(uint32_t id, const std::vector<uint8_t>& b, const Walk& w,
                  std::vector<Canvas>& out) {
  // Built on the first call and kept; if it failed, every call returns 0 and every picture is kept
  // raw.
  static RendererSet set;
  // SDL_RWFromConstMem takes an int size, so larger buffers are refused rather than cut short.
  if (!set.renderer || b.size() > static_cast<size_t>(INT32_MAX)) return 0;
  SDL_RWops* rw = SDL_RWFromConstMem(b.data(), static_cast<int>(b.size()));
  Sprite* sprite = rw ? gfx_read_picture(set.renderer, rw, id, 1) : nullptr;
  if (rw) SDL_RWclose(rw);
  // Count, frame list, sizes and anchors must all match the walk, so notes written from the walk
  // describe the decoded pixels.
  int ok = sprite && sprite->frame_count == w.declared && sprite->frames.size() == w.declared;
  for (size_t i = 0; ok && i < w.frames.size(); i++) {
    const SpriteFrame& f = sprite->frames[i];
    const FrameHead& h = w.frames[i];
    Canvas c;
    ok = f.texture && f.surface && f.width == h.w && f.height == h.h && f.anchor_x == h.ax &&
         f.anchor_y == h.ay && h.w > 0 && h.h > 0 && pixels_from_surface(f.surface, c);
    if (ok) out.push_back(std::move(c));
  }
  // Runs whether decoding succeeded or not, after the pixels were copied into out.
  gfx_release_all();
  return ok;
}

std::vector<UnpackFile> raw_file(uint32_t id, const std::vector<uint8_t>& bytes) {
  return {UnpackFile{names_file(id, -1, ART_BIN), 0, Canvas(), bytes}};
}

// frames comes from decode_frames for this walk, so it has as many entries as w.frames. Depth, key
// flag and anchor are taken from the first frame, which unfit_reason showed all frames share;
// times come from each frame.
std::vector<UnpackFile> picture_files(uint32_t id, const Walk& w, std::vector<Canvas> frames) {
  PictureNotes notes;
  const FrameHead& first = w.frames[0];
  notes.depth = static_cast<int>(first.depth);
  notes.keyed = first.keyed;
  notes.ax = first.ax;
  notes.ay = first.ay;
  for (const FrameHead& f : w.frames) notes.ms.push_back(static_cast<int>(f.ms));
  std::vector<UnpackFile> files;
  for (size_t i = 0; i < frames.size(); i++) {
    // The key colour shows as transparency in the PNG; packing turns it back into the key.
    if (notes.keyed) {
      // A pixel whose RGB equals NOTES_KEY becomes 0, fully transparent.
      for (uint32_t& p : frames[i].px) p = (p & 0xFFFFFFu) == NOTES_KEY ? 0 : p;
    }
    // A lone frame is named with -1, like other one-file names; several are numbered from 0.
    int frame = frames.size() == 1 ? -1 : static_cast<int>(i);
    files.push_back(UnpackFile{names_file(id, frame, ART_PNG), 1, std::move(frames[i]), {}});
  }
  std::string text = notes_format(notes);
  if (!text.empty()) {
    files.push_back(
        UnpackFile{names_file(id, -1, ART_TXT), 0, Canvas(), {text.begin(), text.end()}});
  }
  return files;
}

std::vector<UnpackFile> picture_entry(uint32_t id, const std::vector<uint8_t>& bytes,
                                      std::string& note) {
  if (!is_ics(bytes)) {
    note = "not an ICS picture";
    return raw_file(id, bytes);
  }
  Walk w = walk_chunks(bytes);
  note = unfit_reason(w);
  std::vector<Canvas> frames;
  // Decoding runs only after the walk passed, so a reader failure gets its own reason.
  if (note.empty() && !decode_frames(id, bytes, w, frames)) note = "frames the game cannot decode";
  if (!note.empty()) return raw_file(id, bytes);
  return picture_files(id, w, std::move(frames));
}

std::vector<UnpackFile> sound_entry(uint32_t id, const std::vector<uint8_t>& bytes,
                                    std::string& note) {
  std::string why;
  if (sounds_is_ogg_vorbis(bytes)) {
    return {UnpackFile{names_file(id, -1, ART_OGG), 0, Canvas(), bytes}};
  }
  // OGG Vorbis is accepted for any non-picture id, WAV only in the sound range and only when
  // sounds_wav_readable passes; WAV music stays raw.
  if (names_range(id) == RANGE_SOUND && sounds_is_wav(bytes) && sounds_wav_readable(bytes, why)) {
    return {UnpackFile{names_file(id, -1, ART_WAV), 0, Canvas(), bytes}};
  }
  note = names_range(id) == RANGE_MUSIC ? "music that is not OGG Vorbis"
                                        : "a sound that is neither a readable WAV nor OGG Vorbis";
  return raw_file(id, bytes);
}

int write_file(const fs::path& path, const UnpackFile& f, std::string& error) {
  if (f.is_png) return pixels_save_png(f.pixels, path.string(), error);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(f.bytes.data()),
            static_cast<std::streamsize>(f.bytes.size()));
  out.close();
  // Checked after close so a failed flush also fails the write.
  if (!out) error = "cannot write";
  return static_cast<bool>(out);
}

// The target must be a new or empty folder, so no old file mixes in with the archive's.
int prepare_dir(const fs::path& dir, int& created, std::string& error) {
  std::error_code ec;
  created = 0;
  // An error from exists reads as false; the folder is then created and a failure there is
  // reported.
  if (fs::exists(dir, ec)) {
    if (!fs::is_directory(dir, ec)) {
      error = dir.string() + ": not a folder";
      return 0;
    }
    // An error while checking emptiness counts as not empty.
    if (!fs::is_empty(dir, ec) || ec) {
      error = dir.string() + ": not empty (unpack writes into a new or empty folder)";
      return 0;
    }
    return 1;
  }
  if (!fs::create_directory(dir, ec)) {
    error = dir.string() + ": cannot create the folder (" + ec.message() + ")";
    return 0;
  }
  // Lets unpack_archive remove the folder on failure; a folder that existed before stays.
  created = 1;
  return 1;
}

void count(UnpackReport& r, uint32_t id, const std::vector<UnpackFile>& files) {
  // One .bin file means the entry was kept raw, whatever its range.
  if (files.size() == 1 && files[0].name.ends_with(".bin")) {
    r.raw++;
  } else if (names_range(id) == RANGE_PICTURE) {
    r.pictures++;
  } else {
    (names_range(id) == RANGE_MUSIC ? r.music : r.sounds)++;
  }
}

int write_entries(const ZipEntries& entries, const fs::path& dir, UnpackReport& report,
                  std::vector<fs::path>& written, std::string& error) {
  for (const auto& [id, bytes] : entries) {
    std::string note;
    std::vector<UnpackFile> files = unpack_entry(id, bytes, note);
    if (!note.empty()) {
      report.notes.push_back(names_entry(id) + ": kept as " + names_file(id, -1, ART_BIN) + " (" +
                             note + ")");
    }
    for (const UnpackFile& f : files) {
      fs::path path = dir / f.name;
      std::string why;
      written.push_back(path);  // listed first, so a half-written file is removed too
      if (!write_file(path, f, why)) {
        error = path.string() + ": " + why;
        return 0;
      }
    }
    // Counted only once all of the entry's files are written.
    count(report, id, files);
  }
  return 1;
}

}  // namespace

std::vector<UnpackFile> unpack_entry(uint32_t id, const std::vector<uint8_t>& bytes,
                                     std::string& note) {
  // Cleared so no earlier note carries over; every non-picture id, music included, goes to
  // sound_entry.
  note.clear();
  if (names_range(id) == RANGE_PICTURE) return picture_entry(id, bytes, note);
  return sound_entry(id, bytes, note);
}

int unpack_archive(const std::string& zip, const std::string& dir, UnpackReport& report,
                   std::string& error) {
  ZipEntries entries;
  // Reading everything first means a damaged archive never creates the folder.
  if (!zipio_read(zip, entries, report.notes, error)) return 0;
  int created = 0;
  if (!prepare_dir(dir, created, error)) return 0;
  std::vector<fs::path> written;
  if (write_entries(entries, dir, report, written, error)) return 1;
  std::error_code ec;
  // Errors are ignored; the folder, empty when made, is removed after its files.
  for (const fs::path& p : written) fs::remove(p, ec);
  if (created) fs::remove(dir, ec);
  return 0;
}
