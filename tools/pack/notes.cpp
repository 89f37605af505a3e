/*
 * Reads a picture's settings text into PictureNotes, checks it against the frame count, and writes
 * settings back as text. notes_parse cuts the text into lines at '\n', drops anything after '#',
 * splits each line into words and hands each non-empty line to read_line. read_line picks the
 * reader from its SETTINGS table and refuses a repeated setting. Each reader stores the line it
 * read, which both reveals repeats and lets later errors name the line. After every line is read,
 * check_combination refuses settings that conflict. notes_fit is called on its own once the frames
 * are counted.
 */
#include "tools/pack/notes.h"

#include <charconv>

namespace {

// Line numbers start at 1, so 0 is free to mean "not given" in the *_line fields.
struct Line {
  int number = 0;
  std::vector<std::string> words;
};

// Words are separated by spaces, tabs and CR, so CRLF files read like LF files. Runs of separators
// collapse, and a blank line gives no words.
std::vector<std::string> split_words(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) i++;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') i++;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

std::string lowered(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

// The whole word must be the number: "12x" fails on ptr != end. from_chars takes a leading '-' but
// no '+'. out is written only on success.
int parse_int(const std::string& word, int lo, int hi, int& out) {
  int v = 0;
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, v);
  if (ec != std::errc() || ptr != end || v < lo || v > hi) return 0;
  out = v;
  return 1;
}

int fail(std::string& error, int line, const std::string& what) {
  error = "line " + std::to_string(line) + ": " + what;
  return 0;
}

int read_depth(const Line& l, PictureNotes& n, std::string& error) {
  // The range check lets 25-31 through, and the second test refuses them with the same message.
  if (l.words.size() != 2 || !parse_int(l.words[1], 24, 32, n.depth) ||
      (n.depth != 24 && n.depth != 32)) {
    return fail(error, l.number, "depth must be 24 or 32");
  }
  n.depth_line = l.number;
  return 1;
}

int read_key(const Line& l, PictureNotes& n, std::string& error) {
  // Lowercasing accepts "FF0000" and "ff0000"; no other colour is taken.
  if (l.words.size() != 2 || lowered(l.words[1]) != "ff0000") {
    return fail(error, l.number, "key must be FF0000 (pure red, the ground pictures' key)");
  }
  n.keyed = 1;
  n.key_line = l.number;
  return 1;
}

int read_anchor(const Line& l, PictureNotes& n, std::string& error) {
  if (l.words.size() != 3 || !parse_int(l.words[1], -NOTES_MAX_ANCHOR, NOTES_MAX_ANCHOR, n.ax) ||
      !parse_int(l.words[2], -NOTES_MAX_ANCHOR, NOTES_MAX_ANCHOR, n.ay)) {
    return fail(error, l.number,
                "anchor needs two whole numbers X Y between -" + std::to_string(NOTES_MAX_ANCHOR) +
                    " and " + std::to_string(NOTES_MAX_ANCHOR));
  }
  n.anchor_line = l.number;
  return 1;
}

int read_ms(const Line& l, PictureNotes& n, std::string& error) {
  n.ms.clear();
  for (size_t i = 1; i < l.words.size(); i++) {
    int v = 0;
    // Reading stops at the first bad word, and the size test below then fails: "ms 100 abc 50"
    // keeps one value for three words.
    if (!parse_int(l.words[i], 0, NOTES_MAX_MS, v)) break;
    n.ms.push_back(v);
  }
  if (l.words.size() < 2 || n.ms.size() != l.words.size() - 1) {
    return fail(error, l.number,
                "ms needs one or more whole numbers of milliseconds from 0 to " +
                    std::to_string(NOTES_MAX_MS));
  }
  n.ms_line = l.number;
  return 1;
}

int read_line(const Line& l, PictureNotes& n, std::string& error) {
  std::string word = lowered(l.words[0]);
  struct Setting {
    const char* name;
    int PictureNotes::*line;
    int (*read)(const Line&, PictureNotes&, std::string&);
  };
  static constexpr Setting SETTINGS[] = {
      {"depth", &PictureNotes::depth_line, read_depth},
      {"key", &PictureNotes::key_line, read_key},
      {"anchor", &PictureNotes::anchor_line, read_anchor},
      {"ms", &PictureNotes::ms_line, read_ms},
  };
  for (const Setting& s : SETTINGS) {
    if (word != s.name) continue;
    if (n.*s.line != 0) {
      return fail(error, l.number,
                  word + " given twice (first on line " + std::to_string(n.*s.line) + ")");
    }
    return s.read(l, n, error);
  }
  return fail(error, l.number,
              "unknown setting '" + l.words[0] + "' (expected depth, key, anchor or ms)");
}

// The settings that only make sense together.
int check_combination(const PictureNotes& n, std::string& error) {
  // depth_line tells an explicit "depth 32" apart from the default 32. "key FF0000" with "depth
  // 32" fails on the key's line; key alone passes.
  if (n.keyed && n.depth_line != 0 && n.depth != 24) {
    return fail(error, n.key_line, "a keyed picture is 24-bit, but depth says 32");
  }
  // Only 32-bit, unkeyed pictures continue past this line without error. A keyed picture's depth
  // may still read 32 at this point, so keyed is tested too.
  if (n.depth != 24 && !n.keyed) return 1;
  if (n.anchor_line != 0) return fail(error, n.anchor_line, "anchor applies to 32-bit pictures");
  if (n.ms_line != 0) return fail(error, n.ms_line, "ms applies to 32-bit pictures");
  return 1;
}

}  // namespace

int notes_parse(const std::string& text, PictureNotes& out, std::string& error) {
  if (text.size() > NOTES_MAX_BYTES) return fail(error, 1, "too long for a picture's text file");
  PictureNotes n;
  size_t pos = 0;
  // Using <= reads a last line that has no newline. Text ending in '\n' yields one more empty
  // line, and empty text yields one empty line, so the defaults stand.
  for (int number = 1; pos <= text.size(); number++) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string content = text.substr(pos, end - pos);
    pos = end + 1;
    size_t hash = content.find('#');
    if (hash != std::string::npos) content.resize(hash);
    Line l{number, split_words(content)};
    if (!l.words.empty() && !read_line(l, n, error)) return 0;
  }
  if (!check_combination(n, error)) return 0;
  // A key given without a depth line leaves depth at 32, so the key sets 24 here, after
  // check_combination.
  if (n.keyed) n.depth = 24;
  out = n;
  return 1;
}

int notes_fit(const PictureNotes& n, int frames, std::string& error) {
  if (n.depth == 24 && frames != 1) {
    // A 24-bit picture came from either key or depth, so the error names whichever line set it.
    return fail(error, n.key_line ? n.key_line : n.depth_line,
                "a 24-bit picture has one frame, but there are " + std::to_string(frames));
  }
  // One value serves every frame, so only lists of two or more must match the count: "ms 50 60"
  // with three frames fails.
  if (n.ms.size() > 1 && n.ms.size() != static_cast<size_t>(frames)) {
    return fail(error, n.ms_line,
                "ms gives " + std::to_string(n.ms.size()) + " times for " + std::to_string(frames) +
                    " frames");
  }
  return 1;
}

std::string notes_format(const PictureNotes& n) {
  std::string text;
  // A key implies depth 24, so no depth line is written; depth 32 is the default and is left out.
  if (n.keyed) {
    text += "key FF0000\n";
  } else if (n.depth != 32) {
    text += "depth " + std::to_string(n.depth) + "\n";
  }
  if (n.ax != 0 || n.ay != 0) {
    text += "anchor " + std::to_string(n.ax) + " " + std::to_string(n.ay) + "\n";
  }
  bool all_default = true;
  // An empty list counts as all default, so nothing is written for it.
  for (int ms : n.ms) all_default = all_default && ms == NOTES_DEFAULT_MS;
  if (!all_default) {
    bool same = true;
    for (int ms : n.ms) same = same && ms == n.ms[0];
    text += "ms";
    // Equal times are written as one value: {50, 50, 50} becomes "ms 50".
    for (size_t i = 0; i < (same ? 1 : n.ms.size()); i++) text += " " + std::to_string(n.ms[i]);
    text += "\n";
  }
  return text;
}
