// tollvane-bare-window: the least any SDL program pays for the game's window. It starts SDL,
// creates the window and renderer exactly as the game's start-up does (same subsystems, size,
// flags, renderer flag order and logical size) and presents a cleared frame 60 times a second,
// nothing more. bench/window runs it beside the game so that what the driver costs and what the
// game adds can be told apart. Built with the game, never installed.
//
//   tollvane-bare-window [--frames N] [--frame-log FILE] [--draw]
//
// --frames N        present N frames, then quit (default: until the window is closed)
// --frame-log FILE  write "# first present realtime_us T" when the first frame is handed to the
//                   renderer's present, as the game's frame log does
// --draw            also draw, each frame, what the logo's fade draws: a whole-screen
//                   colour-keyed picture and a blended black fade over it. What a renderer
//                   costs to start drawing pictures at all (a software OpenGL compiles its
//                   shaders for the first frame that uses them) then shows apart from the game.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

constexpr int LOGICAL_W = 320;
constexpr int LOGICAL_H = 240;
constexpr int FRAMES_PER_SECOND = 60;

// The game's renderer flag sets, tried in the same order.
constexpr Uint32 RENDERER_FLAGS[] = {
    SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC,
    SDL_RENDERER_ACCELERATED,
    SDL_RENDERER_PRESENTVSYNC,
    0,
};

struct BareState {
  long frames = 0;  // 0: no limit
  const char* log_file = nullptr;
  bool draw = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* picture = nullptr;  // with --draw
};

BareState bare;

int usage(const char* why) {
  std::fprintf(stderr, "tollvane-bare-window: %s\n", why);
  std::fprintf(stderr, "usage: tollvane-bare-window [--frames N] [--frame-log FILE] [--draw]\n");
  return 2;
}

int parse_options(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--draw") == 0) {
      bare.draw = true;
      continue;
    }
    if (i + 1 >= argc) return usage("missing value or unknown option");
    const char* value = argv[++i];
    if (std::strcmp(argv[i - 1], "--frames") == 0) {
      char* end = nullptr;
      bare.frames = std::strtol(value, &end, 10);
      if (!*value || *end || bare.frames < 1 || bare.frames > 1000000000L)
        return usage("--frames takes a count of at least 1");
    } else if (std::strcmp(argv[i - 1], "--frame-log") == 0) {
      bare.log_file = value;
    } else {
      return usage("unknown option");
    }
  }
  return 0;
}

SDL_Renderer* create_renderer(SDL_Window* window) {
  for (Uint32 flags : RENDERER_FLAGS) {
    if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags)) return renderer;
  }
  return nullptr;
}

int open_window() {
  if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) != 0) return 0;
  SDL_Rect bounds;
  if (SDL_GetNumVideoDisplays() <= 0 || SDL_GetDisplayBounds(0, &bounds) != 0) return 0;
  bare.window = SDL_CreateWindow("Tollvane Arcade", SDL_WINDOWPOS_CENTERED_DISPLAY(0),
                                 SDL_WINDOWPOS_CENTERED_DISPLAY(0), LOGICAL_W, LOGICAL_H,
                                 SDL_WINDOW_RESIZABLE);
  SDL_DisplayMode mode;
  if (!bare.window || SDL_GetWindowDisplayMode(bare.window, &mode) != 0) return 0;
  bare.renderer = create_renderer(bare.window);
  if (!bare.renderer || SDL_RenderSetLogicalSize(bare.renderer, LOGICAL_W, LOGICAL_H) != 0)
    return 0;
  SDL_ShowCursor(1);
  return 1;
}

void log_first_present() {
  if (!bare.log_file) return;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  FILE* log = std::fopen(bare.log_file, "w");
  if (!log) return;
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(bare.renderer, &info);
  std::fprintf(log, "# video %s renderer %s%s\n", SDL_GetCurrentVideoDriver(),
               info.name ? info.name : "?",
               (info.flags & SDL_RENDERER_PRESENTVSYNC) ? " vsync" : "");
  std::fprintf(log, "# first present realtime_us %lld\n",
               static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000);
  std::fclose(log);
}

// 0 once the window is closed.
int pump() {
  SDL_Event event;
  int open = 1;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) open = 0;
  }
  return open;
}

// Sleeps until frame n's due time, counted from the start so that no error accumulates.
void wait_for(Uint64 start, long n) {
  const Uint64 freq = SDL_GetPerformanceFrequency();
  const Uint64 due = start + static_cast<Uint64>(n) * freq / FRAMES_PER_SECOND;
  const Uint64 now = SDL_GetPerformanceCounter();
  if (now < due) SDL_Delay(static_cast<Uint32>((due - now) * 1000 / freq));
}

// The game's pictures are 24-bit with a colour key, which makes a blended texture; this one is
// a flat colour with a keyed border.
SDL_Texture* make_picture() {
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, LOGICAL_W, LOGICAL_H, 24, SDL_PIXELFORMAT_BGR24);
  if (!s) return nullptr;
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
  SDL_Rect inner{8, 8, LOGICAL_W - 16, LOGICAL_H - 16};
  SDL_FillRect(s, &inner, SDL_MapRGB(s->format, 200, 120, 40));
  SDL_SetColorKey(s, SDL_TRUE, SDL_MapRGB(s->format, 0, 0, 0));
  SDL_Texture* t = SDL_CreateTextureFromSurface(bare.renderer, s);
  SDL_FreeSurface(s);
  return t;
}

// The picture, then a blended fade over it, as the logo's frames draw while it fades in from
// black (here at the darkest level, which the game itself now draws as a clear).
void draw_first_frame_kinds() {
  SDL_RenderCopy(bare.renderer, bare.picture, nullptr, nullptr);
  SDL_SetRenderDrawBlendMode(bare.renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(bare.renderer, 0, 0, 0, 255);
  SDL_RenderFillRect(bare.renderer, nullptr);
  SDL_SetRenderDrawBlendMode(bare.renderer, SDL_BLENDMODE_NONE);
}

void run() {
  if (bare.draw && !(bare.picture = make_picture())) return;
  const Uint64 start = SDL_GetPerformanceCounter();
  for (long n = 0; bare.frames == 0 || n < bare.frames; ++n) {
    if (!pump()) return;
    SDL_SetRenderDrawColor(bare.renderer, 0, 0, 0, 255);
    SDL_RenderClear(bare.renderer);
    if (bare.draw) draw_first_frame_kinds();
    SDL_RenderFlush(bare.renderer);
    if (n == 0) log_first_present();
    SDL_RenderPresent(bare.renderer);
    wait_for(start, n + 1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (int bad = parse_options(argc, argv)) return bad;
  if (!open_window()) {
    std::fprintf(stderr, "tollvane-bare-window: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  run();
  if (bare.picture) SDL_DestroyTexture(bare.picture);
  SDL_DestroyRenderer(bare.renderer);
  SDL_DestroyWindow(bare.window);
  SDL_Quit();
  return 0;
}
