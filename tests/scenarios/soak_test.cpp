// The soak: the cabinet left switched on for hours. The runner plays a script built from one
// two-minute cycle repeated: the operator menus, a coin and a one-player game against the CPU
// (selection, shopping, driving, aiming and a charged shot), a second player who joins in the
// middle of the battle, a versus match, the survivor's stage against the CPU, continue and game
// over, and the attract cycle. TV_SOAK_FRAMES sets the length (an hour is 216000 frames);
// TV_SOAK_KEEP=1 keeps the run's folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "cabinet/eeprom.h"
#include "cabinet/settings.h"
#include "tests/support/headless.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool SANITIZED = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif
#else
constexpr bool SANITIZED = false;
#endif

// ---- The cycle ------------------------------------------------------------------------------

// Two minutes of play. Most games are back in the attract cycle 4000 to 5700 frames into their
// cycle; the latest over two hours was at 6502. The players keep firing until QUIET frames
// before the end, so the next cycle begins in the attract cycle.
constexpr int CYCLE = 7200;
constexpr int QUIET = 500;
constexpr int DEFAULT_FRAMES = 3 * CYCLE;

// Offsets in a cycle. The game's own timing fixes them from the coin on: START at 260 opens the
// selection at 261, the shop opens a frame after the choice, the first battle's banner ends and
// player 1's first turn begins 247 frames after the coin.
constexpr int MENU_HOLD = 30;  // player 1 holds BUTTON3 and BUTTON4
constexpr int MENU_KEYS = 50;  // the operator's presses, 8 frames apart
constexpr int COIN = 250;      // player 1's coin
constexpr int FIRST_TURN = COIN + 247;
constexpr int SECOND_COIN = FIRST_TURN + 700;  // in the battle: a coin, then player 2's START
constexpr int GENERIC = SECOND_COIN + 30;      // from here both players just play
constexpr int SOUND_COIN = 0x101;
constexpr int SOUND_JOIN = 0x102;

// The stage the cycle's survivor fights on after the versus match: 2 to 12 in turn.
int stage_of_cycle(int k) {
  return 2 + k % 11;
}
// Player 1's tank kind in the cycle's first battle: RIGHT this many times, then BUTTON1.
int kind_of_cycle(int k) {
  return k % 6;
}

class Script {
 public:
  explicit Script(int base) : base_(base) {}
  void tap(int at, const char* key) { line(at, std::string("tap ") + key); }
  void hold(int from, int to, const char* key) {
    line(from, std::string("down ") + key);
    line(to, std::string("up ") + key);
  }
  void line(int at, const std::string& what) {
    text_ += std::to_string(base_ + at) + " " + what + "\n";
  }
  void comment(const std::string& what) { text_ += "# " + what + "\n"; }
  const std::string& text() const { return text_; }

 private:
  int base_;
  std::string text_;
};

// Through every operator screen and back, changing nothing: DATA READING and out, TEST MODE
// with the screen test, MAIN SETUP saved as it stands, then EXIT.
void operator_visit(Script& s) {
  s.comment("the operator opens the menus");
  s.hold(MENU_HOLD, MENU_HOLD + 2, "D");
  s.hold(MENU_HOLD, MENU_HOLD + 2, "F");
  const char* keys[] = {"Down", "Down", "A",  // 3. DATA READING
                        "Down", "A",          // 2. EXIT
                        "Down", "A",          // 2. TEST MODE
                        "A",    "A",          // 1. SCREEN TEST, and any button leaves it
                        "Up",   "A",          // 4. EXIT
                        "A",    "Up",   "A",  // 1. MAIN SETUP, 11. SAVE AND EXIT
                        "Up",   "A"};         // 4. EXIT
  int at = MENU_KEYS;
  for (const char* key : keys) {
    s.tap(at, key);
    at += 8;
  }
}

// A coin and START; player 1 picks a kind, buys items 1, 4 and 0 and leaves the shop; on the
// first turn he drives left, raises the barrel and fires a charged shot.
void one_player_game(Script& s, int k) {
  s.comment("a coin, START, a tank, three items");
  s.tap(COIN, "5");
  s.tap(COIN + 10, "1");
  for (int i = 0; i < kind_of_cycle(k); ++i) s.tap(COIN + 30 + 4 * i, "Right");
  s.tap(COIN + 60, "A");
  const char* shop[] = {"Right", "A", "Down", "A", "Up", "Left", "A", "Left", "A"};
  int at = COIN + 91;  // 30 frames after the shop opens
  for (const char* key : shop) {
    s.tap(at, key);
    at += 4;
  }
  s.comment("player 1's first turn: drive, aim, charge and fire");
  s.hold(FIRST_TURN + 20, FIRST_TURN + 60, "Left");
  s.hold(FIRST_TURN + 70, FIRST_TURN + 85, "Up");
  s.hold(FIRST_TURN + 95, FIRST_TURN + 150, "A");
}

// From the second coin to the end of the cycle both humans fire at the lowest power every four
// frames (the shell falls back near the tank; whichever press comes first in a turn fires), tap
// LEFT between shots and raise their barrels now and then. The same presses choose the tanks,
// leave the shops (LEFT wraps onto the exit cell), pick the versus map, let the survivor lose to
// the CPU and hurry the continue count and the game-over scene.
void plays_on(Script& s, int from, int to) {
  for (int at = from + 370; at < to; at += 400) {
    s.hold(at, at + 60, "Up");
    s.hold(at + 2, at + 62, "Keypad 8");
  }
  for (int at = from; at < to; at += 4) {
    s.tap(at, "A");
    s.tap(at + 2, "Keypad 1");
    if (at % 8 == 0) {
      s.tap(at + 1, "Left");
      s.tap(at + 3, "Keypad 4");
    }
  }
}

// Player 2 joins in the battle with a credit from player 1's coin slot, and both play on until
// the game is over. A scripted player cannot beat the CPU, so the runner's stage command moves
// the game on: the versus match's survivor fights on the cycle's stage, and over eleven cycles
// every stage map is loaded.
void second_player_and_the_rest(Script& s, int k) {
  s.comment("player 2 joins the battle");
  s.tap(SECOND_COIN, "5");
  s.tap(SECOND_COIN + 10, "2");
  s.line(SECOND_COIN + 100, "stage " + std::to_string(stage_of_cycle(k)));
  s.comment("both play until the game is over");
  plays_on(s, GENERIC, CYCLE - QUIET);
}

std::string cycle_script(int k) {
  Script s(k * CYCLE);
  s.comment("cycle " + std::to_string(k));
  operator_visit(s);
  one_player_game(s, k);
  second_player_and_the_rest(s, k);
  return s.text();
}

// Player 1's coins in the script before the run's end.
int coins_before(int frames) {
  int coins = 0;
  for (int k = 0; k * CYCLE < frames; ++k)
    for (int at : {COIN, SECOND_COIN}) coins += k * CYCLE + at < frames;
  return coins;
}

// ---- Running it -----------------------------------------------------------------------------

// The factory store with a VERY HARD CPU and PLAY TIME 0:40, so that a scripted player loses
// soon and every game fits its cycle.
std::vector<uint8_t> soak_store() {
  return factory_store({{EE_GAME_LEVEL, 4}, {EE_PLAY_TIME, 0}});
}

int32_t counter(const std::string& e, int offset) {
  const auto b = [&](int i) { return static_cast<uint32_t>(static_cast<uint8_t>(e[offset + i])); };
  return static_cast<int32_t>(b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24);
}

std::string quote(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

struct RssSample {
  int frame;
  long kb;
};

// What a cycle showed in the trace.
struct CycleSeen {
  bool operator_menu = false;
  bool join_screen = false;
  bool mapselect = false;
  int solo_kind = -1;           // player 1's kind in the first battle
  std::vector<int> solo_items;  // and his items
  bool solo_launch[3] = {};     // shots by slot in the one-player battle
  bool versus_launch[2] = {};   // shots by both humans in the versus battle
  bool versus = false;          // the versus battle was seen
  std::string after_versus;     // the first scene after it: "shop" for a survivor, else "continue"
  int stage_battles = 0;        // battle frames against the CPU after the versus match
  int stage = 0, map = 0;       // of the first of them
  bool stage_launch = false;    // a human fired in it
  int explosions = 0;
  int continue_frame = -1;
  int gameover_frame = -1;
  int attract_after_gameover = -1;
  bool began_in_attract = false;
};

struct SoakRun {
  int frames = 0;
  int status = -1;
  std::string out;     // standard output without the rss lines
  std::string errors;  // standard error
  std::string eeprom;
  std::vector<RssSample> rss;
  std::vector<CycleSeen> cycles;
  int coin_sounds = 0;
  int join_sounds = 0;
  int last_frame = -1;
  int last_credits = -1;
  int trace_lines = 0;
};

bool is_attract(const std::string& scene) {
  return scene == "logo" || scene == "title" || scene == "demo" || scene == "start" ||
         scene == "howto";
}

bool has_sound(const Json& f, int id) {
  for (const Json& s : f["sfx"].items)
    if (s.as_int() == id) return true;
  return false;
}

void read_battle(const Json& f, CycleSeen& c) {
  const Json& b = f["battle"];
  const Json& slots = b["slots"];
  const bool p1 = slots[0]["active"].as_int(), p2 = slots[1]["active"].as_int();
  const bool cpu = slots[2]["active"].as_int();
  c.explosions += static_cast<int>(b["explosions"].items.size());
  if (p1 && p2 && !cpu) {
    c.versus = true;
    for (const Json& l : b["launches"].items)
      if (l["slot"].as_int() < 2) c.versus_launch[l["slot"].as_int()] = true;
  } else if (cpu && !c.join_screen) {
    if (c.solo_kind < 0) {
      c.solo_kind = slots[0]["tank"]["kind"].as_int();
      for (const Json& i : slots[0]["tank"]["items"].items) c.solo_items.push_back(i.as_int());
    }
    for (const Json& l : b["launches"].items) c.solo_launch[l["slot"].as_int() % 3] = true;
  } else if (cpu && (p1 || p2)) {
    if (c.stage_battles++ == 0) {
      c.stage = f["stage"].as_int();
      c.map = f["map"].as_int();
    }
    for (const Json& l : b["launches"].items) c.stage_launch |= l["slot"].as_int() < 2;
  }
}

void read_trace_line(const Json& f, SoakRun& r) {
  const int frame = f["frame"].as_int();
  const size_t k = static_cast<size_t>(frame / CYCLE);
  if (k >= r.cycles.size()) r.cycles.resize(k + 1);
  CycleSeen& c = r.cycles[k];
  const std::string& scene = f["scene"].text;
  if (frame == static_cast<int>(k) * CYCLE) c.began_in_attract = is_attract(scene);
  c.operator_menu |= scene == "operator";
  c.join_screen |= scene == "join";
  c.mapselect |= scene == "mapselect";
  if (scene == "continue" && c.continue_frame < 0) c.continue_frame = frame;
  if (scene == "gameover" && c.gameover_frame < 0) c.gameover_frame = frame;
  if (is_attract(scene) && c.gameover_frame >= 0 && c.attract_after_gameover < 0)
    c.attract_after_gameover = frame;
  if (scene == "battle" && f.has("battle")) read_battle(f, c);
  if (c.versus && c.after_versus.empty() && scene != "battle") c.after_versus = scene;
  r.coin_sounds += has_sound(f, SOUND_COIN);
  r.join_sounds += has_sound(f, SOUND_JOIN);
  r.last_frame = frame;
  r.last_credits = f["credits"].as_int();
  ++r.trace_lines;
}

// Under the sanitizers the runner must stop on the first report and on a leak; when the caller
// gave no options (a run by hand), give the ones ./test gives.
void sanitizer_options() {
  setenv("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1", 0);
  setenv("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1", 0);
}

int soak_frames() {
  const char* v = std::getenv("TV_SOAK_FRAMES");
  const int n = v ? std::atoi(v) : 0;
  return n > 0 ? n : DEFAULT_FRAMES;
}

// Runs the soak once. The trace is sampled (every second, every scene change and every frame
// with a sound, a shot or an explosion) and read line by line, so an hour's run stays small.
SoakRun run_soak(int frames) {
  SoakRun r;
  r.frames = frames;
  const std::string dir = make_run_dir();
  std::string script;
  for (int k = 0; k * CYCLE < frames; ++k) script += cycle_script(k);
  std::ofstream(dir + "/script.txt") << script;
  std::filesystem::create_directory(dir + "/prefs");
  const std::vector<uint8_t> store = soak_store();
  std::ofstream(dir + "/prefs/EEPROM.bin", std::ios::binary)
      .write(reinterpret_cast<const char*>(store.data()),
             static_cast<std::streamsize>(store.size()));

  sanitizer_options();
  const std::string cmd =
      quote(TV_HEADLESS_PATH) + " --frames " + std::to_string(frames) + " --script " +
      quote(dir + "/script.txt") + " --trace " + quote(dir + "/trace.jsonl") +
      " --trace-every 60 --rss-every 600" + " --prefs " + quote(dir + "/prefs") + " --archive " +
      quote(std::string(TV_BUILD_DIR) + "/Resource.zip") + " 2>" + quote(dir + "/stderr.txt");
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return r;
  char line[512];
  while (std::fgets(line, sizeof line, pipe)) {
    RssSample s{};
    if (std::sscanf(line, "rss: frame=%d kb=%ld", &s.frame, &s.kb) == 2)
      r.rss.push_back(s);
    else
      r.out += line;
  }
  const int status = pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.errors = read_file(dir + "/stderr.txt");
  r.eeprom = read_file(dir + "/prefs/EEPROM.bin");

  std::ifstream trace(dir + "/trace.jsonl");
  for (std::string text; std::getline(trace, text);) read_trace_line(json_parse(text), r);
  // TV_SOAK_KEEP keeps the script, trace, store and standard error for a look afterwards.
  if (std::getenv("TV_SOAK_KEEP"))
    std::printf("soak run folder: %s\n", dir.c_str());
  else
    std::filesystem::remove_all(dir);
  return r;
}

class Soak : public testing::Test {
 protected:
  // One run serves every check below.
  static void SetUpTestSuite() { run.emplace(run_soak(soak_frames())); }
  static void TearDownTestSuite() { run.reset(); }
  static int complete_cycles() { return run->frames / CYCLE; }
  static std::optional<SoakRun> run;
};
std::optional<SoakRun> Soak::run;

TEST_F(Soak, TheRunEndsCleanlyWithNothingMissing) {
  EXPECT_EQ(run->status, 0) << run->errors.substr(0, 4000);
  // A sanitizer report fails the run through the options above; the text is checked as well,
  // in case someone runs it with options that only print.
  for (const char* report : {"Sanitizer", "runtime error:"})
    EXPECT_EQ(run->errors.find(report), std::string::npos) << run->errors.substr(0, 4000);
  EXPECT_NE(run->out.find("missing: 0\n"), std::string::npos) << run->out;
  EXPECT_EQ(run->last_frame, run->frames - 1);  // the sampled trace always keeps the last frame
  RecordProperty("trace_lines", run->trace_lines);
}

// What cycle k missed of its game, or "" when it played it all.
std::string cycle_faults(const CycleSeen& c, int k) {
  std::string faults;
  const auto need = [&](bool ok, const char* what) {
    if (!ok) faults += std::string(" ") + what;
  };
  need(c.began_in_attract, "began-outside-attract");
  need(c.operator_menu, "operator-menu");
  // The one-player battle: the chosen kind, the three items, shots from both sides.
  need(c.solo_kind == kind_of_cycle(k), "player-1-kind");
  need(c.solo_items == std::vector<int>{1, 4, 0, -1}, "items-bought");
  need(c.solo_launch[0] && c.solo_launch[2], "one-player-shots");
  // Player 2 interrupts it; the versus battle has shots from both.
  need(c.join_screen && c.mapselect, "join-and-map-selection");
  need(c.versus_launch[0] && c.versus_launch[1], "versus-shots");
  // The survivor fights the CPU on the cycle's stage map, and loses. When the versus round
  // destroyed both tanks nobody is left and the continue count follows at once.
  if (c.after_versus != "continue") {
    need(c.stage_battles > 0 && c.stage == stage_of_cycle(k) && c.map == stage_of_cycle(k),
         "stage-battle");
    need(c.stage_launch, "stage-shots");
  }
  need(c.explosions > 0, "explosions");
  need(c.continue_frame > 0 && c.gameover_frame > c.continue_frame, "continue-and-game-over");
  // The attract cycle is back before the next cycle's operator visit.
  need(c.attract_after_gameover > c.gameover_frame &&
           c.attract_after_gameover < (k + 1) * CYCLE - QUIET,
       "back-in-attract-in-time");
  return faults;
}

// A scripted player cannot see the screen. Now and then two tanks sunk in their own craters
// miss themselves at the lowest power until the round clock runs out and sudden death sinks
// one, and that game runs into the next cycle and spoils it; a cycle or two later the attract
// cycle is back in step. With this cycle no cycle was spoilt in three simulated hours; a
// 140-second one spoilt 5 of 51. Up to one in ten may be spoilt; a run shorter than ten cycles
// (the default) must play every cycle whole.
TEST_F(Soak, EveryCycleOpensTheMenusAndPlaysAWholeGame) {
  ASSERT_GE(complete_cycles(), 1);
  ASSERT_GE(run->cycles.size(), static_cast<size_t>(complete_cycles()));
  int latest = 0;  // the latest return to the attract cycle, as an offset in its cycle
  int spoilt = 0;
  std::string report;
  for (int k = 0; k < complete_cycles(); ++k) {
    const CycleSeen& c = run->cycles[static_cast<size_t>(k)];
    const std::string faults = cycle_faults(c, k);
    if (!faults.empty()) {
      ++spoilt;
      report += "cycle " + std::to_string(k) + ":" + faults + "\n";
    } else {
      latest = std::max(latest, c.attract_after_gameover - k * CYCLE);
    }
  }
  EXPECT_TRUE(cycle_faults(run->cycles[0], 0).empty()) << report;
  EXPECT_LE(spoilt, complete_cycles() / 10) << report;
  std::printf("soak cycles: %d, %d spoilt, the latest back in the attract cycle at %d of %d\n%s",
              complete_cycles(), spoilt, latest, CYCLE, report.c_str());
}

TEST_F(Soak, TheBookkeepingCountersFollowTheCoinsAndJoins) {
  ASSERT_EQ(run->eeprom.size(), static_cast<size_t>(EEPROM_SIZE));
  const std::vector<uint8_t> store = soak_store();
  // The operator saved MAIN SETUP unchanged every cycle.
  EXPECT_EQ(run->eeprom.compare(0, EE_COIN_COUNTER, reinterpret_cast<const char*>(store.data()),
                                EE_COIN_COUNTER),
            0);
  const int coins = coins_before(run->frames);
  EXPECT_EQ(run->coin_sounds, coins);
  EXPECT_EQ(counter(run->eeprom, EE_COIN_COUNTER), coins);
  EXPECT_EQ(counter(run->eeprom, EE_CREDITS_COUNTER), coins);  // one coin per credit
  EXPECT_EQ(counter(run->eeprom, EE_SERVICE_CREDITS_COUNTER), 0);
  // Every join spent one credit: what was bought and not spent is still on the display.
  EXPECT_EQ(counter(run->eeprom, EE_PLAY_COUNTER), run->join_sounds);
  EXPECT_GE(run->join_sounds, complete_cycles());  // two in every cycle played whole
  EXPECT_EQ(run->last_credits, coins - run->join_sounds);
}

// Resident memory after the first cycle (which loads every scene's pictures and the first maps
// once) may still rise while later cycles visit maps and pictures of other sizes and the heap
// reaches its high-water mark: about 1.1 MB over cycles 1 to 4 in the release build, then not a
// page more. The allowance of 2 MB covers that and still catches a leak of 100 bytes a frame
// over an hour (21 MB). Once every stage map has been loaded (cycle 12 on), a long run may not
// grow by more than 512 KB. Sanitizer builds keep freed memory in quarantine, so the figure
// means nothing there.
TEST_F(Soak, ResidentMemoryStaysFlatAfterTheFirstCycle) {
  if (SANITIZED) GTEST_SKIP() << "resident memory is not measured under the sanitizers";
  ASSERT_GE(complete_cycles(), 2);
  long baseline = -1, late_baseline = -1, peak = 0, late_peak = 0;
  for (const RssSample& s : run->rss) {
    ASSERT_GT(s.kb, 0);
    if (s.frame == CYCLE) baseline = s.kb;
    if (s.frame == 12 * CYCLE) late_baseline = s.kb;
    if (s.frame >= CYCLE) peak = std::max(peak, s.kb);
    if (s.frame >= 12 * CYCLE) late_peak = std::max(late_peak, s.kb);
  }
  ASSERT_GT(baseline, 0);
  const long first = run->rss.front().kb, last = run->rss.back().kb;
  RecordProperty("rss_first_kb", static_cast<int>(first));
  RecordProperty("rss_cycle1_kb", static_cast<int>(baseline));
  RecordProperty("rss_last_kb", static_cast<int>(last));
  RecordProperty("rss_max_kb", static_cast<int>(peak));
  std::printf("soak rss: first=%ld after_cycle_1=%ld last=%ld max=%ld kb\n", first, baseline, last,
              peak);
  EXPECT_LE(peak - baseline, 2048) << "resident memory grew after the first cycle";
  if (complete_cycles() >= 16) {
    EXPECT_LE(late_peak - late_baseline, 512) << "resident memory grew after cycle 12";
  }
}

// ---- The runner's sampled trace and memory lines --------------------------------------------

TEST(SampledTrace, KeepsEveryNthFrameSceneChangesEventsAndTheLastFrame) {
  // A coin at frame 100 (a sound, and the start scene from 101), START at 130.
  const std::string script = "100 tap 5\n130 tap 1\n";
  RunResult full = run_headless(script, {"--frames", "250"});
  RunResult sampled =
      run_headless(script, {"--frames", "250", "--trace-every", "50", "--rss-every", "100"});
  ASSERT_EQ(full.status, 0);
  ASSERT_EQ(sampled.status, 0);
  std::vector<int> kept;
  for (const Json& f : sampled.frames) kept.push_back(f["frame"].as_int());
  std::vector<int> expected;
  for (const Json& f : full.frames) {
    const int frame = f["frame"].as_int();
    const bool changed = frame == 0 || f["scene"].text != full.frames[frame - 1]["scene"].text;
    if (frame % 50 == 0 || changed || !f["sfx"].items.empty() || frame == 249)
      expected.push_back(frame);
  }
  EXPECT_EQ(kept, expected);
  for (int frame : {101, 131, 249})
    EXPECT_NE(std::find(kept.begin(), kept.end(), frame), kept.end());
  // The kept lines are the full trace's lines.
  for (const Json& f : sampled.frames) {
    const Json& same = full.frames[static_cast<size_t>(f["frame"].as_int())];
    EXPECT_EQ(f["scene"].text, same["scene"].text);
    EXPECT_EQ(f["credits"].as_int(), same["credits"].as_int());
    EXPECT_EQ(f["sfx"].items.size(), same["sfx"].items.size());
  }
  // Memory lines at frames 0, 100, 200 and the last, each with a plausible size.
  std::vector<int> rss_frames;
  for (size_t at = 0; (at = sampled.out.find("rss: frame=", at)) != std::string::npos; ++at) {
    int frame = -1;
    long kb = -1;
    ASSERT_EQ(std::sscanf(sampled.out.c_str() + at, "rss: frame=%d kb=%ld", &frame, &kb), 2);
    EXPECT_GT(kb, 1000);
    rss_frames.push_back(frame);
  }
  EXPECT_EQ(rss_frames, (std::vector<int>{0, 100, 200, 249}));
  EXPECT_EQ(full.out.find("rss:"), std::string::npos);
}

TEST(SampledTrace, BadCountsAreRefused) {
  for (const char* option : {"--trace-every", "--rss-every"})
    for (const char* value : {"0", "-3", "x", ""}) {
      RunResult r = run_headless("", {"--frames", "5", "--archive", "none", option, value});
      EXPECT_EQ(r.status, 2) << option << " " << value;
    }
}

}  // namespace
