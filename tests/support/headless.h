// Runs tollvane-headless from scenario tests and reads back what it wrote.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/json.h"

struct RunResult {
  int status = -1;           // the process exit status
  std::string out;           // what it printed on standard output
  std::vector<Json> frames;  // the trace, one object per presented frame
  std::string dir;           // the run's own folder (shots, prefs, trace)
};

// Runs the runner with the given script text and extra arguments (the script, trace and a
// fresh --prefs folder inside the run's folder are added). The archive is the build's
// Resource.zip unless the arguments name one.
// With eeprom, the run starts with that EEPROM.bin in its preference folder.
RunResult run_headless(const std::string& script, const std::vector<std::string>& args,
                       const std::vector<uint8_t>* eeprom = nullptr);

// A valid EEPROM.bin image: the signature and the factory settings, with the given bytes
// (offset, value) changed.
std::vector<uint8_t> factory_store(std::initializer_list<std::pair<int, int>> changes = {});

// A fresh folder for one test run.
std::string make_run_dir();
std::string read_file(const std::string& path);
