#include "core/cli.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Set by the build from the project's version, the one place it is written.
constexpr const char* VERSION = TV_VERSION;

constexpr CliOption HELP{"--help", nullptr, "print this help and exit", nullptr};
constexpr CliOption VERSION_OPTION{"--version", nullptr, "print the name and version and exit",
                                   nullptr};

int value_count(const CliOption& o) {
  if (!o.value) return 0;
  int words = 1;
  for (const char* c = o.value; *c; ++c) words += *c == ' ';
  return words;
}

void print_option(const CliOption& o, std::FILE* out) {
  std::string head = std::string("  ") + o.name;
  if (o.value) head += std::string(" ") + o.value;
  // Two spaces at least between an option and its help: the man pages and tests split there.
  std::fprintf(out, "%-24s  %s\n", head.c_str(), o.help);
}

const CliOption* find_option(const CliProgram& p, const char* name) {
  for (const CliOption& o : p.options)
    if (std::strcmp(o.name, name) == 0) return &o;
  return nullptr;
}

// The refusal inside the parse: -1 stops it.
int refused(const CliProgram& p, const std::string& why) {
  cli_refuse(p, why.c_str());
  return -1;
}

// A word that is no option in the table: the program's positional word, or a refusal.
int take_positional(const CliProgram& p, const char* word, int i) {
  if (word[0] == '-' && word[1] != '\0') return refused(p, std::string("unknown option: ") + word);
  if (!p.positional) return refused(p, std::string("unexpected word: ") + word);
  if (const char* why = p.positional(word)) return refused(p, why);
  return i + 1;
}

// The word of argv at i with its values; the index of the next word, or -1 after a refusal.
int take_word(const CliProgram& p, int argc, char** argv, int i) {
  const CliOption* o = find_option(p, argv[i]);
  if (!o) return take_positional(p, argv[i], i);
  const int n = value_count(*o);
  if (i + n >= argc) return refused(p, std::string(o->name) + " takes " + o->value);
  if (const char* why = o->apply(argv + i + 1)) return refused(p, std::string(o->name) + " " + why);
  return i + 1 + n;
}

}  // namespace

const char* cli_version() {
  return VERSION;
}

void cli_usage(const CliProgram& p, std::FILE* out) {
  // A synopsis line that starts with a space goes on the line above, under its first word.
  const int indent = static_cast<int>(std::strlen("usage: ") + std::strlen(p.name));
  const char* lead = "usage:";
  for (const char* line : p.synopsis) {
    if (line[0] == ' ') {
      std::fprintf(out, "%*s%s\n", indent, "", line);
      continue;
    }
    std::fprintf(out, "%s %s %s\n", lead, p.name, line);
    lead = "      ";
  }
  std::fprintf(out, "options:\n");
  for (const CliOption& o : p.options) print_option(o, out);
  print_option(HELP, out);
  print_option(VERSION_OPTION, out);
}

int cli_refuse(const CliProgram& p, const char* why) {
  std::fprintf(stderr, "%s: %s\n", p.name, why);
  cli_usage(p, stderr);
  return 2;
}

int cli_parse(const CliProgram& p, int argc, char** argv) {
  // --help and --version answer whatever else the line holds.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], HELP.name) == 0) {
      cli_usage(p, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], VERSION_OPTION.name) == 0) {
      std::printf("%s %s\n", p.name, VERSION);
      return 0;
    }
  }
  for (int i = 1; i < argc;) {
    i = take_word(p, argc, argv, i);
    if (i < 0) return 2;
  }
  return -1;
}

bool cli_count(const char* text, int& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (!*text || *end || v < 0 || v > 1000000000L) return false;
  out = static_cast<int>(v);
  return true;
}

bool cli_frame_file(const char* text, int& frame, std::string& file) {
  const std::string value = text;
  const size_t colon = value.find(':');
  int n = 0;
  if (colon == std::string::npos || colon + 1 >= value.size() ||
      !cli_count(value.substr(0, colon).c_str(), n))
    return false;
  frame = n;
  file = value.substr(colon + 1);
  return true;
}
