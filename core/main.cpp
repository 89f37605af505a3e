// tollvane: the game. Start-up and the scene sequence live in the game library. A few diagnostic
// options (OPTIONS below; tollvane --help lists them) check an installed game on a real window
// through the frame observer; without them the game runs exactly as the cabinet does. With any
// option the game prints "missing: N" and the missing ids at exit, as the runner does. Where no
// display can be reached it says so and exits 1 instead of running unseen. --check runs no game:
// it reports on the archive and the settings store and exits 0 when both are fit, 1 otherwise.
// --record writes a journal of the session; --replay plays one in place of the devices (hot keys
// still work), from a scratch settings store, and at its end shows "END OF JOURNAL" (or "JOURNAL
// DAMAGED" where a damaged record stopped it) and waits for Escape or the window's close: status
// 0 after a whole journal, 3 after a damaged one or one that cannot be replayed at all.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/png_write.h"
#include "assets/res.h"
#include "assets/txt.h"
#include "core/check.h"
#include "core/cli.h"
#include "core/draw_list.h"
#include "core/platform.h"
#include "core/proc.h"
#include "core/sequence.h"
#include "core/sys.h"
#include "core/win.h"
#include "input/journal.h"

namespace {

struct Shot {
  int frame = 0;
  std::string file;
  SDL_Surface* pixels = nullptr;  // read back at the frame, written at exit
};

// The diagnostics of one run: the options, and what the frame observer has gathered so far.
struct Diagnostics {
  bool check = false;  // --check: the report instead of the game
  bool enabled = false;
  int frames = 0;  // 0: no limit
  std::string log_file;
  std::vector<Shot> shots;
  FILE* log = nullptr;
  std::string archive;  // the archive path start-up was given
  int presented = 0;
  uint64_t last_finish = 0;  // performance counter at the previous frame's observer
  int64_t last_cpu_us = 0;   // the main thread's processor time then
  bool header_written = false;
  std::string record;   // --record: the journal written
  std::string replay;   // --replay: the journal played
  int from = 0;         // --from: frames before it run at full speed, unseen
  std::string scratch;  // the replay's settings store folder, removed at exit
};

// A journal that cannot be replayed, or that stopped at a damaged record.
constexpr int JOURNAL_STATUS = 3;

Diagnostics diag;

const char* set_frames(const char* const* v) {
  return cli_count(v[0], diag.frames) && diag.frames >= 1 ? nullptr : "takes a count of at least 1";
}

const char* set_frame_log(const char* const* v) {
  diag.log_file = v[0];
  return nullptr;
}

const char* add_shot(const char* const* v) {
  Shot s;
  if (!cli_frame_file(v[0], s.frame, s.file)) return "takes N:FILE.png";
  diag.shots.push_back(s);
  return nullptr;
}

const char* set_check(const char* const*) {
  diag.check = true;
  return nullptr;
}

const char* set_record(const char* const* v) {
  diag.record = v[0];
  return nullptr;
}

const char* set_replay(const char* const* v) {
  diag.replay = v[0];
  return nullptr;
}

const char* set_from(const char* const* v) {
  return cli_count(v[0], diag.from) ? nullptr : "takes a frame number";
}

constexpr CliOption OPTIONS[] = {
    {"--frames", "N", "quit as closing the window does after N presented frames", set_frames},
    {"--frame-log", "FILE", "write a line per finished frame: lateness, gap, processor time, scene",
     set_frame_log},
    {"--shot", "N:FILE.png", "save what the window shows at frame N (repeatable)", add_shot},
    {"--check", nullptr, "run no game: report on the archive and the settings store", set_check},
    {"--record", "FILE", "write a journal of the session's input to FILE", set_record},
    {"--replay", "FILE", "play the journal FILE instead of the devices", set_replay},
    {"--from", "N", "with --replay: run the frames before N at full speed, unseen", set_from},
};
constexpr const char* SYNOPSIS[] = {
    "[--frames N] [--frame-log FILE] [--shot N:FILE.png]... [--record FILE]",
    "--replay FILE [--from N] [--frames N] [--frame-log FILE] [--shot N:FILE.png]...", "--check"};
constexpr CliProgram PROGRAM{"tollvane", SYNOPSIS, OPTIONS};

// The default archive rule, remembered so the frame log can say which file the game opened.
std::string logged_archive_path(const char* base_path) {
  diag.archive = std::string(base_path ? base_path : "") + "Resource.zip";
  return diag.archive;
}

std::string scratch_pref_dir(const char*, const char*) {
  return diag.scratch + "/";
}

int64_t ticks_to_us(int64_t ticks, uint64_t freq) {
  return freq ? ticks * 1000000 / static_cast<int64_t>(freq) : 0;
}

void write_header(const WindowContext* w) {
  SDL_RendererInfo info{};
  int out_w = 0, out_h = 0;
  SDL_GetRendererInfo(w->renderer, &info);
  SDL_GetRendererOutputSize(w->renderer, &out_w, &out_h);
  std::fprintf(diag.log, "# archive %s\n", diag.archive.c_str());
  std::fprintf(diag.log, "# video %s renderer %s%s output %dx%d\n", SDL_GetCurrentVideoDriver(),
               info.name ? info.name : "?",
               (info.flags & SDL_RENDERER_PRESENTVSYNC) ? " vsync" : "", out_w, out_h);
  std::fprintf(diag.log, "# frame state late_us gap_us cpu_us scene\n");
}

// Lateness is the pacing's own measure: how far past the frame's due time the last pacing check
// was; the gap is real time since the previous frame's observer, and cpu the processor time the
// game's thread used in it: a late frame with little of it was late because the thread was kept
// off the processor, not because of its own work.
void log_frame(const WindowContext* w, int presented) {
  if (!diag.header_written) {
    write_header(w);
    diag.header_written = true;
  }
  const uint64_t due = w->period_start + static_cast<uint64_t>(w->period_frames + 1) *
                                             w->perf_freq / static_cast<uint64_t>(w->fps);
  const uint64_t now = plat_perf_counter();
  const int64_t late = ticks_to_us(static_cast<int64_t>(w->now - due), w->perf_freq);
  const int64_t gap = diag.last_finish
                          ? ticks_to_us(static_cast<int64_t>(now - diag.last_finish), w->perf_freq)
                          : 0;
  diag.last_finish = now;
  const int64_t cpu_now = static_cast<int64_t>(proc_thread_cpu_us());
  const int64_t cpu = diag.last_cpu_us ? cpu_now - diag.last_cpu_us : 0;
  diag.last_cpu_us = cpu_now;
  std::fprintf(diag.log, "%d %s %lld %lld %lld %s\n", frame_counter(),
               presented ? "presented" : "dropped", static_cast<long long>(late),
               static_cast<long long>(gap), static_cast<long long>(cpu),
               sys_scene_name(sys_scene()));
}

// Reads back the whole window as it is about to be shown; written out at exit, so the PNG
// encoder never makes the following frame late.
void read_shot(const WindowContext* w, Shot& shot) {
  int out_w = 0, out_h = 0;
  if (SDL_GetRendererOutputSize(w->renderer, &out_w, &out_h) != 0) return;
  shot.pixels = SDL_CreateRGBSurfaceWithFormat(0, out_w, out_h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot.pixels) return;
  SDL_Rect all{0, 0, out_w, out_h};
  dl_direct();  // the frame's held drawing is drawn, so that it can be read and is presented
  if (SDL_RenderReadPixels(w->renderer, &all, SDL_PIXELFORMAT_ARGB8888, shot.pixels->pixels,
                           shot.pixels->pitch) != 0) {
    SDL_FreeSurface(shot.pixels);
    shot.pixels = nullptr;
    return;
  }
}

void push_quit() {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

// The wall-clock time the first frame is handed to the present, which bench/window subtracts
// from the time it started the game.
void log_first_present() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  std::fprintf(diag.log, "# first present realtime_us %lld\n",
               static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000);
}

// The end of a replay: the news over the last frame, before it is read for a shot.
void draw_replay_end() {
  char where[48];
  std::snprintf(where, sizeof where, "FRAME %d - ESC TO QUIT", frame_counter());
  txt_draw(160, 108, jnl_replay_damaged() ? "JOURNAL DAMAGED" : "END OF JOURNAL", 0xFFFFFF,
           0x000000, ALIGN_CENTER);
  txt_draw(160, 124, where, 0xFFFFFF, 0x000000, ALIGN_CENTER);
}

// Then that frame stays on the screen until Escape or the window's close (at once when --frames
// was given, which a script waits for).
[[noreturn]] void replay_ended(const WindowContext* w) {
  const bool damaged = jnl_replay_damaged();
  dl_direct();
  SDL_RenderPresent(w->renderer);
  std::fprintf(stderr, "tollvane: the replay of %s ended at frame %d%s\n", diag.replay.c_str(),
               frame_counter(), damaged ? " (a damaged record)" : "");
  for (SDL_Event e; diag.frames == 0 && SDL_WaitEvent(&e);) {
    if (e.type == SDL_QUIT || (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE)) break;
    if (e.type == SDL_WINDOWEVENT) SDL_RenderPresent(w->renderer);
  }
  std::exit(damaged ? JOURNAL_STATUS : 0);
}

// --from: the frames before it are finished at once; the pacing starts afresh at it.
void fast_forward(WindowContext* w) {
  const int fast = frame_counter() + 1 < diag.from ? 1 : 0;
  if (w->fast && !fast) win_request_resync(w);
  w->fast = fast;
}

void frame_finished(int presented) {
  WindowContext* w = sys_window();
  if (!w) return;
  if (!diag.replay.empty()) fast_forward(w);
  if (diag.log) log_frame(w, presented);
  if (!presented) return;
  if (diag.log && diag.presented == 0) log_first_present();
  for (Shot& s : diag.shots)
    if (s.frame == frame_counter() && !s.pixels) read_shot(w, s);
  // The quit is seen by the next frame's event pump, so exactly N frames are presented.
  if (++diag.presented == diag.frames) push_quit();
}

void observe_frame(int presented) {
  const bool ended = jnl_replay_finished() && sys_window();
  if (ended) draw_replay_end();
  frame_finished(presented);
  if (ended) replay_ended(sys_window());
}

// Runs after the game's own exit handler (registered later, so it runs first).
void at_exit() {
  for (Shot& s : diag.shots) {
    if (!s.pixels) {
      std::fprintf(stderr, "tollvane: no shot of frame %d (not presented)\n", s.frame);
      continue;
    }
    const SDL_Surface* p = s.pixels;
    const auto* pixels = static_cast<const uint32_t*>(p->pixels);
    if (png_write(s.file.c_str(), pixels, p->w, p->h, p->pitch) != 0)
      std::fprintf(stderr, "tollvane: cannot write %s\n", s.file.c_str());
    SDL_FreeSurface(s.pixels);
    s.pixels = nullptr;
  }
  if (diag.log) {
    std::fprintf(diag.log, "# frames repeated %ld (not drawn or presented again)\n", dl_repeats());
    std::fclose(diag.log);
    diag.log = nullptr;
  }
  if (!diag.scratch.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(diag.scratch, ec);
  }
  std::printf("missing: %d", res_missing_count());
  for (int i = 0; i < res_missing_count(); ++i) std::printf(" %08X", res_missing_id(i));
  std::printf("\n");
  std::fflush(stdout);
}

int install_diagnostics() {
  if (!diag.log_file.empty()) {
    // Binary, so the log holds the same bytes on Windows (no CR before each newline).
    diag.log = std::fopen(diag.log_file.c_str(), "wb");
    if (!diag.log) return cli_refuse(PROGRAM, ("cannot write frame log " + diag.log_file).c_str());
  }
  PlatformSeams s;
  s.frame_finished = observe_frame;
  s.archive_path = logged_archive_path;
  if (!diag.scratch.empty()) s.pref_dir = scratch_pref_dir;
  plat_install(s);
  std::atexit(at_exit);
  return 0;
}

// A replay keeps its settings in a fresh folder of its own, never in the cabinet's store.
int make_scratch() {
  const std::string made = proc_make_temp_dir("tollvane-replay-");
  if (made.empty()) return cli_refuse(PROGRAM, "cannot make a scratch folder");
  diag.scratch = made;
  return 0;
}

// The journal is opened once the seams are in, as it wraps the wall clock's.
int open_journal() {
  std::string why;
  if (!diag.record.empty() && !jnl_record_to(diag.record, PROGRAM.name, cli_version(), why))
    return cli_refuse(PROGRAM, why.c_str());
  if (!diag.replay.empty() && !jnl_replay_from(diag.replay, PROGRAM.name, cli_version(), why)) {
    std::fprintf(stderr, "tollvane: %s\n", why.c_str());
    return JOURNAL_STATUS;
  }
  return 0;
}

int check_journal_options() {
  if (!diag.record.empty() && !diag.replay.empty())
    return cli_refuse(PROGRAM, "--record and --replay do not go together");
  if (diag.from && diag.replay.empty()) return cli_refuse(PROGRAM, "--from needs --replay");
  return diag.replay.empty() ? 0 : make_scratch();
}

// Where no display answers, SDL falls back to a video driver that draws off screen, and the game
// would run unseen for ever. Unless a driver was asked for by name, that is refused before
// anything is opened. A display that answers stays connected for start-up, so it is not
// connected to twice.
bool display_found() {
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (asked && *asked) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver != "offscreen" && driver != "dummy") return true;
  SDL_Quit();
  return false;
}

int refuse_without_display() {
  std::fprintf(stderr,
               "tollvane: no display was found, so nobody would see the game.\n"
               "tollvane: start it from a desktop session, or set DISPLAY (or WAYLAND_DISPLAY) to "
               "a display you can see;\n"
               "tollvane: tollvane-headless runs the game without a display.\n");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (int done = cli_parse(PROGRAM, argc, argv); done >= 0) return done;
  if (diag.check) return check_run(stdout);
  if (!display_found()) return refuse_without_display();
  if (int bad = check_journal_options()) return bad;
  diag.enabled = argc > 1;
  if (diag.enabled)
    if (int bad = install_diagnostics()) return bad;
  if (int bad = open_journal()) return bad;
  return game_main();
}
