// tollvane: the game. Start-up and the scene sequence live in the game library. A few diagnostic
// options for checking an installed game on a real window hook the frame observer; without them
// the game runs exactly as the cabinet does.
//
//   tollvane [--frames N] [--frame-log FILE] [--shot N:FILE.png]...
//
// --frames N        after N presented frames, quit exactly as closing the window does
// --frame-log FILE  one line per finished frame: number, presented or dropped, lateness, gap and
//                   the processor time the game thread used since the previous frame; after the
//                   first presented frame's line, "# first present realtime_us T"
// --shot N:FILE     save what the window shows at frame N (window size) as PNG
// With any option the game prints "missing: N" and the missing ids at exit, as the runner does.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "assets/res.h"
#include "core/platform.h"
#include "core/sequence.h"
#include "core/sys.h"
#include "core/win.h"

namespace {

struct Shot {
  int frame = 0;
  std::string file;
  SDL_Surface* pixels = nullptr;  // read back at the frame, written at exit
};

// The diagnostics of one run: the options, and what the frame observer has gathered so far.
struct Diagnostics {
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
};

Diagnostics diag;

int usage(const char* why) {
  std::fprintf(stderr, "tollvane: %s\n", why);
  std::fprintf(stderr, "usage: tollvane [--frames N] [--frame-log FILE] [--shot N:FILE.png]...\n");
  return 2;
}

bool parse_count(const std::string& text, int& out) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end || v < 0 || v > 1000000000L) return false;
  out = static_cast<int>(v);
  return true;
}

int parse_shot(const std::string& value) {
  const size_t colon = value.find(':');
  Shot s;
  if (colon == std::string::npos || colon + 1 >= value.size() ||
      !parse_count(value.substr(0, colon), s.frame))
    return usage("--shot takes N:FILE.png");
  s.file = value.substr(colon + 1);
  diag.shots.push_back(s);
  return 0;
}

int parse_options(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return usage(("missing value or unknown option: " + a).c_str());
    const std::string value = argv[++i];
    if (a == "--frames") {
      if (!parse_count(value, diag.frames) || diag.frames < 1)
        return usage("--frames takes a count of at least 1");
    } else if (a == "--frame-log") {
      diag.log_file = value;
    } else if (a == "--shot") {
      if (int bad = parse_shot(value)) return bad;
    } else {
      return usage(("unknown option: " + a).c_str());
    }
  }
  diag.enabled = argc > 1;
  return 0;
}

// The default archive rule, remembered so the frame log can say which file the game opened.
std::string logged_archive_path(const char* base_path) {
  diag.archive = std::string(base_path ? base_path : "") + "Resource.zip";
  return diag.archive;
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
  std::fprintf(diag.log, "# frame state late_us gap_us cpu_us\n");
}

// Processor time the main thread has used, in microseconds; 0 where the platform cannot say.
int64_t thread_cpu_us() {
#if defined(CLOCK_THREAD_CPUTIME_ID)
  timespec t{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) == 0) {
    return static_cast<int64_t>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
  }
#endif
  return 0;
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
  const int64_t cpu_now = thread_cpu_us();
  const int64_t cpu = diag.last_cpu_us ? cpu_now - diag.last_cpu_us : 0;
  diag.last_cpu_us = cpu_now;
  std::fprintf(diag.log, "%d %s %lld %lld %lld\n", frame_counter(),
               presented ? "presented" : "dropped", static_cast<long long>(late),
               static_cast<long long>(gap), static_cast<long long>(cpu));
}

// Reads back the whole window as it is about to be shown; written out at exit, so the PNG
// encoder never makes the following frame late.
void read_shot(const WindowContext* w, Shot& shot) {
  int out_w = 0, out_h = 0;
  if (SDL_GetRendererOutputSize(w->renderer, &out_w, &out_h) != 0) return;
  shot.pixels = SDL_CreateRGBSurfaceWithFormat(0, out_w, out_h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot.pixels) return;
  SDL_Rect all{0, 0, out_w, out_h};
  if (SDL_RenderReadPixels(w->renderer, &all, SDL_PIXELFORMAT_ARGB8888, shot.pixels->pixels,
                           shot.pixels->pitch) != 0) {
    SDL_FreeSurface(shot.pixels);
    shot.pixels = nullptr;
    return;
  }
  // Letterbox bars are outside the viewport and stay zero: make every pixel opaque.
  for (int y = 0; y < out_h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(shot.pixels->pixels) +
                                            y * shot.pixels->pitch);
    for (int x = 0; x < out_w; ++x) row[x] |= 0xFF000000u;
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

void frame_finished(int presented) {
  const WindowContext* w = sys_window();
  if (!w) return;
  if (diag.log) log_frame(w, presented);
  if (!presented) return;
  if (diag.log && diag.presented == 0) log_first_present();
  for (Shot& s : diag.shots)
    if (s.frame == frame_counter() && !s.pixels) read_shot(w, s);
  // The quit is seen by the next frame's event pump, so exactly N frames are presented.
  if (++diag.presented == diag.frames) push_quit();
}

// Runs after the game's own exit handler (registered later, so it runs first).
void at_exit() {
  for (Shot& s : diag.shots) {
    if (!s.pixels) {
      std::fprintf(stderr, "tollvane: no shot of frame %d (not presented)\n", s.frame);
      continue;
    }
    if (IMG_SavePNG(s.pixels, s.file.c_str()) != 0)
      std::fprintf(stderr, "tollvane: cannot write %s\n", s.file.c_str());
    SDL_FreeSurface(s.pixels);
    s.pixels = nullptr;
  }
  if (diag.log) {
    std::fclose(diag.log);
    diag.log = nullptr;
  }
  std::printf("missing: %d", res_missing_count());
  for (int i = 0; i < res_missing_count(); ++i) std::printf(" %08X", res_missing_id(i));
  std::printf("\n");
  std::fflush(stdout);
}

int install_diagnostics() {
  if (!diag.log_file.empty()) {
    diag.log = std::fopen(diag.log_file.c_str(), "w");
    if (!diag.log) return usage(("cannot write frame log " + diag.log_file).c_str());
  }
  PlatformSeams s;
  s.frame_finished = frame_finished;
  s.archive_path = logged_archive_path;
  plat_install(s);
  std::atexit(at_exit);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (int bad = parse_options(argc, argv)) return bad;
  if (diag.enabled)
    if (int bad = install_diagnostics()) return bad;
  return game_main();
}
