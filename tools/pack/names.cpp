/*
 * Converts between art-folder file names and resource ids, frame numbers and file kinds.
 * names_parse splits a name at its last dot, maps the extension through EXTENSIONS, then reads
 * eight hex digits with names_entry_id and, for PNG only, an optional "-N" frame. names_file goes
 * the other way and indexes the same table by kind, so the table's order must stay equal to
 * ArtKind's order. names_range sorts ids into music, sound and picture.
 */
#include "tools/pack/names.h"

#include <array>
#include <cstdio>

namespace {

// Parsing and formatting agree on eight digits: names_entry_id rejects any other length, and
// "%08X" writes eight digits for any uint32_t.
constexpr size_t ID_DIGITS = 8;
// Frame numbers stay well inside what the image reader will ever hold.
constexpr size_t MAX_FRAME_DIGITS = 4;

struct Extension {
  const char* text;
  ArtKind kind;
};
// Entry i must hold kind i, because names_file reads the text at EXTENSIONS[kind].
constexpr std::array<Extension, 5> EXTENSIONS = {{
    {"png", ART_PNG},
    {"txt", ART_TXT},
    {"wav", ART_WAV},
    {"ogg", ART_OGG},
    {"bin", ART_BIN},
}};

constexpr bool extensions_follow_kinds() {
  for (size_t i = 0; i < EXTENSIONS.size(); i++) {
    if (EXTENSIONS[i].kind != static_cast<ArtKind>(i)) return false;
  }
  return true;
}
static_assert(extensions_follow_kinds(), "names_file indexes the table by kind");

// Returns -1 for any non-hex character, which names_entry_id takes as a refusal.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

// The comparison ignores case, so "PNG" and "Png" both give ART_PNG; kind is left unchanged when
// nothing matches.
int parse_extension(const std::string& ext, ArtKind& kind) {
  std::string e = lower(ext);
  for (const Extension& x : EXTENSIONS) {
    if (e == x.text) {
      kind = x.kind;
      return 1;
    }
  }
  return 0;
}

// "-N" with N a decimal number without leading zeros.
int parse_frame(const std::string& s, int& frame) {
  // The cap of four digits keeps frame at 9999 or less, so frame * 10 cannot overflow. "-12" gives
  // 12 and "-0" gives 0, while "-", "-01" and "-5x" are refused.
  if (s.size() < 2 || s[0] != '-' || s.size() - 1 > MAX_FRAME_DIGITS) return 0;
  if (s[1] == '0' && s.size() > 2) return 0;
  frame = 0;
  for (size_t i = 1; i < s.size(); i++) {
    if (s[i] < '0' || s[i] > '9') return 0;
    frame = frame * 10 + (s[i] - '0');
  }
  return 1;
}

}  // namespace

int names_entry_id(const std::string& name, uint32_t& id) {
  if (name.size() != ID_DIGITS) return 0;
  uint32_t v = 0;
  for (char c : name) {
    int d = hex_value(c);
    if (d < 0) return 0;
    // Each digit shifts in 4 bits, so eight digits fill exactly 32 bits: "FD000100" gives
    // 0xFD000100.
    v = v << 4 | static_cast<uint32_t>(d);
  }
  id = v;
  return 1;
}

int names_parse(const std::string& file, ArtName& out, std::string& why) {
  // The last dot decides the extension, so "a.b.png" has the extension png and the stem "a.b",
  // which then fails as an id.
  size_t dot = file.rfind('.');
  if (dot == std::string::npos) {
    why = "no extension (expected .png, .txt, .wav, .ogg or .bin)";
    return 0;
  }
  ArtName n;
  if (!parse_extension(file.substr(dot + 1), n.kind)) {
    why = "unknown extension '" + file.substr(dot) + "' (expected .png, .txt, .wav, .ogg or .bin)";
    return 0;
  }
  std::string stem = file.substr(0, dot);
  bool id_ok = stem.size() >= ID_DIGITS && names_entry_id(stem.substr(0, ID_DIGITS), n.id);
  std::string rest = id_ok ? stem.substr(ID_DIGITS) : "";
  // Only PNG may carry a frame suffix, so "00000101-1.wav" is refused; with no suffix, frame stays
  // -1.
  bool frame_ok = rest.empty() || (n.kind == ART_PNG && parse_frame(rest, n.frame));
  if (!id_ok || !frame_ok) {
    why =
        "not an id name (expected eight hex digits, such as 00000101.wav, FD000100.png or "
        "FD000100-0.png for frame 0)";
    return 0;
  }
  out = n;
  return 1;
}

std::string names_entry(uint32_t id) {
  char name[16];
  std::snprintf(name, sizeof name, "%08X", id);
  return name;
}

std::string names_file(uint32_t id, int frame, ArtKind kind) {
  std::string name = names_entry(id);
  // A negative frame adds no suffix: names_file(0x1000, 2, ART_PNG) gives "00001000-2.png", and a
  // frame of -1 gives "00001000.png".
  if (frame >= 0) name += "-" + std::to_string(frame);
  return name + "." + EXTENSIONS[static_cast<size_t>(kind)].text;
}

IdRange names_range(uint32_t id) {
  // Id 0 and every id from 512 up count as pictures.
  if (id >= 1 && id <= 255) return RANGE_MUSIC;
  if (id >= 256 && id <= 511) return RANGE_SOUND;
  return RANGE_PICTURE;
}
