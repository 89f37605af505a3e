// The executables' command lines as a user meets them: --help, --version, refusals, the options
// their usage lists (read back from the usage itself), the manual pages that document them, and
// the game's refusal to run where no display can show it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/headless.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* PROGRAMS[] = {"tollvane", "tollvane-headless", "tollvane-pack"};
constexpr const char* UNKNOWN = "--no-such-option";

struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};

std::string quote(const std::string& s) {
  return "'" + s + "'";
}

// Runs a program of the build with the given arguments, under env (an `env ...` prefix or "").
ProgramRun run(const std::string& env, const std::string& program,
               const std::vector<std::string>& args) {
  const std::string dir = make_run_dir();
  std::string cmd =
      "cd " + quote(dir) + " && " + env + " " + quote(std::string(TV_BUILD_DIR) + "/" + program);
  for (const std::string& a : args) cmd += " " + quote(a);
  cmd += " >out.txt 2>err.txt";
  const int status = std::system(cmd.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(dir + "/out.txt"),
          read_file(dir + "/err.txt")};
}

// An option as the usage lists it: "  --name VALUE WORDS  help".
struct Listed {
  std::string name;
  std::vector<std::string> values;
};

std::vector<Listed> listed_options(const std::string& usage) {
  std::vector<Listed> found;
  std::istringstream lines(usage);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("  --", 0) != 0) continue;
    std::istringstream words(line.substr(0, line.find("  ", 2)));
    Listed o;
    words >> o.name;
    for (std::string w; words >> w;) o.values.push_back(w);
    found.push_back(o);
  }
  return found;
}

// A harmless value of each shape a usage writes; a new shape fails the test until it has one.
std::string sample_value(const std::string& shape, const std::string& dir) {
  const std::map<std::string, std::string> samples = {
      {"N", "1"},   {"FILE", dir + "/probe"}, {"N:FILE.png", "1:probe.png"},
      {"DIR", dir}, {"PATH|none", "none"},
  };
  const auto it = samples.find(shape);
  return it == samples.end() ? "" : it->second;
}

class CommandLine : public ::testing::TestWithParam<const char*> {};

TEST_P(CommandLine, HelpPrintsTheUsageOnStandardOutput) {
  const ProgramRun r = run("", GetParam(), {"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.rfind(std::string("usage: ") + GetParam() + " ", 0), 0u) << r.out;
  std::vector<std::string> names;
  for (const Listed& o : listed_options(r.out)) names.push_back(o.name);
  EXPECT_NE(std::find(names.begin(), names.end(), "--help"), names.end()) << r.out;
  EXPECT_NE(std::find(names.begin(), names.end(), "--version"), names.end()) << r.out;
}

TEST_P(CommandLine, VersionIsTheProjectVersion) {
  const ProgramRun r = run("", GetParam(), {"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, std::string(GetParam()) + " " + TV_PROJECT_VERSION + "\n");
  EXPECT_EQ(r.err, "");
}

TEST_P(CommandLine, UnknownOptionGetsTheUsageOnStandardError) {
  const std::string usage = run("", GetParam(), {"--help"}).out;
  const ProgramRun r = run("", GetParam(), {UNKNOWN});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, std::string(GetParam()) + ": unknown option: " + UNKNOWN + "\n" + usage);
}

// Each listed option, given values of the shapes the usage shows, is taken with them: parsing
// goes on to the unknown option after it. Given too few values it is refused by name.
TEST_P(CommandLine, EveryListedOptionTakesTheValuesItShows) {
  const std::string dir = make_run_dir();
  for (const Listed& o : listed_options(run("", GetParam(), {"--help"}).out)) {
    if (o.name == "--help" || o.name == "--version") continue;
    std::vector<std::string> args{o.name};
    for (const std::string& shape : o.values) {
      args.push_back(sample_value(shape, dir));
      EXPECT_NE(args.back(), "") << o.name << ": no sample value for " << shape;
    }
    args.push_back(UNKNOWN);
    const ProgramRun r = run("", GetParam(), args);
    EXPECT_EQ(r.status, 2) << o.name;
    EXPECT_EQ(r.err.rfind(std::string(GetParam()) + ": unknown option: " + UNKNOWN + "\n", 0), 0u)
        << o.name << " was not taken: " << r.err;
    if (o.values.empty()) continue;
    const ProgramRun bare = run("", GetParam(), {o.name});
    EXPECT_EQ(bare.status, 2) << o.name;
    EXPECT_NE(bare.err.find(o.name + " takes"), std::string::npos) << bare.err;
  }
}

// The options a manual page documents: the tags of its OPTIONS section (".TP" then
// ".B \-\-name ..."), unescaped.
std::vector<std::string> documented_options(const std::string& page) {
  std::vector<std::string> found;
  std::istringstream lines(page.substr(
      page.find(".SH OPTIONS") == std::string::npos ? page.size() : page.find(".SH OPTIONS") + 1));
  bool tag_next = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(".SH", 0) == 0) break;
    if (tag_next && line.rfind(".B \\-\\-", 0) == 0) {
      std::string name;
      for (size_t i = 3; i < line.size() && line[i] != ' '; ++i)
        if (line[i] != '\\') name += line[i];
      found.push_back(name);
    }
    tag_next = line == ".TP";
  }
  return found;
}

// The manual page documents exactly the options the usage lists, in the same order.
TEST_P(CommandLine, ManualPageDocumentsTheListedOptions) {
  const std::string page =
      read_file(std::string(TV_SOURCE_DIR) + "/dist/man/" + GetParam() + ".6.in");
  ASSERT_NE(page, "") << "no manual page for " << GetParam();
  std::vector<std::string> listed;
  for (const Listed& o : listed_options(run("", GetParam(), {"--help"}).out))
    listed.push_back(o.name);
  EXPECT_EQ(documented_options(page), listed) << GetParam() << ".6";
}

INSTANTIATE_TEST_SUITE_P(Executables, CommandLine, ::testing::ValuesIn(PROGRAMS),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// The game without a display refuses before it opens anything (no frame log, no settings
// store); a video driver asked for by name runs as told.
struct DisplayCase {
  const char* name;
  const char* env;
  int status;
  bool refused;
};

constexpr DisplayCase DISPLAY_CASES[] = {
    {"NoDisplayAtAll", "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", 1, true},
    {"EmptyDriverIsNotAsking", "-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=", 1, true},
    {"DisplayNobodyAnswers", "-u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:4711", 1, true},
    {"DummyAskedFor", "-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy", 0, false},
};

class GameDisplay : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(GameDisplay, RunsOnlyWhereSomeoneCanSeeIt) {
  const DisplayCase& c = GetParam();
  const std::string home = make_run_dir();
  const std::string log = home + "/frames.log";
  // No Wayland socket in the runtime folder and no graphics card driven directly either, so a
  // run from a desktop session or a text console has no display in the cases that remove one.
  // In a sanitizer build, the D-Bus library SDL loads while it looks for an X display keeps a
  // buffer to the end: that one is not ours to report.
  const std::string suppressions = home + "/lsan.supp";
  std::ofstream(suppressions) << "leak:libdbus-1.so\n";
  const ProgramRun r =
      run(std::string("env -u XDG_RUNTIME_DIR ") + c.env +
              " SDL_KMSDRM_DEVICE_INDEX=99 SDL_AUDIODRIVER=dummy XDG_DATA_HOME=" + quote(home) +
              " LSAN_OPTIONS=suppressions=" + quote(suppressions),
          "tollvane", {"--frames", "2", "--frame-log", log});
  EXPECT_EQ(r.status, c.status) << r.err;
  const bool said = r.err.find("no display was found") != std::string::npos &&
                    r.err.find("DISPLAY") != std::string::npos &&
                    r.err.find("tollvane-headless") != std::string::npos;
  EXPECT_EQ(said, c.refused) << r.err;
  EXPECT_EQ(fs::exists(log), !c.refused);
  EXPECT_EQ(fs::exists(home + "/qelta/Tollvane Arcade/EEPROM.bin"), !c.refused);
}

INSTANTIATE_TEST_SUITE_P(Environments, GameDisplay, ::testing::ValuesIn(DISPLAY_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
