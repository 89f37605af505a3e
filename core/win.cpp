#include "core/win.h"

#include <algorithm>
#include <cstdio>

#include "assets/txt.h"
#include "core/draw_list.h"
#include "core/platform.h"

#ifdef _WIN32
#include <SDL_syswm.h>
#include <windows.h>
#endif

namespace {

// The renderer flag sets tried in order; the first that works is kept.
constexpr Uint32 RENDERER_FLAGS[] = {
    SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC,
    SDL_RENDERER_ACCELERATED,
    SDL_RENDERER_PRESENTVSYNC,
    0,
};

// There is one window per process: its record lives here rather than on the heap.
struct WindowSlot {
  WindowContext context;
  bool in_use = false;
};

WindowSlot slot;
bool quit_pushed = false;

void push_quit() {
  quit_pushed = true;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

#ifdef _WIN32
// The cabinet build carries its icon as resource 1 of the executable.
void set_window_icon(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || !info.info.win.window) return;
  HICON icon = LoadIcon(GetModuleHandle(nullptr), MAKEINTRESOURCE(1));
  if (icon) SendMessage(info.info.win.window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
}
#else
// Elsewhere the executable has no icon resource; the window keeps the desktop's default.
void set_window_icon(SDL_Window*) {}
#endif

SDL_Renderer* create_renderer(SDL_Window* window) {
  for (Uint32 flags : RENDERER_FLAGS) {
    if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags)) return renderer;
  }
  return nullptr;
}

void toggle_fullscreen(WindowContext* ctx) {
  const Uint32 mode = ctx->fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (SDL_SetWindowFullscreen(ctx->window, mode) != 0) return;
  ctx->fullscreen = !ctx->fullscreen;
  SDL_ShowCursor(ctx->fullscreen ? 0 : 1);
}

// Escape and Alt+F4 quit, Alt+Return toggles full screen, F11 the FPS overlay. The Alt tests are
// equalities, so they do nothing with Num Lock or Caps Lock on or with the right Alt key.
void handle_hot_key(WindowContext* ctx, const SDL_Keysym& key) {
  switch (key.sym) {
    case SDLK_ESCAPE:
      push_quit();
      break;
    case SDLK_F4:
      if (key.mod == KMOD_LALT) push_quit();
      break;
    case SDLK_RETURN:
      if (key.mod == KMOD_LALT) toggle_fullscreen(ctx);
      break;
    case SDLK_F11:
      ctx->show_fps = !ctx->show_fps;
      break;
    default:
      break;
  }
}

// After a resync (start-up, a scene's entry) the frame in hand is due at once: the pacing period
// is taken to have begun a frame (and a tick) earlier, so that frame is presented without waiting
// a whole frame first, and the next is due a frame after it.
void restart_pacing(WindowContext* ctx) {
  const uint64_t now = plat_perf_counter();
  const uint64_t frame = ctx->fps > 0 ? ctx->perf_freq / static_cast<uint64_t>(ctx->fps) + 1 : 0;
  ctx->period_start = now > frame ? now - frame : 0;
  ctx->fps_second_start = now;
  ctx->period_frames = 0;
  ctx->fps_shown = 0;
  ctx->fps_frames = 0;
  ctx->resync = 0;
}

// How long the pacing loop sleeps with `left` counter ticks to the frame's due time: the whole
// milliseconds left in one sleep, then a step, so the frame is still presented within about a
// step of its due time but the thread wakes about twice a frame (each wake-up costs the
// processor time of a system call and a reschedule; a bare SDL program at 60 Hz wakes once).
uint32_t pacing_sleep_ms(const WindowContext* ctx, uint64_t left) {
  const uint64_t step_ms = static_cast<uint64_t>(std::max((1000 / ctx->fps) >> 4, 1));
  return static_cast<uint32_t>(std::max(left * 1000 / ctx->perf_freq, step_ms));
}

// The frame texture, where the renderer can draw into textures: nearest-pixel scaling, as the
// logical size scales every drawing, and copied without blending so it replaces what is below.
SDL_Texture* create_frame_texture(const WindowContext* ctx) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(ctx->renderer, &info) != 0) return nullptr;
  if (!(info.flags & SDL_RENDERER_TARGETTEXTURE)) return nullptr;
  SDL_Texture* t = SDL_CreateTexture(ctx->renderer, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_TARGET, ctx->logical_w, ctx->logical_h);
  if (!t) return nullptr;
  if (SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE) != 0 ||
      SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest) != 0) {
    dl_destroy_texture(t);
    return nullptr;
  }
  return t;
}

// The frame texture, made the first time a frame is scaled: a window kept at the logical size
// never pays for it. Where it cannot be made, frames go on being drawn into the window.
SDL_Texture* frame_texture(WindowContext* ctx) {
  if (!ctx->frame && !ctx->no_frame) {
    ctx->frame = create_frame_texture(ctx);
    ctx->no_frame = ctx->frame ? 0 : 1;
  }
  return ctx->frame;
}

void destroy_frame_texture(WindowContext* ctx) {
  if (!ctx->frame) return;
  dl_direct();
  SDL_SetRenderTarget(ctx->renderer, nullptr);
  dl_destroy_texture(ctx->frame);
  ctx->frame = nullptr;
  ctx->offscreen = 0;
}

// A lost device takes every texture with it; the frame is drawn afresh each frame, so a new,
// empty texture, made by the next scaled frame, is all it needs. (A reset of targets alone
// loses only their contents.) Either, and any window event (exposed, resized, restored), may
// have cost the window its pixels: the next frame is drawn even if it repeats the last.
void handle_render_reset(WindowContext* ctx, const SDL_Event& event) {
  const bool reset =
      event.type == SDL_RENDER_DEVICE_RESET || event.type == SDL_RENDER_TARGETS_RESET;
  if (reset || event.type == SDL_WINDOWEVENT) dl_invalidate();
  if (reset) destroy_frame_texture(ctx);
}

// Starts a frame: into the frame texture when the window's pixels are not the logical ones
// (drawing each sprite at the window's scale costs the rasteriser the scale squared in work),
// else into the window; either way cleared to black.
void begin_frame(WindowContext* ctx) {
  int out_w = 0, out_h = 0;
  const bool scaled = SDL_GetRendererOutputSize(ctx->renderer, &out_w, &out_h) == 0 &&
                      (out_w != ctx->logical_w || out_h != ctx->logical_h);
  ctx->offscreen =
      scaled && frame_texture(ctx) && SDL_SetRenderTarget(ctx->renderer, ctx->frame) == 0;
  win_clear(ctx);
}

// A renderer that draws on a device holds each frame's drawing until its present, so that a
// frame that repeats the one on screen is neither drawn nor presented. The software renderer
// (the runner, the tests) draws at once: its pixels are read back, and it costs little.
void hold_frames(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE))
    dl_hold(renderer, 1);
}

void draw_fps_overlay(const WindowContext* ctx) {
  char text[32];
  std::snprintf(text, sizeof text, "FPS: %d", ctx->fps_shown);
  txt_draw(10, 10, text, 0xFFFFFF, 0x000000, 0);
}

}  // namespace

WindowContext* win_create(const char* title, SDL_Rect size, int fullscreen, int fps, int allow_skip,
                          EventCallback callback, void* callback_data) {
  if (slot.in_use) return nullptr;
  slot.context = WindowContext{};
  slot.in_use = true;
  WindowContext* ctx = &slot.context;
  ctx->fullscreen = fullscreen;
  SDL_Rect bounds;
  if (SDL_GetNumVideoDisplays() <= 0 || SDL_GetDisplayBounds(0, &bounds) != 0) {
    win_destroy(ctx);
    return nullptr;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  ctx->window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED_DISPLAY(0),
                                 SDL_WINDOWPOS_CENTERED_DISPLAY(0), size.w, size.h, flags);
  SDL_DisplayMode mode;
  if (!ctx->window || SDL_GetWindowDisplayMode(ctx->window, &mode) != 0 ||
      !(ctx->renderer = create_renderer(ctx->window))) {
    win_destroy(ctx);
    return nullptr;
  }
  set_window_icon(ctx->window);
  hold_frames(ctx->renderer);
  font_create(ctx->renderer);
  if (SDL_RenderSetLogicalSize(ctx->renderer, size.w, size.h) != 0) {
    win_destroy(ctx);
    return nullptr;
  }
  ctx->logical_w = size.w;
  ctx->logical_h = size.h;
  begin_frame(ctx);
  SDL_ShowCursor(fullscreen ? 0 : 1);
  ctx->fps = fps;
  ctx->allow_skip = allow_skip;
  ctx->perf_freq = plat_perf_freq();
  ctx->callback = callback;
  ctx->callback_data = callback_data;
  ctx->resync = 1;
  return ctx;
}

void win_destroy(WindowContext* ctx) {
  if (!ctx) return;
  font_destroy();
  if (ctx->renderer) dl_hold(ctx->renderer, 0);
  if (ctx->renderer) destroy_frame_texture(ctx);
  if (ctx->renderer) SDL_DestroyRenderer(ctx->renderer);
  if (ctx->window) SDL_DestroyWindow(ctx->window);
  if (ctx == &slot.context) {
    slot.context = WindowContext{};
    slot.in_use = false;
  }
}

void win_request_resync(WindowContext* ctx) {
  if (ctx) ctx->resync = 1;
}

void win_clear(WindowContext* ctx) {
  if (!ctx || !ctx->renderer) return;
  SDL_SetRenderDrawColor(ctx->renderer, 0, 0, 0, 255);
  dl_clear(ctx->renderer);
}

void win_show_frame(WindowContext* ctx) {
  if (!ctx || !ctx->offscreen) return;
  ctx->offscreen = 0;
  dl_direct();  // the frame held so far goes into the frame texture first, and all is direct here
  SDL_SetRenderTarget(ctx->renderer, nullptr);
  SDL_SetRenderDrawColor(ctx->renderer, 0, 0, 0, 255);
  SDL_RenderClear(ctx->renderer);  // the letterbox bars
  // Under the logical size the whole logical screen maps to the letterboxed viewport, scaled
  // exactly as each drawing was before the frame texture.
  SDL_RenderCopy(ctx->renderer, ctx->frame, nullptr, nullptr);
}

void win_finish_frame(WindowContext* ctx, int skip) {
  win_show_frame(ctx);
  if (!skip) {
    ++ctx->fps_frames;
    if (ctx->now - ctx->fps_second_start >= ctx->perf_freq) {
      ctx->fps_second_start = ctx->now;
      ctx->fps_shown = ctx->fps_frames;
      ctx->fps_frames = 0;
    }
    if (ctx->show_fps) draw_fps_overlay(ctx);
  }
  plat_frame_finished(skip ? 0 : 1);
  // A frame that repeats the one on screen is not presented: the window keeps showing it.
  if (!dl_finish(skip ? 0 : 1) && !skip) SDL_RenderPresent(ctx->renderer);
  if (++ctx->period_frames >= ctx->fps) {
    ctx->period_start = ctx->now;
    ctx->period_frames = 0;
  }
  begin_frame(ctx);
}

int win_pump_and_present(WindowContext* ctx) {
  int result = 1;
  int pace = 1;
  SDL_Event event;
  // Event handlers (a resize rebuilds the touch gamepad for the window) see the window's pixels.
  win_show_frame(ctx);
  // SDL stops a poll loop at the events it had when the loop began, so a quit pushed by a hot
  // key is drained by a second pass within this same pump.
  for (int pass = 0; pass < 2; ++pass) {
    quit_pushed = false;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) {
        result = 0;
        pace = 0;
      } else if (event.type == SDL_KEYDOWN) {
        handle_hot_key(ctx, event.key.keysym);
      } else {
        handle_render_reset(ctx, event);
      }
      if (ctx->callback && !ctx->callback(&event, ctx->callback_data)) push_quit();
    }
    if (!quit_pushed) break;
  }
  // SDL batches drawing until the present. Flushing it here runs the frame's drawing, and a new
  // scene's one-time renderer work (first use of its textures, shader set-up), before the clock
  // is read: a scene-entry resync then covers that work instead of the frame after it being late.
  // A frame that so far repeats the one on screen is held back and costs the renderer nothing.
  dl_settle();
  if (ctx->renderer) SDL_RenderFlush(ctx->renderer);
  // The first frame that draws more than black (the logo's first) is where the renderer sets up
  // its drawing: it is presented when ready and the pacing starts afresh from it, as at start-up.
  if (dl_first_drawing()) ctx->resync = 1;
  if (ctx->resync) restart_pacing(ctx);
  if (!pace) return result;
  if (ctx->fast) {
    win_finish_frame(ctx, 1);
    return result;
  }

  const uint64_t fps = static_cast<uint64_t>(ctx->fps);
  const int drop_spacing = ctx->fps / 6;  // while behind, every tenth frame is still shown
  int waited = 0;
  for (;;) {
    ctx->now = plat_perf_counter();
    const uint64_t elapsed = ctx->now - ctx->period_start;
    if (!waited && ctx->allow_skip) {
      const uint64_t expected = elapsed * fps / ctx->perf_freq;
      if (static_cast<uint64_t>(ctx->period_frames) < expected &&
          ctx->period_frames % drop_spacing != 0) {
        win_finish_frame(ctx, 1);
        return result;
      }
    }
    const uint64_t due = static_cast<uint64_t>(ctx->period_frames + 1) * ctx->perf_freq / fps;
    if (elapsed > due) {
      win_finish_frame(ctx, 0);
      return result;
    }
    plat_delay(pacing_sleep_ms(ctx, due - elapsed));
    waited = 1;
  }
}
