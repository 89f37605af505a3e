#include "core/draw_list.h"

#include <cstring>
#include <vector>

namespace {

enum Kind : uint8_t { CLEAR, FILL, LINE, COPY, COPY_EX };

// One drawing call with the state it depends on. Commands are compared byte for byte, so each is
// made zeroed (padding included) by blank().
struct Command {
  Kind kind;
  uint8_t has_a;     // FILL: a rectangle (else the whole target); COPY*: a source rectangle
  uint8_t has_b;     // COPY*: a destination rectangle (else the whole target)
  uint8_t blend;     // FILL, LINE: the draw blend mode
  SDL_Color colour;  // CLEAR, FILL, LINE: the draw colour; COPY*: the colour and alpha modulation
  SDL_Texture* texture;
  SDL_Rect a;  // FILL: the rectangle; LINE: x1, y1, x2, y2; COPY*: the source
  SDL_Rect b;  // COPY*: the destination
  int flip;
};

Command blank(Kind kind) {
  Command c;
  std::memset(&c, 0, sizeof c);
  c.kind = kind;
  return c;
}

bool same(const std::vector<Command>& x, const std::vector<Command>& y) {
  return x.size() == y.size() &&
         (x.empty() || std::memcmp(x.data(), y.data(), x.size() * sizeof(Command)) == 0);
}

// A texture's modulation, to put back after a replay.
struct TextureState {
  SDL_Texture* texture = nullptr;
  SDL_Color mod{};
};

struct DrawListState {
  // For the run (dl_hold).
  SDL_Renderer* renderer = nullptr;  // non-null while holding
  long repeats = 0;
  int drawing = 0;  // 0: only clears handed over yet; 1: the first drawing was; 2: reported
  // Moves whenever equal commands could show other pixels: a texture changed or ended, the
  // window's pixels lost. Never 0, so a frame shown at generation 0 (none) is never repeated.
  uint64_t generation = 1;
  // The frame on screen: its commands, and the generation it was drawn at.
  std::vector<Command> shown;
  uint64_t shown_generation = 0;
  // This frame.
  std::vector<Command> frame;
  size_t handed = 0;                         // commands of `frame` already handed to the renderer
  bool direct = false;                       // something was drawn or read directly
  std::vector<TextureState> saved_textures;  // scratch for handing over
};

DrawListState dl;

SDL_Color draw_colour(SDL_Renderer* r) {
  SDL_Color c{};
  SDL_GetRenderDrawColor(r, &c.r, &c.g, &c.b, &c.a);
  return c;
}

SDL_BlendMode draw_blend(SDL_Renderer* r) {
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  SDL_GetRenderDrawBlendMode(r, &mode);
  return mode;
}

SDL_Color texture_mod(SDL_Texture* t) {
  SDL_Color c{255, 255, 255, 255};
  SDL_GetTextureColorMod(t, &c.r, &c.g, &c.b);
  SDL_GetTextureAlphaMod(t, &c.a);
  return c;
}

void set_texture_mod(SDL_Texture* t, SDL_Color c) {
  SDL_SetTextureColorMod(t, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(t, c.a);
}

void set_draw_state(SDL_Renderer* r, SDL_Color c, SDL_BlendMode mode) {
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
  SDL_SetRenderDrawBlendMode(r, mode);
}

void issue(SDL_Renderer* r, const Command& c) {
  const auto mode = static_cast<SDL_BlendMode>(c.blend);
  switch (c.kind) {
    case CLEAR:
      SDL_SetRenderDrawColor(r, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
      SDL_RenderClear(r);
      break;
    case FILL:
      set_draw_state(r, c.colour, mode);
      SDL_RenderFillRect(r, c.has_a ? &c.a : nullptr);
      break;
    case LINE:
      set_draw_state(r, c.colour, mode);
      SDL_RenderDrawLine(r, c.a.x, c.a.y, c.a.w, c.a.h);
      break;
    case COPY:
      set_texture_mod(c.texture, c.colour);
      SDL_RenderCopy(r, c.texture, c.has_a ? &c.a : nullptr, c.has_b ? &c.b : nullptr);
      break;
    case COPY_EX:
      set_texture_mod(c.texture, c.colour);
      SDL_RenderCopyEx(r, c.texture, c.has_a ? &c.a : nullptr, c.has_b ? &c.b : nullptr, 0.0,
                       nullptr, static_cast<SDL_RendererFlip>(c.flip));
      break;
  }
}

// Hands the commands not yet handed over to the renderer, in order, and puts the draw state and
// the textures' modulation back as the drawing code left them.
void hand_over() {
  if (!dl.renderer || dl.handed >= dl.frame.size()) return;
  const SDL_Color colour = draw_colour(dl.renderer);
  const SDL_BlendMode blend = draw_blend(dl.renderer);
  dl.saved_textures.clear();
  for (size_t i = dl.handed; i < dl.frame.size(); ++i) {
    if (SDL_Texture* t = dl.frame[i].texture) dl.saved_textures.push_back({t, texture_mod(t)});
  }
  for (size_t i = dl.handed; i < dl.frame.size(); ++i) {
    issue(dl.renderer, dl.frame[i]);
    if (dl.drawing == 0 && dl.frame[i].kind != CLEAR) dl.drawing = 1;
  }
  dl.handed = dl.frame.size();
  for (auto it = dl.saved_textures.rbegin(); it != dl.saved_textures.rend(); ++it)
    set_texture_mod(it->texture, it->mod);
  set_draw_state(dl.renderer, colour, blend);
}

bool held_for(SDL_Renderer* r) {
  return dl.renderer && r == dl.renderer;
}

// Holding a command of the renderer's current draw state.
int hold_draw(Kind kind, SDL_Renderer* r, const SDL_Rect* a) {
  Command c = blank(kind);
  c.colour = draw_colour(r);
  if (kind != CLEAR) c.blend = static_cast<uint8_t>(draw_blend(r));  // a clear does not blend
  if (a) {
    c.has_a = 1;
    c.a = *a;
  }
  dl.frame.push_back(c);
  return 0;
}

int hold_copy(Kind kind, SDL_Texture* t, const SDL_Rect* src, const SDL_Rect* dst, int flip) {
  if (!t) return -1;  // as SDL: an invalid texture draws nothing
  Command c = blank(kind);
  c.texture = t;
  c.colour = texture_mod(t);
  c.flip = flip;
  if (src) {
    c.has_a = 1;
    c.a = *src;
  }
  if (dst) {
    c.has_b = 1;
    c.b = *dst;
  }
  dl.frame.push_back(c);
  return 0;
}

void start_frame() {
  dl.frame.clear();
  dl.handed = 0;
  dl.direct = false;
}

bool repeats_shown() {
  return !dl.direct && dl.handed == 0 && dl.generation == dl.shown_generation &&
         same(dl.frame, dl.shown);
}

}  // namespace

void dl_hold(SDL_Renderer* renderer, int on) {
  if (!on) {
    hand_over();
    dl.renderer = nullptr;
    dl.drawing = 0;
    dl.shown.clear();
    dl.shown_generation = 0;
    start_frame();
    return;
  }
  if (dl.renderer && dl.renderer != renderer) dl_hold(nullptr, 0);
  dl.renderer = renderer;
}

int dl_clear(SDL_Renderer* renderer) {
  if (!held_for(renderer)) return SDL_RenderClear(renderer);
  return hold_draw(CLEAR, renderer, nullptr);
}

int dl_fill(SDL_Renderer* renderer, const SDL_Rect* rect) {
  if (!held_for(renderer)) return SDL_RenderFillRect(renderer, rect);
  return hold_draw(FILL, renderer, rect);
}

int dl_line(SDL_Renderer* renderer, int x1, int y1, int x2, int y2) {
  if (!held_for(renderer)) return SDL_RenderDrawLine(renderer, x1, y1, x2, y2);
  const SDL_Rect ends{x1, y1, x2, y2};
  return hold_draw(LINE, renderer, &ends);
}

int dl_copy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
            const SDL_Rect* dst) {
  if (!held_for(renderer)) return SDL_RenderCopy(renderer, texture, src, dst);
  return hold_copy(COPY, texture, src, dst, SDL_FLIP_NONE);
}

int dl_copy_ex(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
               const SDL_Rect* dst, double angle, const SDL_Point* centre, SDL_RendererFlip flip) {
  // Only the plain flips are held; a rotation goes straight to SDL after what is held.
  if (held_for(renderer) && angle == 0.0 && !centre)
    return hold_copy(COPY_EX, texture, src, dst, flip);
  if (held_for(renderer)) dl_direct();
  return SDL_RenderCopyEx(renderer, texture, src, dst, angle, centre, flip);
}

void dl_changed() {
  if (!dl.renderer) return;
  hand_over();
  ++dl.generation;
}

void dl_destroy_texture(SDL_Texture* texture) {
  if (!texture) return;
  dl_changed();
  SDL_DestroyTexture(texture);
}

void dl_direct() {
  if (!dl.renderer) return;
  hand_over();
  dl.direct = true;
}

void dl_invalidate() {
  ++dl.generation;
}

int dl_settle() {
  if (!dl.renderer) return 0;
  if (repeats_shown()) return 1;
  hand_over();
  return 0;
}

int dl_finish(int presented) {
  if (!dl.renderer) return 0;
  // A dropped frame: what was handed over is the renderer's, the rest is dropped with the frame.
  int repeat = 0;
  if (presented && repeats_shown()) {
    repeat = 1;
    ++dl.repeats;
  } else if (presented) {
    hand_over();
    dl.shown.swap(dl.frame);
    dl.shown_generation = dl.generation;
  }
  start_frame();
  return repeat;
}

int dl_first_drawing() {
  if (dl.drawing != 1) return 0;
  dl.drawing = 2;
  return 1;
}

long dl_repeats() {
  return dl.repeats;
}
