// tollvane-headless: runs the game's own start-up and scene sequence with SDL's dummy drivers, a
// simulated clock and scripted input, and writes a trace, PNG shots and timing figures. It can
// record the session's journal (--record) or replay a journal in place of a script (--replay):
// the replay runs to the journal's end unless --frames stops it sooner, and exits with status 3
// when a damaged record stopped it or the journal cannot be replayed at all.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "assets/png_write.h"
#include "assets/res.h"
#include "core/cli.h"
#include "core/file_check.h"
#include "core/platform.h"
#include "core/proc.h"
#include "core/sequence.h"
#include "core/sys.h"
#include "core/win.h"
#include "input/journal.h"
#include "match/match.h"
#include "match/players.h"
#include "tools/headless/script.h"
#include "tools/headless/trace.h"

namespace {

constexpr uint64_t SIM_FREQ = 1000000000ull;  // the simulated counter ticks in nanoseconds
constexpr int64_t SIM_EPOCH = 1800000000;     // wall-clock seconds at simulated time zero
constexpr int JOURNAL_STATUS = 3;  // a journal that cannot be replayed, or a damaged record

struct Shot {
  int frame;
  std::string file;
};

struct Options {
  int frames = 600;
  bool frames_given = false;
  std::string record;  // --record: the journal written
  std::string replay;  // --replay: the journal played
  std::string script_file;
  std::string trace_file;
  std::vector<Shot> shots;
  std::string archive;  // empty: the game's own default
  bool no_archive = false;
  std::string prefs;
  bool realtime = false;
  bool bench = false;
  int trace_every = 1;  // 1: every frame; N: a sampled trace (see sampled_out)
  int rss_every = 0;    // 0: no resident-memory lines
};

struct Runner {
  Options opt;
  std::vector<ScriptAction> actions;
  size_t next_action = 0;
  uint8_t keys[SDL_NUM_SCANCODES] = {};
  SDL_Joystick* joysticks[2] = {nullptr, nullptr};  // the `joy` sticks, from start-up
  SDL_Joystick* pads[2] = {nullptr, nullptr};       // the `pad` devices while plugged in
  uint64_t sim_counter = 0;
  FILE* trace = nullptr;
  bool temp_prefs = false;
  // Benchmark: real time from the end of one frame's observer to the next frame's observer, and
  // the processor time this thread spent over the same span (waiting for a core not counted).
  std::vector<double> frame_us;
  std::vector<double> frame_cpu_us;
  std::chrono::steady_clock::time_point frame_start;
  double frame_cpu_start_us = 0;
  std::chrono::steady_clock::time_point run_start;
  double startup_ms = 0;  // from entering main to the first finished frame
  bool frame_started = false;
  int traced_scene = -1;  // the scene of the last presented frame, for the sampled trace
};

Runner runner;

// ---- Simulated clock: it moves only when pacing would wait, and then straight to the due time.
uint64_t sim_perf_counter() {
  return runner.sim_counter;
}
uint64_t sim_perf_freq() {
  return SIM_FREQ;
}
uint32_t sim_ticks() {
  return static_cast<uint32_t>(runner.sim_counter / 1000000ull);
}
int64_t sim_wall_seconds() {
  return SIM_EPOCH + static_cast<int64_t>(runner.sim_counter / SIM_FREQ);
}
void sim_delay(uint32_t ms) {
  if (const WindowContext* w = sys_window(); w && w->fps > 0) {
    const uint64_t due =
        w->period_start + static_cast<uint64_t>(w->period_frames + 1) * w->perf_freq / w->fps + 1;
    if (due > runner.sim_counter) {
      runner.sim_counter = due;
      return;
    }
  }
  runner.sim_counter += static_cast<uint64_t>(ms) * 1000000ull;
}

// ---- Scripted keyboard and joysticks.
SDL_Keymod held_modifiers() {
  struct {
    SDL_Scancode key;
    int mod;
  } constexpr MODS[] = {
      {SDL_SCANCODE_LSHIFT, KMOD_LSHIFT}, {SDL_SCANCODE_RSHIFT, KMOD_RSHIFT},
      {SDL_SCANCODE_LCTRL, KMOD_LCTRL},   {SDL_SCANCODE_RCTRL, KMOD_RCTRL},
      {SDL_SCANCODE_LALT, KMOD_LALT},     {SDL_SCANCODE_RALT, KMOD_RALT},
      {SDL_SCANCODE_LGUI, KMOD_LGUI},     {SDL_SCANCODE_RGUI, KMOD_RGUI},
  };
  int mod = 0;
  for (const auto& m : MODS)
    if (runner.keys[m.key]) mod |= m.mod;
  return static_cast<SDL_Keymod>(mod);
}

// A scripted key also reaches the event queue, so the hot keys see it as a real key.
void push_key_event(SDL_Scancode key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = key;
  e.key.keysym.sym = SDL_GetKeyFromScancode(key);
  e.key.keysym.mod = static_cast<Uint16>(held_modifiers());
  if (const WindowContext* w = sys_window()) e.key.windowID = SDL_GetWindowID(w->window);
  SDL_PushEvent(&e);
}

void push_quit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

// A scripted pad: a virtual device with SDL's controller layout. SDL maps a virtual game
// controller by that layout itself, so the game reads it by name; the raw kind is an arcade
// stick SDL has no mapping for, read by number (buttons a, b, x, y, back, guide are 0 to 5).
void plug_pad(int j, bool raw) {
  if (runner.pads[j]) return;
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = raw ? SDL_JOYSTICK_TYPE_ARCADE_STICK : SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SCRIPT_PAD_AXES;
  desc.nbuttons = SCRIPT_PAD_BUTTONS;
  desc.nhats = 1;
  desc.name = raw ? "Tollvane scripted stick" : "Tollvane scripted pad";
  // Without them SDL puts the name into the GUID, and a mapping file's line cannot match it.
  desc.vendor_id = SCRIPT_PAD_VENDOR;
  desc.product_id = raw ? SCRIPT_STICK_PRODUCT : SCRIPT_PAD_PRODUCT;
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index >= 0) runner.pads[j] = SDL_JoystickOpen(index);
}

void unplug_pad(int j) {
  SDL_Joystick* joy = runner.pads[j];
  if (!joy) return;
  const SDL_JoystickID id = SDL_JoystickInstanceID(joy);
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == id) {
      SDL_JoystickDetachVirtual(i);
      break;
    }
  }
  SDL_JoystickClose(joy);
  runner.pads[j] = nullptr;
}

// A joystick or pad line's button, axis or hat; nothing while the device is not there.
void apply_device(const ScriptAction& a) {
  const bool joy = a.op == ScriptOp::JOY_BUTTON || a.op == ScriptOp::JOY_AXIS;
  SDL_Joystick* j = joy ? runner.joysticks[a.joystick] : runner.pads[a.joystick];
  if (!j) return;
  if (a.op == ScriptOp::JOY_BUTTON || a.op == ScriptOp::PAD_BUTTON) {
    SDL_JoystickSetVirtualButton(j, a.index, static_cast<Uint8>(a.value));
  } else if (a.op == ScriptOp::JOY_AXIS || a.op == ScriptOp::PAD_AXIS) {
    SDL_JoystickSetVirtualAxis(j, a.index, static_cast<Sint16>(a.value));
  } else {
    SDL_JoystickSetVirtualHat(j, 0, static_cast<Uint8>(a.value));
  }
}

bool is_device_input(ScriptOp op) {
  return op == ScriptOp::JOY_BUTTON || op == ScriptOp::JOY_AXIS || op == ScriptOp::PAD_BUTTON ||
         op == ScriptOp::PAD_AXIS || op == ScriptOp::PAD_HAT;
}

void apply(const ScriptAction& a) {
  switch (a.op) {
    case ScriptOp::KEY_DOWN:
    case ScriptOp::KEY_UP: {
      const bool down = a.op == ScriptOp::KEY_DOWN;
      runner.keys[a.key] = down ? 1 : 0;
      push_key_event(a.key, down);
      break;
    }
    case ScriptOp::QUIT:
      push_quit();
      break;
    case ScriptOp::SHOT:
      runner.opt.shots.push_back({a.frame, a.file});
      break;
    case ScriptOp::JOY_BUTTON:
    case ScriptOp::JOY_AXIS:
    case ScriptOp::PAD_BUTTON:
    case ScriptOp::PAD_AXIS:
    case ScriptOp::PAD_HAT:
      apply_device(a);
      break;
    case ScriptOp::PAD_PLUG:
      plug_pad(a.joystick, a.value != 0);
      break;
    case ScriptOp::PAD_UNPLUG:
      unplug_pad(a.joystick);
      break;
    case ScriptOp::STAGE:
      match_set_stage(a.value);
      break;
  }
}

// Frame F's script lines take effect in frame F's input sample, which reads this seam first.
const uint8_t* scripted_key_state(int* count) {
  const int frame = frame_counter();
  bool joystick_changed = false;
  while (runner.next_action < runner.actions.size() &&
         runner.actions[runner.next_action].frame <= frame) {
    const ScriptAction& a = runner.actions[runner.next_action++];
    joystick_changed |= is_device_input(a.op);
    apply(a);
  }
  if (joystick_changed) SDL_JoystickUpdate();
  if (count) *count = SDL_NUM_SCANCODES;
  return runner.keys;
}

// ---- Frame observer: shots, trace, timing, and the end of the run.

// A sampled trace (--trace-every N) keeps frame 0 and every Nth frame, the first frame of each
// scene, every frame in which something happened (a sound, a launch, an explosion) and the
// last frame, so a run of hours keeps its scene sequence, its shots and its end state in a
// trace of a few megabytes.
bool sampled_out(int frame) {
  const int scene = static_cast<int>(sys_scene());
  const bool scene_changed = scene != runner.traced_scene;
  runner.traced_scene = scene;
  if (runner.opt.trace_every <= 1) return false;
  return frame % runner.opt.trace_every != 0 && !scene_changed && !trace_frame_has_events() &&
         frame < runner.opt.frames - 1;
}

// --rss-every N: one line "rss: frame=F kb=K" at frame 0, every Nth frame and the last frame.
void report_rss(int frame) {
  const int every = runner.opt.rss_every;
  if (every <= 0 || (frame % every != 0 && frame != runner.opt.frames - 1)) return;
  std::printf("rss: frame=%d kb=%ld\n", frame, proc_resident_kb());
  std::fflush(stdout);
}

void save_shot(const std::string& file) {
  const WindowContext* w = sys_window();
  if (!w) return;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return;
  SDL_Rect all{0, 0, 320, 240};
  if (SDL_RenderReadPixels(w->renderer, &all, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0)
    png_write(file.c_str(), static_cast<const uint32_t*>(s->pixels), s->w, s->h, s->pitch);
  SDL_FreeSurface(s);
}

void frame_finished(int presented) {
  const auto now = std::chrono::steady_clock::now();
  const double cpu_now = runner.opt.bench ? proc_thread_cpu_us() : 0.0;
  // Only --bench keeps the per-frame times: a long run would otherwise grow by 16 bytes a frame.
  if (runner.frame_started && runner.opt.bench) {
    runner.frame_us.push_back(
        std::chrono::duration<double, std::micro>(now - runner.frame_start).count());
    runner.frame_cpu_us.push_back(cpu_now - runner.frame_cpu_start_us);
  } else if (!runner.frame_started) {
    runner.startup_ms = std::chrono::duration<double, std::milli>(now - runner.run_start).count();
  }
  const int frame = frame_counter();
  if (presented) {
    for (const Shot& s : runner.opt.shots)
      if (s.frame == frame) save_shot(s.file);
    if (runner.trace && !sampled_out(frame)) {
      const std::string line = trace_frame_line();
      std::fputs(line.c_str(), runner.trace);
      std::fputc('\n', runner.trace);
    }
    trace_frame_done();
  }
  report_rss(frame);
  if (frame >= runner.opt.frames - 1) push_quit();
  if (jnl_replay_finished()) {
    if (jnl_replay_damaged()) std::exit(JOURNAL_STATUS);
    push_quit();
  }
  runner.frame_start = std::chrono::steady_clock::now();
  if (runner.opt.bench) runner.frame_cpu_start_us = proc_thread_cpu_us();
  runner.frame_started = true;
}

// ---- Paths.
std::string runner_archive_path(const char* base_path) {
  if (runner.opt.no_archive) return std::string();
  if (!runner.opt.archive.empty()) return runner.opt.archive;
  return std::string(base_path ? base_path : "") + "Resource.zip";
}

std::string runner_pref_dir(const char*, const char*) {
  std::string dir = runner.opt.prefs;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

// ---- At exit (after the game's own exit handler): the summary lines.
double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
  return v[i];
}

struct FrameFigures {
  double mean = 0, p50 = 0, p99 = 0, max = 0;
};

FrameFigures frame_figures(const std::vector<double>& v) {
  FrameFigures f;
  if (v.empty()) return f;
  double sum = 0;
  for (double d : v) {
    sum += d;
    f.max = std::max(f.max, d);
  }
  f.mean = sum / static_cast<double>(v.size());
  f.p50 = percentile(v, 0.50);
  f.p99 = percentile(v, 0.99);
  return f;
}

// The five frames with the most processor time, heaviest first, as FRAME=MICROSECONDS: where a
// worst frame comes from (a scene entry, a battle set-up) without a profiler. The times are
// kept from the second frame on, so entry i is frame i + 1.
void print_heaviest(const std::vector<double>& cpu_us) {
  std::vector<size_t> order(cpu_us.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  const size_t n = std::min<size_t>(5, order.size());
  std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(n), order.end(),
                    [&](size_t a, size_t b) { return cpu_us[a] > cpu_us[b]; });
  std::printf("bench-heaviest:");
  for (size_t i = 0; i < n; ++i) std::printf(" %zu=%.0f", order[i] + 1, cpu_us[order[i]]);
  std::printf("\n");
}

void print_bench() {
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - runner.run_start).count();
  const size_t frames = runner.frame_us.size() + (runner.frame_started ? 1 : 0);
  const FrameFigures t = frame_figures(runner.frame_us);
  const FrameFigures c = frame_figures(runner.frame_cpu_us);
  std::printf(
      "bench: frames=%zu wall_s=%.3f fps=%.1f mean_us=%.1f p50_us=%.1f p99_us=%.1f max_us=%.1f "
      "cpu_mean_us=%.1f cpu_p99_us=%.1f cpu_max_us=%.1f startup_ms=%.1f peak_rss_kb=%ld\n",
      frames, wall, wall > 0 ? static_cast<double>(frames) / wall : 0.0, t.mean, t.p50, t.p99,
      t.max, c.mean, c.p99, c.max, runner.startup_ms, proc_peak_resident_kb());
  print_heaviest(runner.frame_cpu_us);
}

void at_exit() {
  if (runner.trace) {
    std::fclose(runner.trace);
    runner.trace = nullptr;
  }
  if (runner.opt.bench) print_bench();
  std::printf("missing: %d", res_missing_count());
  for (int i = 0; i < res_missing_count(); ++i) std::printf(" %08X", res_missing_id(i));
  std::printf("\n");
  std::fflush(stdout);
  if (runner.temp_prefs) {
    std::error_code ec;
    std::filesystem::remove_all(runner.opt.prefs, ec);
  }
}

// ---- Options: one row each, read by cli_parse into runner.opt.
const char* set_count(const char* text, int& out) {
  return cli_count(text, out) && out >= 1 ? nullptr : "takes a count of at least 1";
}

const char* set_frames(const char* const* v) {
  runner.opt.frames_given = true;
  return set_count(v[0], runner.opt.frames);
}
const char* set_trace_every(const char* const* v) {
  return set_count(v[0], runner.opt.trace_every);
}
const char* set_rss_every(const char* const* v) {
  return set_count(v[0], runner.opt.rss_every);
}

const char* set_script(const char* const* v) {
  runner.opt.script_file = v[0];
  return nullptr;
}
const char* set_trace(const char* const* v) {
  runner.opt.trace_file = v[0];
  return nullptr;
}
const char* set_prefs(const char* const* v) {
  runner.opt.prefs = v[0];
  return nullptr;
}

const char* set_archive(const char* const* v) {
  runner.opt.archive = v[0];
  runner.opt.no_archive = runner.opt.archive == "none";
  return nullptr;
}

const char* add_shot(const char* const* v) {
  Shot s{0, ""};
  if (!cli_frame_file(v[0], s.frame, s.file)) return "takes N:FILE.png";
  runner.opt.shots.push_back(s);
  return nullptr;
}

const char* set_record(const char* const* v) {
  runner.opt.record = v[0];
  return nullptr;
}
const char* set_replay(const char* const* v) {
  runner.opt.replay = v[0];
  return nullptr;
}

const char* set_realtime(const char* const*) {
  runner.opt.realtime = true;
  return nullptr;
}
const char* set_bench(const char* const*) {
  runner.opt.bench = true;
  return nullptr;
}

constexpr CliOption OPTIONS[] = {
    {"--frames", "N", "present frames 0 to N-1, then quit (default 600)", set_frames},
    {"--script", "FILE", "scripted input, one command a line", set_script},
    {"--trace", "FILE", "one JSON object per presented frame", set_trace},
    {"--shot", "N:FILE.png", "save frame N, 320 x 240, as PNG (repeatable)", add_shot},
    {"--archive", "PATH|none", "read this archive instead of Resource.zip beside the runner",
     set_archive},
    {"--prefs", "DIR", "keep EEPROM.bin in DIR (default: a fresh temporary folder)", set_prefs},
    {"--realtime", nullptr, "pace with the real clock instead of the simulated one", set_realtime},
    {"--bench", nullptr, "print per-frame timing at exit", set_bench},
    {"--trace-every", "N", "trace frame 0, every Nth frame and every frame with an event",
     set_trace_every},
    {"--rss-every", "N", "print the resident memory every N frames", set_rss_every},
    {"--record", "FILE", "write a journal of the session's input to FILE", set_record},
    {"--replay", "FILE", "play the journal FILE instead of a script, to its end", set_replay},
};
constexpr const char* SYNOPSIS[] = {
    "[--frames N] [--script FILE] [--trace FILE] [--shot N:FILE.png]...",
    " [--archive PATH|none] [--prefs DIR] [--realtime] [--bench] [--trace-every N]",
    " [--rss-every N] [--record FILE | --replay FILE]"};
constexpr CliProgram PROGRAM{"tollvane-headless", SYNOPSIS, OPTIONS};

int usage(const char* why) {
  return cli_refuse(PROGRAM, why);
}

// Only a regular file is read, so a FIFO or device named as the script cannot hang the runner.
int load_script(const std::string& file) {
  std::FILE* in = file_open_regular(file.c_str(), nullptr);
  if (!in) return usage(("cannot read script " + file).c_str());
  std::string text;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, in)) > 0;) text.append(buf, n);
  std::fclose(in);
  ScriptResult parsed = script_parse(text);
  if (parsed.error_line) {
    std::fprintf(stderr, "tollvane-headless: %s:%d: bad script line: %s\n", file.c_str(),
                 parsed.error_line, parsed.error.c_str());
    return 2;
  }
  runner.actions = std::move(parsed.actions);
  return 0;
}

bool make_temp_prefs() {
  std::string dir = proc_make_temp_dir("tollvane-prefs-");
  if (dir.empty()) return false;
  runner.opt.prefs = dir;
  runner.temp_prefs = true;
  return true;
}

// A named preference folder that does not exist yet is made (with its parents), as --trace makes
// its file: the store is then written where the caller asked. One that cannot be made, or a
// name that is not a folder, is a bad option.
int ensure_prefs(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (std::filesystem::is_directory(dir, ec)) return 0;
  return usage(("cannot use preference folder " + dir).c_str());
}

// The scripted joysticks, seen by the game as real ones present at start-up: joystick 0, and
// joystick 1 too when the script uses it, so a script without `joy` lines leaves both player
// slots to its pads. They are arcade sticks, which SDL has no controller mapping for, so the
// game reads them by number.
void attach_joysticks() {
  int count = 0;
  for (const ScriptAction& a : runner.actions) {
    if (a.op == ScriptOp::JOY_BUTTON || a.op == ScriptOp::JOY_AXIS)
      count = std::max(count, a.joystick + 1);
  }
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return;
  for (int j = 0; j < count; ++j) {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_ARCADE_STICK, 6, 16, 1);
    if (index >= 0) runner.joysticks[j] = SDL_JoystickOpen(index);
  }
}

// After the seams, as the journal wraps the wall clock's. A replay runs to the journal's end
// unless --frames says otherwise; a script beside it still takes shots and quits, but its keys,
// like a window's live input, reach only the hot keys.
int open_journal() {
  const Options& o = runner.opt;
  if (!o.record.empty() && !o.replay.empty())
    return usage("--record and --replay do not go together");
  // A stage line changes the game without input, which a journal cannot hold.
  for (const ScriptAction& a : runner.actions)
    if (a.op == ScriptOp::STAGE && !o.record.empty())
      return usage("--record cannot hold a script's stage lines");
  std::string why;
  if (!o.record.empty() && !jnl_record_to(o.record, PROGRAM.name, cli_version(), why))
    return usage(why.c_str());
  if (o.replay.empty()) return 0;
  if (!jnl_replay_from(o.replay, PROGRAM.name, cli_version(), why)) {
    std::fprintf(stderr, "tollvane-headless: %s\n", why.c_str());
    return JOURNAL_STATUS;
  }
  if (!o.frames_given) runner.opt.frames = 1000000000;
  return 0;
}

void install_seams() {
  PlatformSeams s;
  if (!runner.opt.realtime) {
    s.perf_counter = sim_perf_counter;
    s.perf_freq = sim_perf_freq;
    s.ticks = sim_ticks;
    s.wall_seconds = sim_wall_seconds;
    s.delay = sim_delay;
  }
  s.key_state = scripted_key_state;
  s.frame_finished = frame_finished;
  s.archive_path = runner_archive_path;
  s.pref_dir = runner_pref_dir;
  plat_install(s);
}

}  // namespace

int main(int argc, char** argv) {
  runner.run_start = std::chrono::steady_clock::now();
  if (int done = cli_parse(PROGRAM, argc, argv); done >= 0) return done;
  if (!runner.opt.script_file.empty())
    if (int bad = load_script(runner.opt.script_file)) return bad;
  if (!runner.opt.trace_file.empty()) {
    // Binary, so the trace holds the same bytes on Windows (no CR before each newline).
    runner.trace = std::fopen(runner.opt.trace_file.c_str(), "wb");
    if (!runner.trace) return usage(("cannot write trace " + runner.opt.trace_file).c_str());
  }
  if (runner.opt.prefs.empty() && !make_temp_prefs())
    return usage("cannot make a preference folder");
  if (int bad = ensure_prefs(runner.opt.prefs)) return bad;

  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The dummy window never has keyboard focus; a cabinet's window does, so joystick input counts.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  install_seams();
  if (int bad = open_journal()) {
    if (runner.temp_prefs) std::filesystem::remove_all(runner.opt.prefs);
    return bad;
  }
  std::atexit(at_exit);  // registered before start-up, so it runs after the game's exit handler
  attach_joysticks();
  game_main();
  return 1;  // the scene sequence returns only when start-up failed
}
