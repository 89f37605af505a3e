// tollvane-pack: art file names and the text file beside a picture; folders with bad files
// rejected file by file with nothing written; a hand-made folder read back through the game's
// own archive and image reader; unpack then pack over the build's real Resource.zip; damaged
// archives and entry names that are not ids.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "assets/gfx.h"
#include "assets/ics.h"
#include "assets/ics_write.h"
#include "assets/res.h"
#include "tests/support/archive.h"
#include "tools/assetpack/synth.h"
#include "tools/pack/folder.h"
#include "tools/pack/names.h"
#include "tools/pack/notes.h"
#include "tools/pack/pixels.h"
#include "tools/pack/unpack.h"
#include "tools/pack/zipio.h"

namespace fs = std::filesystem;

namespace {

// --- Helpers ---------------------------------------------------------------------------------

struct ToolRun {
  // Keeps -1 when popen fails or when the tool ends without exiting normally, for example when a
  // signal kills it, so a crash never passes for a real exit code.
  int status = -1;
  std::string out;  // standard output and error together
};

// Pastes args into a shell command unchanged, so callers wrap paths in quoted(). "2>&1" sends the
// tool's messages into the same pipe, which is how tests find error lines in out. The loop reads
// until fread returns 0, meaning the tool has closed its output.
ToolRun run_tool(const std::string& args) {
  ToolRun r;
  std::string cmd = std::string(TV_BUILD_DIR) + "/tollvane-pack " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  // pclose waits for the shell and returns its wait status, which WEXITSTATUS turns into the
  // tool's exit code.
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// Single quotes make the shell pass a temporary path as one argument, even if it holds spaces or
// other shell characters.
std::string quoted(const fs::path& p) {
  return "'" + p.string() + "'";
}

// True when one line of the text holds both parts.
bool line_has(const std::string& text, const std::string& a, const std::string& b) {
  // Walks the text one '\n'-separated line at a time. A last line with no newline still counts,
  // because end then becomes text.size(). For example, in "a.png: bad\nb.png: ok", the pair
  // ("a.png", "ok") is false, because no single line holds both.
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) return true;
    // When end reached text.size(), start passes it and the loop ends.
    start = end + 1;
  }
  return false;
}

// A fresh folder for one test, removed afterwards.
struct TempDir {
  fs::path path;
  // mkdtemp replaces the X's with a unique suffix and creates the folder. If it fails, path stays
  // empty and the destructor skips remove_all. The error_code overload keeps the destructor from
  // throwing.
  TempDir() {
    char tmpl[] = "/tmp/pack_test_XXXXXX";
    char* made = mkdtemp(tmpl);
    path = made ? made : "";
  }
  ~TempDir() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

// The ofstream truncates any file already at the path, so a case can overwrite a file an earlier
// step made.
void write_bytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

void write_text(const fs::path& path, const std::string& text) {
  write_bytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Reads the whole file. A path that cannot be opened gives an empty vector, because the iterator
// starts at end-of-stream.
std::vector<uint8_t> read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// ASSERT_TRUE inside a void helper returns only from this helper, so the calling test keeps
// running after a failed save, with the failure already recorded.
void write_png(const fs::path& path, const Canvas& c) {
  std::string why;
  ASSERT_TRUE(pixels_save_png(c, path.string(), why)) << why;
}

Canvas solid(int w, int h, uint32_t argb) {
  return Canvas(w, h, argb);
}

// A mono 16-bit 22050 Hz WAV of a few samples.
std::vector<uint8_t> tiny_wav() {
  return pcm_wav({0, 1000, 2000, 1000, 0, -1000, -2000, -1000});
}

// A short OGG Vorbis stream the game's mixer loads (packing decodes every sound).
std::vector<uint8_t> ogg_vorbis_head() {
  SynWave wave(2205, 0.0f);
  // A square wave that flips sign every 50 samples: samples 0–49 are -0.3, samples 50–99 are +0.3,
  // and so on.
  for (size_t i = 0; i < wave.size(); ++i) wave[i] = (i / 50) % 2 ? 0.3f : -0.3f;
  return syn_ogg(wave, 0.1f, 1);
}

// keyed and key fill has_key and key. The palette is only given for 8-bit pictures. Frames and
// palette are moved into the image, which is then encoded row-RLE by ics_write.
std::vector<uint8_t> ics(int depth, std::vector<IcsFrame> frames, int keyed = 0, uint32_t key = 0,
                         std::vector<uint32_t> palette = {}) {
  IcsImage image;
  image.depth = depth;
  image.frames = std::move(frames);
  image.has_key = keyed;
  image.key = key;
  image.palette = std::move(palette);
  return ics_write(image, ICS_ROWS_RLE);
}

// Fills w*h pixels with argb, multiplying in size_t so large sides cannot overflow 32 bits.
IcsFrame frame(uint32_t w, uint32_t h, uint32_t argb, int ax = 0, int ay = 0, uint32_t ms = 100) {
  IcsFrame f;
  f.width = w;
  f.height = h;
  f.anchor_x = ax;
  f.anchor_y = ay;
  f.duration_ms = ms;
  f.pixels.assign(static_cast<size_t>(w) * h, argb);
  // XOR on pixels 0, 3, 6 and so on changes only the colour bytes and never alpha. For example,
  // 0xFF112233 becomes 0xFF311273. The frames are then not flat, so a round trip has to keep each
  // pixel in place.
  for (size_t i = 0; i < f.pixels.size(); i += 3) f.pixels[i] ^= 0x00203040u;  // some texture
  return f;
}

// A 2 x 2 frame of palette indices for 8-bit pictures.
IcsFrame indexed_frame() {
  IcsFrame f;
  f.width = 2;
  f.height = 2;
  // Palette indices, not colours: a 2 x 2 checkerboard of entries 0 and 1.
  f.pixels = {0, 1, 1, 0};
  return f;
}

// A software renderer for the game's image reader and drawing.
struct Screen {
  SDL_Surface* target = nullptr;
  SDL_Renderer* renderer = nullptr;
  // Creates a 320x240 ARGB8888 surface with a software renderer that draws into it. The renderer
  // is handed to the gfx layer, so gfx_draw and the picture reader work through it.
  Screen() {
    target = SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(target);
    gfx_set_renderer(renderer);
  }
  // Tear-down runs in the reverse order of set-up: sprites made through the renderer are released,
  // then the gfx layer forgets the renderer, then the renderer goes, and last the surface it drew
  // into.
  ~Screen() {
    gfx_release_all();
    gfx_set_renderer(nullptr);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
  }
  // Reads one pixel back in ARGB8888 and drops alpha, so callers compare plain 0xRRGGBB values.
  uint32_t pixel(int x, int y) const {
    uint32_t v = 0;
    SDL_Rect r{x, y, 1, 1};
    SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_ARGB8888, &v, 4);
    return v & 0xFFFFFFu;
  }
};

// A pixel of a decoded surface as 0xAARRGGBB, whatever its depth.
uint32_t surface_pixel(SDL_Surface* s, int x, int y) {
  // The byte address is pixels + y*pitch + x*BytesPerPixel. Because of this, 24-bit surfaces, with
  // 3 bytes per pixel, are addressed correctly too.
  const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch +
                     static_cast<size_t>(x) * s->format->BytesPerPixel;
  Uint32 v = 0;
  // Only BytesPerPixel bytes are copied into a zeroed word. SDL_GetRGBA then decodes them through
  // the surface's own format, and gives alpha 255 for a format without alpha.
  std::memcpy(&v, p, s->format->BytesPerPixel);
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
  return static_cast<uint32_t>(a) << 24 | r << 16 | g << 8 | b;
}

// The colour key of a surface as 0xRRGGBB, or -1 without one.
long long surface_key(SDL_Surface* s) {
  Uint32 key = 0;
  // SDL_GetColorKey returns nonzero when the surface has no key. The long long return type keeps
  // that -1 apart from every possible 0xRRGGBB value.
  if (SDL_GetColorKey(s, &key) != 0) return -1;
  Uint8 r = 0, g = 0, b = 0;
  SDL_GetRGB(key, s->format, &r, &g, &b);
  return r << 16 | g << 8 | b;
}

Sprite* read_picture(SDL_Renderer* renderer, const std::vector<uint8_t>& bytes, ResId id) {
  // The RWops only points at bytes and does not copy them. Closing it right after the read is
  // fine, since the bytes only need to last for the call.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  Sprite* s = gfx_read_picture(renderer, rw, id, 1);
  SDL_RWclose(rw);
  return s;
}

// Both pictures decode, through the game's reader, to the same frames: sizes, anchors,
// durations, depth, colour key and every pixel.
void expect_same_picture(SDL_Renderer* renderer, uint32_t id, const std::vector<uint8_t>& a,
                         const std::vector<uint8_t>& b) {
  // Both pictures are decoded under the same id, so any difference comes from their bytes alone.
  Sprite* sa = read_picture(renderer, a, id);
  Sprite* sb = read_picture(renderer, b, id);
  // Because an ASSERT failure returns early, gfx_release_all below can be skipped. The sprites
  // then stay until Screen's destructor releases everything.
  ASSERT_TRUE(sa && sb) << names_entry(id);
  ASSERT_EQ(sa->frame_count, sb->frame_count) << names_entry(id);
  ASSERT_EQ(sa->frames.size(), sb->frames.size()) << names_entry(id);
  for (size_t i = 0; i < sa->frames.size(); i++) {
    const SpriteFrame& fa = sa->frames[i];
    const SpriteFrame& fb = sb->frames[i];
    std::string where = names_entry(id) + " frame " + std::to_string(i);
    ASSERT_TRUE(fa.surface && fb.surface) << where;
    EXPECT_EQ(fa.width, fb.width) << where;
    EXPECT_EQ(fa.height, fb.height) << where;
    EXPECT_EQ(fa.anchor_x, fb.anchor_x) << where;
    EXPECT_EQ(fa.anchor_y, fb.anchor_y) << where;
    EXPECT_EQ(fa.duration, fb.duration) << where;
    ASSERT_EQ(fa.surface->format->format, fb.surface->format->format) << where;
    EXPECT_EQ(surface_key(fa.surface), surface_key(fb.surface)) << where;
    // Compares w*BytesPerPixel bytes per row rather than pitch, so differing row padding does not
    // count. For example, a 3-pixel 24-bit row compares 9 bytes. The height check in the loop
    // condition stops rows being read past a shorter surface, and that mismatch is already
    // reported above.
    size_t row = static_cast<size_t>(fa.surface->w) * fa.surface->format->BytesPerPixel;
    for (int y = 0; y < fa.surface->h && fa.surface->h == fb.surface->h; y++) {
      const auto* ra = static_cast<const uint8_t*>(fa.surface->pixels) + y * fa.surface->pitch;
      const auto* rb = static_cast<const uint8_t*>(fb.surface->pixels) + y * fb.surface->pitch;
      ASSERT_EQ(std::memcmp(ra, rb, row), 0) << where << " row " << y;
    }
  }
  // Frees the sprites decoded here, so comparing many entries one after another does not pile them
  // up.
  gfx_release_all();
}

// --- File names ------------------------------------------------------------------------------

struct NameCase {
  const char* file;
  int ok;
  uint32_t id;
  // -1 means a whole picture with no "-N" suffix. For cases with ok == 0, only why is checked.
  int frame;
  ArtKind kind;
  const char* why;
};

// The hex digits and the extension may be in any case. Exactly eight digits are required. A frame
// number may not have a leading zero ("-0" is accepted, "-01" is not), and only pictures take one:
// ".wav" and ".txt" with a frame are refused.
TEST(ArtNames, IdDigitsFrameAndExtension) {
  const NameCase cases[] = {
      {"FD000100.png", 1, 0xFD000100, -1, ART_PNG, ""},
      {"fd0001ab-12.PNG", 1, 0xFD0001AB, 12, ART_PNG, ""},
      {"FD000100-0.png", 1, 0xFD000100, 0, ART_PNG, ""},
      {"00000101.wav", 1, 0x101, -1, ART_WAV, ""},
      {"00000001.Ogg", 1, 1, -1, ART_OGG, ""},
      {"FD000100.txt", 1, 0xFD000100, -1, ART_TXT, ""},
      {"FFFFFFFF.bin", 1, 0xFFFFFFFF, -1, ART_BIN, ""},
      {"FD00010.png", 0, 0, 0, ART_PNG, "not an id name"},
      {"FD0001000.png", 0, 0, 0, ART_PNG, "not an id name"},
      {"GD000100.png", 0, 0, 0, ART_PNG, "not an id name"},
      {"FD000100-01.png", 0, 0, 0, ART_PNG, "not an id name"},
      {"FD000100-.png", 0, 0, 0, ART_PNG, "not an id name"},
      {"FD000100-1.wav", 0, 0, 0, ART_PNG, "not an id name"},
      {"FD000100-1.txt", 0, 0, 0, ART_PNG, "not an id name"},
      {"title.png", 0, 0, 0, ART_PNG, "not an id name"},
      {"FD000100.jpg", 0, 0, 0, ART_PNG, "unknown extension '.jpg'"},
      {"FD000100", 0, 0, 0, ART_PNG, "no extension"},
  };
  for (const NameCase& c : cases) {
    ArtName n;
    std::string why;
    // ASSERT stops here when acceptance differs, so the fields of an ArtName that was never filled
    // are never compared.
    ASSERT_EQ(names_parse(c.file, n, why), c.ok) << c.file;
    if (c.ok) {
      EXPECT_EQ(n.id, c.id) << c.file;
      EXPECT_EQ(n.frame, c.frame) << c.file;
      EXPECT_EQ(n.kind, c.kind) << c.file;
    } else {
      EXPECT_NE(why.find(c.why), std::string::npos) << c.file << ": " << why;
    }
  }
}

TEST(ArtNames, EntryNamesAreExactlyEightHexDigits) {
  uint32_t id = 0;
  // A lowercase name is accepted. Anything with a path separator, a space, a non-hex digit, or
  // other than eight characters is refused, so an entry name can never leave the unpack folder.
  EXPECT_TRUE(names_entry_id("fdb420a0", id));
  EXPECT_EQ(id, 0xFDB420A0u);
  for (const char* bad : {"FDB420A", "FDB420A01", "../FDB420", "a/FDB420A0", "FDB420A0/", "",
                          "FDB420G0", "FDB4 0A0"}) {
    EXPECT_FALSE(names_entry_id(bad, id)) << bad;
  }
  EXPECT_EQ(names_entry(0x101), "00000101");
  EXPECT_EQ(names_file(0xFD000100, 3, ART_PNG), "FD000100-3.png");
  // The ranges at their edges: id 0 counts as a picture, 255 is music, 256 through 511 are sounds,
  // and 512 is a picture again. So 0x101 (257) is a sound and 0x01 is music.
  EXPECT_EQ(names_range(0), RANGE_PICTURE);
  EXPECT_EQ(names_range(255), RANGE_MUSIC);
  EXPECT_EQ(names_range(256), RANGE_SOUND);
  EXPECT_EQ(names_range(511), RANGE_SOUND);
  EXPECT_EQ(names_range(512), RANGE_PICTURE);
}

// --- The text file ---------------------------------------------------------------------------

TEST(PictureText, ReadsSettingsCommentsAndWindowsLineEnds) {
  // Setting names match in any case, surrounding spaces and "\r" are ignored, blank lines are
  // skipped, and "#" starts a comment even after values. With no depth line, the depth reads as
  // 32.
  PictureNotes n;
  std::string error;
  ASSERT_TRUE(
      notes_parse("# a tank\r\n  ANCHOR -20 31  \r\n\r\nms 110 90 # two frames\r\n", n, error))
      << error;
  EXPECT_EQ(n.depth, 32);
  EXPECT_EQ(n.ax, -20);
  EXPECT_EQ(n.ay, 31);
  EXPECT_EQ(n.ms, (std::vector<int>{110, 90}));
  // notes_fit checks the notes against the real frame count: two ms values fit two frames.
  EXPECT_TRUE(notes_fit(n, 2, error)) << error;

  PictureNotes ground;
  // A key alone makes the picture 24-bit and keyed. notes_format writes the key back in uppercase
  // hex.
  ASSERT_TRUE(notes_parse("key ff0000\n", ground, error)) << error;
  EXPECT_EQ(ground.depth, 24);
  EXPECT_EQ(ground.keyed, 1);
  EXPECT_EQ(notes_format(ground), "key FF0000\n");

  PictureNotes plain;
  // Empty text is a plain picture, and formatting it writes nothing, so unpack needs no text file
  // for it.
  ASSERT_TRUE(notes_parse("", plain, error));
  EXPECT_EQ(notes_format(plain), "");
}

TEST(PictureText, WrittenSettingsReadBack) {
  PictureNotes n;
  n.ax = 5;
  n.ay = -7;
  n.ms = {80, 80, 120};
  std::string text = notes_format(n);
  EXPECT_EQ(text, "anchor 5 -7\nms 80 80 120\n");
  PictureNotes back;
  std::string error;
  ASSERT_TRUE(notes_parse(text, back, error)) << error;
  EXPECT_EQ(back.ax, 5);
  EXPECT_EQ(back.ay, -7);
  EXPECT_EQ(back.ms, n.ms);
  n.ms = {60, 60};
  // Equal times for all frames collapse to a single value when written.
  EXPECT_EQ(notes_format(n), "anchor 5 -7\nms 60\n");  // one value serves every frame
}

struct BadText {
  const char* text;
  int frames;
  const char* error;  // begins with the line number
};

// Each case runs notes_parse and then notes_fit, joined by &&, so fit only runs on text that
// parsed. Both report through the same error string. The cases also show the ranges: an anchor of
// 100001 and an ms of 600001 are refused, and so is a negative ms.
TEST(PictureText, BadLinesNamedByNumber) {
  const BadText cases[] = {
      {"anchor 1 2\nspeed 3\n", 1, "line 2: unknown setting 'speed'"},
      {"anchor 1\n", 1, "line 1: anchor needs two whole numbers"},
      {"anchor 1 2 3\n", 1, "line 1: anchor needs two whole numbers"},
      {"anchor 1 x\n", 1, "line 1: anchor needs two whole numbers"},
      {"anchor 100001 0\n", 1, "line 1: anchor needs two whole numbers"},
      {"ms\n", 1, "line 1: ms needs one or more whole numbers"},
      {"ms 100 -5\n", 2, "line 1: ms needs one or more whole numbers"},
      {"ms 600001\n", 1, "line 1: ms needs one or more"},
      {"depth 16\n", 1, "line 1: depth must be 24 or 32"},
      {"key 00FF00\n", 1, "line 1: key must be FF0000"},
      {"key\n", 1, "line 1: key must be FF0000"},
      {"# ground\nkey FF0000\ndepth 32\n", 1, "line 2: a keyed picture is 24-bit"},
      {"depth 24\nanchor 1 1\n", 1, "line 2: anchor applies to 32-bit pictures"},
      {"depth 24\n\nms 50\n", 1, "line 3: ms applies to 32-bit pictures"},
      {"anchor 1 1\nanchor 2 2\n", 1, "line 2: anchor given twice (first on line 1)"},
      {"ms 10 20 30\n", 2, "line 1: ms gives 3 times for 2 frames"},
      {"\n\ndepth 24\n", 3, "line 3: a 24-bit picture has one frame, but there are 3"},
      {"key FF0000\n", 2, "line 1: a 24-bit picture has one frame"},
  };
  for (const BadText& c : cases) {
    PictureNotes n;
    std::string error;
    bool ok = notes_parse(c.text, n, error) && notes_fit(n, c.frames, error);
    EXPECT_FALSE(ok) << c.text;
    // rfind with position 0 returns 0 only when error begins with the expected text. That checks
    // the line-number prefix without pinning down the rest of the message.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave: " << error;
  }
}

// --- Bad folders -----------------------------------------------------------------------------

// A file of a bad-folder case: its name and how to make its content.
struct CaseFile {
  std::string name;
  // Receives the full path inside the case's art folder, so the same table can fill a fresh
  // temporary folder on every run.
  std::function<void(const fs::path&)> make;
};

// Each factory returns a lambda that captures its arguments by value. This lets bad_folders()
// build the table first and create files later.
auto png(int w = 4, int h = 4) {
  return [w, h](const fs::path& p) { write_png(p, solid(w, h, 0xFF2E9A48)); };
}
auto text(const std::string& t) {
  return [t](const fs::path& p) { write_text(p, t); };
}
auto wav() {
  return [](const fs::path& p) { write_bytes(p, tiny_wav()); };
}
auto cut_png() {
  // Saves a valid 64x64 PNG and keeps only its first half. The file therefore starts like a PNG
  // but fails while decoding, giving "damaged PNG" rather than "not a PNG picture".
  return [](const fs::path& p) {
    write_png(p, solid(64, 64, 0xFF123456));
    std::vector<uint8_t> b = read_bytes(p);
    b.resize(b.size() / 2);
    write_bytes(p, b);
  };
}
auto folder() {
  return [](const fs::path& p) { fs::create_directory(p); };
}

struct BadFolder {
  const char* what;
  std::vector<CaseFile> files;
  const char* named;   // the file the message names ("" for the folder itself)
  const char* phrase;  // what the message says about it
};

// When two names give one id, whether by frames beside a whole picture, by letter case, or by two
// extensions of a sound, the message is expected on the second file listed. In the OGG case, the
// length-6 string keeps the NUL and 0x02 bytes after "OggS".
std::vector<BadFolder> bad_folders() {
  return {
      {"a name that is no id", {{"title.png", png()}}, "title.png", "not an id name"},
      {"seven digits", {{"FD00010.png", png()}}, "FD00010.png", "not an id name"},
      {"unknown extension", {{"FD000100.jpg", png()}}, "FD000100.jpg", "unknown extension"},
      {"damaged PNG", {{"FD000100.png", cut_png()}}, "FD000100.png", "damaged PNG"},
      {"text named PNG", {{"FD000100.png", text("hello")}}, "FD000100.png", "not a PNG picture"},
      {"frame gap",
       {{"FD000100-0.png", png()}, {"FD000100-2.png", png()}},
       "FD000100-1.png",
       "missing (frame 1 of FD000100"},
      {"no frame 0", {{"FD000100-1.png", png()}}, "FD000100-0.png", "missing (frame 0"},
      {"whole picture and frames",
       {{"FD000100-0.png", png()}, {"FD000100.png", png()}},
       "FD000100.png",
       "duplicate id FD000100"},
      {"same id in two cases",
       {{"FD000100.png", png()}, {"fd000100.png", png()}},
       "fd000100.png",
       "duplicate id FD000100"},
      {"sound twice",
       {{"00000101.ogg", wav()}, {"00000101.wav", wav()}},
       "00000101.wav",
       "duplicate id 00000101"},
      {"unknown text setting",
       {{"FD000100.png", png()}, {"FD000100.txt", text("anchor 3 4\nspeed 5\n")}},
       "FD000100.txt",
       "line 2: unknown setting 'speed'"},
      {"times for the wrong number of frames",
       {{"FD000100-0.png", png()}, {"FD000100-1.png", png()}, {"FD000100.txt", text("ms 1 2 3")}},
       "FD000100.txt",
       "line 1: ms gives 3 times for 2 frames"},
      {"ground key of another colour",
       {{"FD000100.png", png()}, {"FD000100.txt", text("# ground\nkey 00FF00\n")}},
       "FD000100.txt",
       "line 2: key must be FF0000"},
      {"text without picture",
       {{"FD000100.txt", text("anchor 1 1\n")}},
       "FD000100.txt",
       "no picture beside it"},
      {"text beside a sound",
       {{"00000101.txt", text("ms 5\n")}, {"00000101.wav", wav()}},
       "00000101.txt",
       "a text file goes with a picture"},
      {"unreadable WAV",
       {{"00000101.wav", text("RIFF\x10\0\0\0WAVEjunkjunk")}},
       "00000101.wav",
       "not a WAV file SDL can read"},
      {"WAV named OGG", {{"00000101.ogg", wav()}}, "00000101.ogg", "not an OGG Vorbis file"},
      {"OGG page without Vorbis",
       {{"00000001.ogg", text(std::string("OggS\0\x02", 6) + std::string(40, 'x'))}},
       "00000001.ogg",
       "not an OGG Vorbis file"},
      {"picture at a sound id", {{"00000101.png", png()}}, "00000101.png", "is a sound id"},
      {"WAV at a music id", {{"00000001.wav", wav()}}, "00000001.wav", "is a music id"},
      {"WAV at a picture id", {{"FD000100.wav", wav()}}, "FD000100.wav", "is a picture id"},
      {"picture too wide", {{"FD000100.png", png(16385, 1)}}, "FD000100.png", "too large"},
      {"folder inside", {{"FD000100", folder()}}, "FD000100", "is a folder"},
      {"nothing at all", {}, "", "no art files"},
  };
}

// The output is seeded with a known text before each run. After a refusal with exit 1 it must keep
// that size, and no ".tmp" file may remain, so a failed pack writes nothing at all.
TEST(PackFolder, BadFilesAreNamedAndNothingIsWritten) {
  for (const BadFolder& c : bad_folders()) {
    TempDir t;
    fs::path art = t.path / "art";
    fs::create_directory(art);
    for (const CaseFile& f : c.files) f.make(art / f.name);
    fs::path out = t.path / "Resource.zip";
    write_text(out, "the archive from before");
    ToolRun r = run_tool(quoted(art) + " --out " + quoted(out));
    EXPECT_EQ(r.status, 1) << c.what << "\n" << r.out;
    // An empty named means the message is about the folder itself. The line must then hold the
    // folder path followed by ':'. For example, "nothing at all" looks for "<tmp>/art:" together
    // with "no art files".
    std::string named = *c.named ? (art / c.named).string() : art.string();
    EXPECT_TRUE(line_has(r.out, named + (*c.named ? "" : ":"), c.phrase))
        << c.what << ": wanted " << named << " with '" << c.phrase << "' in\n"
        << r.out;
    EXPECT_EQ(read_bytes(out).size(), std::string("the archive from before").size()) << c.what;
    EXPECT_FALSE(fs::exists(out.string() + ".tmp")) << c.what;
  }
}

// Three of the four files are bad: the .md name, the WAV text, and "depth 8". The good PNG still
// produces no entry, because a failed build returns every error found and nothing else.
TEST(PackFolder, EveryBadFileIsReportedInOneRun) {
  TempDir t;
  write_text(t.path / "readme.md", "x");
  write_text(t.path / "00000101.wav", "not a wav");
  write_png(t.path / "FD000100.png", solid(2, 2, 0xFF000000));
  write_text(t.path / "FD000100.txt", "depth 8\n");
  ZipEntries entries;
  FolderReport report;
  EXPECT_FALSE(folder_build(t.path.string(), entries, report));
  EXPECT_EQ(report.errors.size(), 3u);
  EXPECT_TRUE(entries.empty());
}

// The .DS_Store file is neither an error nor an entry, so the four id files give four entries.
// Only 0x30 and 0x160 warn, in that order, and the build still succeeds.
TEST(PackFolder, SoundsTheGameNeverPlaysAreWarnedAboutOnly) {
  TempDir t;
  write_bytes(t.path / "00000160.wav", tiny_wav());
  write_bytes(t.path / "00000101.wav", tiny_wav());
  write_bytes(t.path / "00000030.ogg", ogg_vorbis_head());
  write_bytes(t.path / "00000020.bin", {1, 2, 3});  // raw bytes are never checked
  write_text(t.path / ".DS_Store", "desktop bookkeeping");
  ZipEntries entries;
  FolderReport report;
  ASSERT_TRUE(folder_build(t.path.string(), entries, report));
  EXPECT_EQ(entries.size(), 4u);
  ASSERT_EQ(report.warnings.size(), 2u);
  EXPECT_NE(report.warnings[0].find("never plays 00000030"), std::string::npos);
  EXPECT_NE(report.warnings[1].find("never plays 00000160"), std::string::npos);
  // Entries are keyed by id, and a .bin file is stored with its bytes unchanged.
  EXPECT_EQ(entries[0x20], (std::vector<uint8_t>{1, 2, 3}));
}

// --- A hand-made folder through the game's reader -------------------------------------------

constexpr ResId TANK = 0xFD0A0000;
constexpr ResId GROUND = 0xFD0B0000;
constexpr uint32_t BROWN = 0xFF7A4828;

// Each position gets its own colour. For example, (2,1) gives 0xFF000000 | 120<<16 | 80<<8 | 0x20
// = 0xFF785020. (3,2) is fully clear and (0,0) has alpha 0x80, so the pack must keep alpha
// exactly.
uint32_t tank_pixel(int x, int y) {
  if (x == 3 && y == 2) return 0;           // see-through
  if (x == 0 && y == 0) return 0x80FFFFFF;  // half see-through
  return 0xFF000000u | static_cast<uint32_t>(x * 60) << 16 | static_cast<uint32_t>(y * 80) << 8 |
         0x20;
}

// Builds a two-frame 32-bit tank whose frames differ in size and share one anchor and text file, a
// keyed 24-bit ground, and one WAV: three entries in all.
void make_hand_folder(const fs::path& art) {
  Canvas f0(4, 3);
  for (int y = 0; y < 3; y++) {
    for (int x = 0; x < 4; x++) f0.set(x, y, tank_pixel(x, y));
  }
  write_png(art / "FD0A0000-0.png", f0);
  write_png(art / "FD0A0000-1.png", solid(5, 2, 0xFF00C000));
  write_text(art / "FD0A0000.txt", "# two frames of a tank\nanchor 2 3\nms 100 80\n");
  Canvas ground(6, 4, BROWN);
  for (int x = 0; x < 6; x++) ground.set(x, 0, 0);  // the sky row: transparent in the PNG
  ground.set(1, 1, 0xFFFF0000);                     // pure red: empty ground as well
  write_png(art / "FD0B0000.png", ground);
  write_text(art / "FD0B0000.txt", "key FF0000\n");
  write_bytes(art / "00000101.wav", tiny_wav());
}

TEST(PackFolder, HandMadeFolderReadsBackInTheGame) {
  TempDir t;
  fs::path art = t.path / "art";
  fs::create_directory(art);
  make_hand_folder(art);
  fs::path out = t.path / "Resource.zip";
  ToolRun r = run_tool(quoted(art) + " --out " + quoted(out));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("3 entries"), std::string::npos) << r.out;

  std::vector<uint8_t> zip = read_bytes(out);
  // Screen is built before the archive opens, so the gfx layer already has a renderer when the
  // pictures below are loaded.
  Screen screen;
  ASSERT_TRUE(res_open_bytes(zip.data(), zip.size()));

  ResLoaded tank = res_load_kept(TANK);
  ASSERT_EQ(tank.kind, RES_IMAGE);
  ASSERT_EQ(tank.sprite->frame_count, 2u);
  const SpriteFrame& f0 = tank.sprite->frames[0];
  const SpriteFrame& f1 = tank.sprite->frames[1];
  EXPECT_EQ(f0.width, 4u);
  EXPECT_EQ(f0.height, 3u);
  EXPECT_EQ(f1.width, 5u);
  EXPECT_EQ(f1.height, 2u);
  EXPECT_EQ(f0.anchor_x, 2);
  EXPECT_EQ(f0.anchor_y, 3);
  EXPECT_EQ(f1.anchor_x, 2);  // one anchor serves every frame
  EXPECT_EQ(f1.anchor_y, 3);
  // Both durations match ms × 60 / 1000 with the fraction dropped: 100 gives 6, and 80 gives 4.8,
  // which becomes 4.
  EXPECT_EQ(f0.duration, 6u);  // 100 ms
  EXPECT_EQ(f1.duration, 4u);  // 80 ms, 4.8 frames truncated
  for (int y = 0; y < 3; y++) {
    for (int x = 0; x < 4; x++) {
      // Every pixel must match exactly, including the clear one and the half-clear one.
      EXPECT_EQ(surface_pixel(f0.surface, x, y), tank_pixel(x, y)) << x << "," << y;
    }
  }
  EXPECT_EQ(surface_pixel(f1.surface, 4, 1), 0xFF00C000u);

  ResLoaded ground = res_load_kept(GROUND);
  ASSERT_EQ(ground.kind, RES_IMAGE);
  SDL_Surface* g = ground.sprite->frames[0].surface;
  EXPECT_EQ(g->format->BitsPerPixel, 24);
  EXPECT_EQ(surface_key(g), 0xFF0000);
  EXPECT_EQ(surface_pixel(g, 3, 0) & 0xFFFFFFu, 0xFF0000u);  // transparent became the key
  EXPECT_EQ(surface_pixel(g, 1, 1) & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(surface_pixel(g, 2, 2) & 0xFFFFFFu, BROWN & 0xFFFFFFu);
  // Drawn over blue, the empty ground lets the blue through.
  SDL_SetRenderDrawColor(screen.renderer, 0, 0, 255, 255);
  SDL_RenderClear(screen.renderer);
  // The picture is drawn with its top left corner at (10,10), so surface pixel (3,0) lands at
  // screen (13,10), (1,1) at (11,11), and (2,2) at (12,12).
  gfx_draw(10, 10, GROUND);
  EXPECT_EQ(screen.pixel(13, 10), 0x0000FFu);
  EXPECT_EQ(screen.pixel(11, 11), 0x0000FFu);
  EXPECT_EQ(screen.pixel(12, 12), BROWN & 0xFFFFFFu);

  size_t size = 0;
  // The raw bytes of the sound entry, freed with res_free. They must equal the WAV file exactly,
  // since sounds are stored as given.
  uint8_t* sound = res_extract(0x101, &size);
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(sound, sound + size), tiny_wav());
  res_free(sound);
  res_close();
}

// Two runs over one folder must give identical archives, so the output depends only on the
// folder's content.
TEST(PackFolder, SameFolderSameArchive) {
  TempDir t;
  fs::path art = t.path / "art";
  fs::create_directory(art);
  make_hand_folder(art);
  ASSERT_EQ(run_tool(quoted(art) + " --out " + quoted(t.path / "a.zip")).status, 0);
  ASSERT_EQ(run_tool(quoted(art) + " --out " + quoted(t.path / "b.zip")).status, 0);
  EXPECT_EQ(read_bytes(t.path / "a.zip"), read_bytes(t.path / "b.zip"));
}

// --- Unpack ----------------------------------------------------------------------------------

struct OddEntry {
  const char* what;
  uint32_t id;
  std::vector<uint8_t> bytes;
  // Listed in the order unpack returns them. A picture with frames lists its PNGs first and its
  // text last.
  std::vector<std::string> files;  // what unpack writes, in order
  // An entry the folder form cannot express is written as one .bin file with a note. The cases
  // cover 8-bit and 16-bit pictures, anchors that differ, a key other than FF0000, a keyed 32-bit
  // picture, a 24-bit picture with several frames or an anchor, damaged ICS, and WAV at a music
  // id.
  const char* note;                // why it stays raw ("" when it does not)
};

std::vector<OddEntry> odd_entries() {
  constexpr uint32_t P = 0xFD000100;
  return {
      {"two frames sharing an anchor",
       P,
       ics(32, {frame(3, 2, 0xFF112233, 3, 4, 50), frame(2, 2, 0x80445566, 3, 4, 70)}),
       {"FD000100-0.png", "FD000100-1.png", "FD000100.txt"},
       ""},
      {"plain sprite", P, ics(32, {frame(3, 3, 0xFF808080)}), {"FD000100.png"}, ""},
      {"ground",
       P,
       ics(24, {frame(4, 2, 0xFFFF0000)}, 1, 0xFF0000),
       {"FD000100.png", "FD000100.txt"},
       ""},
      {"screen", P, ics(24, {frame(4, 2, 0xFF0000FF)}), {"FD000100.png", "FD000100.txt"}, ""},
      {"8-bit",
       P,
       ics(8, {indexed_frame()}, 0, 0, {0x000000, 0xFF8000}),
       {"FD000100.bin"},
       "8-bit"},
      {"16-bit", P, ics(16, {frame(2, 2, 0xFFFFFFFF)}), {"FD000100.bin"}, "16-bit"},
      {"differing anchors",
       P,
       ics(32, {frame(2, 2, 0xFF000000, 1, 1), frame(2, 2, 0xFF000000, 0, 1)}),
       {"FD000100.bin"},
       "differ in anchor"},
      {"green key", P, ics(24, {frame(2, 2, 0xFF00FF00)}, 1, 0x00FF00), {"FD000100.bin"}, "FF0000"},
      {"keyed 32-bit",
       P,
       ics(32, {frame(2, 2, 0xFF00FF00)}, 1, 0xFF0000),
       {"FD000100.bin"},
       "32-bit"},
      {"24-bit frames",
       P,
       ics(24, {frame(2, 2, 0xFF000000), frame(2, 2, 0xFF000000)}),
       {"FD000100.bin"},
       "several frames"},
      {"24-bit with an anchor",
       P,
       ics(24, {frame(2, 2, 0xFF000000, 1, 0)}),
       {"FD000100.bin"},
       "anchor"},
      {"not a picture", P, {'h', 'e', 'l', 'l', 'o'}, {"FD000100.bin"}, "not an ICS picture"},
      {"cut short",
       P,
       [] {
         // Cutting 10 bytes off the end of an RLE picture leaves an ICS that cannot be decoded,
         // which the note calls damaged.
         std::vector<uint8_t> b = ics(32, {frame(8, 8, 0xFF000000)});
         b.resize(b.size() - 10);
         return b;
       }(),
       {"FD000100.bin"},
       "damaged"},
      {"WAV effect", 0x101, tiny_wav(), {"00000101.wav"}, ""},
      {"OGG effect", 0x101, ogg_vorbis_head(), {"00000101.ogg"}, ""},
      {"OGG music", 0x01, ogg_vorbis_head(), {"00000001.ogg"}, ""},
      {"WAV music", 0x01, tiny_wav(), {"00000001.bin"}, "not OGG Vorbis"},
      {"damaged WAV",
       0x101,
       {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'},
       {"00000101.bin"},
       "neither"},
  };
}

// Every entry comes back out of unpack and pack as the game sees it: pictures with the same
// frames, everything else byte for byte.
TEST(Unpack, OddEntriesSurviveUnpackAndPack) {
  Screen screen;
  for (const OddEntry& c : odd_entries()) {
    ASSERT_FALSE(c.bytes.empty()) << c.what;
    std::string note;
    // Returns the files to write, in order, and sets note only when the entry stays raw.
    std::vector<UnpackFile> files = unpack_entry(c.id, c.bytes, note);
    std::vector<std::string> names;
    for (const UnpackFile& f : files) names.push_back(f.name);
    EXPECT_EQ(names, c.files) << c.what;
    if (*c.note) {
      EXPECT_NE(note.find(c.note), std::string::npos) << c.what << ": " << note;
    } else {
      EXPECT_EQ(note, "") << c.what;
    }
    TempDir t;
    for (const UnpackFile& f : files) {
      // A PNG file holds its picture in pixels, and anything else holds raw bytes. Both go through
      // the same writers the tool itself uses.
      if (f.is_png) {
        write_png(t.path / f.name, f.pixels);
      } else {
        write_bytes(t.path / f.name, f.bytes);
      }
    }
    ZipEntries entries;
    FolderReport report;
    // The written files must pass a real folder build and give back exactly this one entry.
    ASSERT_TRUE(folder_build(t.path.string(), entries, report))
        << c.what << ": " << (report.errors.empty() ? "" : report.errors[0]);
    ASSERT_EQ(entries.size(), 1u) << c.what;
    // Only a picture that came out as PNG is compared by its decoded frames. A picture kept as
    // .bin has to come back byte for byte, like sounds do.
    if (names_range(c.id) == RANGE_PICTURE && files[0].is_png) {
      expect_same_picture(screen.renderer, c.id, c.bytes, entries[c.id]);
    } else {
      EXPECT_EQ(entries[c.id], c.bytes) << c.what;
    }
  }
}

TEST(Unpack, TheGamesOwnPackComesBackTheSame) {
  fs::path original = fs::path(TV_BUILD_DIR) / "Resource.zip";
  ASSERT_TRUE(fs::exists(original)) << "build the resource_pack target first";
  TempDir t;
  fs::path art = t.path / "art";
  ToolRun un = run_tool("--unpack " + quoted(original) + " " + quoted(art));
  ASSERT_EQ(un.status, 0) << un.out;
  // The leading space stops "10 raw entries" from matching. Together with the missing .bin files,
  // this means every real entry converts to the folder form.
  EXPECT_NE(un.out.find(" 0 raw entries"), std::string::npos) << un.out;
  for (const fs::directory_entry& e : fs::directory_iterator(art)) {
    EXPECT_NE(e.path().extension(), ".bin") << e.path();  // every entry in the folder form
  }
  fs::path repacked = t.path / "Resource.zip";
  ToolRun pk = run_tool(quoted(art) + " --out " + quoted(repacked));
  ASSERT_EQ(pk.status, 0) << pk.out;

  ZipEntries a, b;
  std::vector<std::string> skipped;
  std::string error;
  // zipio_read fills id-keyed entries and lists skipped names in skipped. The same vectors serve
  // both reads.
  ASSERT_TRUE(zipio_read(original.string(), a, skipped, error)) << error;
  ASSERT_TRUE(zipio_read(repacked.string(), b, skipped, error)) << error;
  ASSERT_EQ(a.size(), b.size());
  Screen screen;
  // The entry counts are equal, and every id of a must be in b, so the archives hold the same ids.
  for (const auto& [id, bytes] : a) {
    ASSERT_TRUE(b.count(id)) << names_entry(id);
    if (names_range(id) == RANGE_PICTURE) {
      expect_same_picture(screen.renderer, id, bytes, b[id]);
    } else {
      EXPECT_EQ(bytes, b[id]) << names_entry(id);
    }
  }
}

// A zip whose entry names are given as they are, for names no id would produce.
bool write_named_zip(const fs::path& path,
                     const std::vector<std::pair<std::string, std::vector<uint8_t>>>& entries) {
  int err = 0;
  // ZIP_TRUNCATE replaces any existing file at the path, so each call starts a new archive.
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) return false;
  for (const auto& [name, bytes] : entries) {
    // With freep 0, libzip neither copies nor frees the bytes. The caller's vectors must therefore
    // live until zip_close, which is when the data is read.
    zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
    if (!src || zip_file_add(z, name.c_str(), src, 0) < 0) {
      // A source that zip_file_add refused still belongs to the caller. zip_discard drops the
      // archive without writing it.
      zip_source_free(src);
      zip_discard(z);
      return false;
    }
  }
  return zip_close(z) == 0;
}

TEST(Unpack, EntryNamesThatAreNoIdsNeverReachTheFileSystem) {
  TempDir t;
  fs::path zip = t.path / "in.zip";
  std::vector<uint8_t> pic = ics(32, {frame(2, 2, 0xFF336699)});
  // Of these five names, only "FD000200" is exactly eight hex digits. The path-like names and
  // "FD000100.png" must all be skipped.
  ASSERT_TRUE(write_named_zip(zip, {{"../escaped", pic},
                                    {"/tmp/pack_test_absolute", pic},
                                    {"sub/FD000100", pic},
                                    {"FD000100.png", pic},
                                    {"FD000200", pic}}));
  fs::path art = t.path / "box" / "art";
  // Only the parent folder is created. Unpack makes the art folder itself, and a missing folder
  // counts as new.
  fs::create_directories(t.path / "box");
  ToolRun r = run_tool("--unpack " + quoted(zip) + " " + quoted(art));
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<std::string> written;
  for (const fs::directory_entry& e : fs::directory_iterator(art)) {
    written.push_back(e.path().filename().string());
  }
  EXPECT_EQ(written, std::vector<std::string>{"FD000200.png"});
  EXPECT_FALSE(fs::exists(t.path / "box" / "escaped"));
  EXPECT_FALSE(fs::exists(t.path / "escaped"));
  EXPECT_FALSE(fs::exists("/tmp/pack_test_absolute"));
  EXPECT_FALSE(fs::exists(art / "sub"));
  int skipped = 0;
  // Each search resumes one past the last hit, so every occurrence counts once: four skipped names
  // give 4.
  for (size_t at = r.out.find("not named by an id"); at != std::string::npos;
       at = r.out.find("not named by an id", at + 1)) {
    skipped++;
  }
  EXPECT_EQ(skipped, 4) << r.out;
  // The skip message quotes the entry name in parentheses, exactly as it stood in the archive.
  EXPECT_TRUE(line_has(r.out, "('../escaped')", "not named by an id")) << r.out;
}

struct BadArchive {
  const char* what;
  std::function<void(const fs::path&)> make;
  const char* phrase;
};

std::vector<uint8_t> noise(size_t n) {
  std::vector<uint8_t> b(n);
  // A fixed seed gives the same bytes on every run. uint32_t arithmetic wraps modulo 2^32, and
  // each byte takes bits 16 to 23 of the state.
  uint32_t s = 12345;
  for (uint8_t& v : b) {
    s = s * 1103515245u + 12345u;
    v = static_cast<uint8_t>(s >> 16);
  }
  return b;
}

// Every case must exit with 1, print a line naming the archive with the phrase, and not create the
// art folder. Names that differ only in letter case map to one id and count as a name given twice.
TEST(Unpack, DamagedArchivesStopWithAMessage) {
  const BadArchive cases[] = {
      {"not a zip", [](const fs::path& p) { write_text(p, "this is not a zip archive"); },
       "not a readable zip archive"},
      {"empty file", [](const fs::path& p) { write_text(p, ""); }, "not a readable zip archive"},
      {"missing file", [](const fs::path&) {}, "not a readable zip archive"},
      {"cut in half",
       [](const fs::path& p) {
         write_named_zip(p, {{"FD000100", noise(3000)}, {"FD000200", noise(3000)}});
         std::vector<uint8_t> b = read_bytes(p);
         b.resize(b.size() / 2);
         write_bytes(p, b);
       },
       "not a readable zip archive"},
      {"entry bytes damaged",
       [](const fs::path& p) {
         write_named_zip(p, {{"FD000100", noise(3000)}});
         std::vector<uint8_t> b = read_bytes(p);
         for (size_t i = 100; i < 140; i++) b[i] ^= 0x5A;  // inside the entry's data
         write_bytes(p, b);
       },
       "entry FD000100"},
      {"one id twice",
       [](const fs::path& p) {
         write_named_zip(p, {{"fd000100", noise(10)}, {"FD000100", noise(10)}});
       },
       "named twice"},
  };
  for (const BadArchive& c : cases) {
    TempDir t;
    fs::path zip = t.path / "Resource.zip";
    c.make(zip);
    fs::path art = t.path / "art";
    ToolRun r = run_tool("--unpack " + quoted(zip) + " " + quoted(art));
    EXPECT_EQ(r.status, 1) << c.what << "\n" << r.out;
    EXPECT_TRUE(line_has(r.out, zip.string(), c.phrase)) << c.what << "\n" << r.out;
    EXPECT_FALSE(fs::exists(art)) << c.what;
  }
}

// A folder with any file in it is refused and its old file is left as it was. Once emptied, the
// same existing folder is accepted.
TEST(Unpack, OnlyIntoANewOrEmptyFolder) {
  TempDir t;
  fs::path zip = t.path / "in.zip";
  ASSERT_TRUE(write_named_zip(zip, {{"FD000100", ics(32, {frame(2, 2, 0xFF000000)})}}));
  fs::path art = t.path / "art";
  fs::create_directory(art);
  const std::string old_frame = "an old frame that must not mix in";
  write_text(art / "FD000100-3.png", old_frame);
  ToolRun r = run_tool("--unpack " + quoted(zip) + " " + quoted(art));
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(line_has(r.out, art.string(), "not empty")) << r.out;
  EXPECT_EQ(read_bytes(art / "FD000100-3.png").size(), old_frame.size());

  fs::remove(art / "FD000100-3.png");
  r = run_tool("--unpack " + quoted(zip) + " " + quoted(art));
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(fs::exists(art / "FD000100.png"));
}

// Exit code 2 is used here for command-line misuse: no arguments, a folder with no --out, --unpack
// with only one path, and an unknown option after valid ones.
TEST(PackTool, UsageErrorsExitWithTwo) {
  EXPECT_EQ(run_tool("").status, 2);
  EXPECT_EQ(run_tool("art").status, 2);
  EXPECT_EQ(run_tool("--unpack only-one").status, 2);
  EXPECT_EQ(run_tool("art --out a.zip --bogus").status, 2);
}

}  // namespace
