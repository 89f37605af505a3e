// Feeds arbitrary bytes to the art folder's text-file reader and file-name reader: whatever they
// accept must write back and read again to the same settings, and nothing may crash or hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

// The fuzz build links only the game library, so the two readers are compiled in here.
#include "tools/pack/names.cpp"
#include "tools/pack/notes.cpp"

namespace {

void check_notes(const std::string& text) {
  PictureNotes n;
  std::string error;
  if (!notes_parse(text, n, error)) {
    if (error.rfind("line ", 0) != 0) std::abort();
    return;
  }
  for (int frames = 1; frames <= 3; frames++) {
    std::string fit_error;
    if (!notes_fit(n, frames, fit_error)) continue;
    if (n.ms.empty()) n.ms.assign(static_cast<size_t>(frames), NOTES_DEFAULT_MS);
    if (n.ms.size() == 1) n.ms.assign(static_cast<size_t>(frames), n.ms[0]);
    PictureNotes back;
    if (!notes_parse(notes_format(n), back, error)) std::abort();
    if (back.depth != n.depth || back.keyed != n.keyed || back.ax != n.ax || back.ay != n.ay) {
      std::abort();
    }
    return;
  }
}

void check_name(const std::string& file) {
  ArtName n;
  std::string why;
  if (!names_parse(file, n, why)) return;
  ArtName again;
  // A name that reads as an id reads the same once written in the canonical form.
  if (!names_parse(names_file(n.id, n.frame, n.kind), again, why) || again.id != n.id ||
      again.frame != n.frame || again.kind != n.kind) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  check_notes(text);
  check_name(text.substr(0, 64));
  return 0;
}
