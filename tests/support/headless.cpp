/*
 * Runs the headless runner as a child process in a throwaway folder and collects what it produced.
 * `run_headless` writes the script and an optional EEPROM image into a fresh run folder. It then
 * builds one shell command that runs the runner from that folder, captures standard output through
 * a pipe, and parses the trace file line by line once the process has ended. `factory_store`
 * builds the EEPROM image passed in: the signature, the defaults, then the caller's overrides.
 */
#include "tests/support/headless.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cabinet/eeprom.h"
#include "cabinet/settings.h"

std::string make_run_dir() {
  // `mkdtemp` overwrites the trailing XXXXXX inside `pattern`'s own buffer, so on success
  // `pattern` already holds the created folder's name; on failure the result is empty.
  std::string pattern = (std::filesystem::temp_directory_path() / "tollvane-run-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return std::string();
  return pattern;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

namespace {

// Wraps the argument in single quotes for the shell; each embedded quote becomes '\'' (close,
// escaped quote, reopen), so it's becomes 'it'\''s'.
std::string quote(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) {
    if (c == '\'')
      q += "'\\''";
    else
      q += c;
  }
  return q + "'";
}

}  // namespace

RunResult run_headless(const std::string& script, const std::vector<std::string>& args,
                       const std::vector<uint8_t>* eeprom) {
  RunResult r;
  r.dir = make_run_dir();
  const std::string script_path = r.dir + "/script.txt";
  const std::string trace_path = r.dir + "/trace.jsonl";
  std::ofstream(script_path) << script;
  std::filesystem::create_directory(r.dir + "/prefs");
  if (eeprom) {
    std::ofstream(r.dir + "/prefs/EEPROM.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(eeprom->data()),
               static_cast<std::streamsize>(eeprom->size()));
  }

  // The run's folder is the working folder, so relative shot names land there.
  std::string cmd = "cd " + quote(r.dir) + " && " + quote(TV_HEADLESS_PATH) + " --script " +
                    quote(script_path) + " --trace " + quote(trace_path) + " --prefs " +
                    quote(r.dir + "/prefs");
  // Only an argument exactly equal to --archive counts, and it stops the build's default archive
  // from being added.
  bool archive_given = false;
  for (const std::string& a : args) {
    archive_given |= a == "--archive";
    cmd += " " + quote(a);
  }
  if (!archive_given) cmd += " --archive " + quote(std::string(TV_BUILD_DIR) + "/Resource.zip");
  // Standard error goes to a file in the run folder, so the pipe carries standard output alone.
  cmd += " 2>" + quote(r.dir + "/stderr.txt");

  FILE* pipe = popen(cmd.c_str(), "r");
  // When the pipe cannot be opened, the result keeps status -1, empty output and no frames.
  if (!pipe) return r;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) r.out.append(buf, n);
  const int status = pclose(pipe);
  // A run killed by a signal, or one that ended abnormally, reports -1 rather than an exit code.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;

  // Each trace line is parsed on its own; a line that fails to parse becomes a null Json, and a
  // missing trace gives no frames.
  std::istringstream trace(read_file(trace_path));
  for (std::string line; std::getline(trace, line);) r.frames.push_back(json_parse(line));
  return r;
}

std::vector<uint8_t> factory_store(std::initializer_list<std::pair<int, int>> changes) {
  // Applied in order: zero bytes, the signature at offset 0, the defaults, then the changes, so a
  // change overrides a default; values are cut to 8 bits, so 300 stores 44.
  std::vector<uint8_t> e(EEPROM_SIZE, 0);
  std::memcpy(e.data(), SETTINGS_SIGNATURE, sizeof SETTINGS_SIGNATURE);
  for (const SettingDefault& d : SETTINGS_DEFAULTS) e[d.offset] = d.value;
  for (auto [offset, value] : changes) e[offset] = static_cast<uint8_t>(value);
  return e;
}
