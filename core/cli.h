// Command lines of the executables: each program's options as one table, from which the parser,
// the usage text, --help and --version all follow.
#pragma once

#include <cstdio>
#include <span>
#include <string>

// One option. Its value words (0, 1 or 2, as many as the words of value) follow it on the
// command line and reach apply, which says nothing when they are good and otherwise what the
// option takes (printed after the program's name, before the usage).
struct CliOption {
  const char* name;   // "--frames"
  const char* value;  // the value words as the usage shows them ("N", "FILE DIR"); null: a flag
  const char* help;   // one line for the usage's option list
  const char* (*apply)(const char* const* values);
};

// A program: its name, its synopsis lines (each a form of the command line without "usage: " and
// the name; a line starting with a space continues the form above), its options, and
// what it does with a word that is not an option (null: such a word is refused).
struct CliProgram {
  const char* name;
  std::span<const char* const> synopsis;
  std::span<const CliOption> options;
  const char* (*positional)(const char* word) = nullptr;
};

// The release this build is (the project's version).
const char* cli_version();
// Prints the usage: the synopsis and one line per option, --help and --version included.
void cli_usage(const CliProgram& program, std::FILE* out);
// Prints "NAME: why" and the usage on standard error; returns 2, the status of a bad command line.
int cli_refuse(const CliProgram& program, const char* why);
// Reads argv against the program's table; called first thing in main. -1: go on and run;
// otherwise the exit status main returns (0 after --help or --version, 2 after a bad command
// line, whose complaint and usage went to standard error).
int cli_parse(const CliProgram& program, int argc, char** argv);

// Value readers the options share. A count is 0 to 10^9 in decimal; a frame and file is N:FILE
// with both parts present. False leaves out as it was.
bool cli_count(const char* text, int& out);
bool cli_frame_file(const char* text, int& frame, std::string& file);
