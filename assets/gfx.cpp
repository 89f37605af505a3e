#include "assets/gfx.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <climits>

#include "assets/res_failed.h"
#include "assets/res_limits.h"
#include "assets/tex.h"
#include "core/draw_list.h"
#include "core/sys.h"
#include "core/win.h"

namespace {

constexpr int SCREEN_W = 320;
constexpr int SCREEN_H = 240;
constexpr int VIEW_H = 196;  // the battle view above the 44-pixel HUD strip
constexpr int FADE_LEVELS = 31;
// Anchors come from picture files; placements are kept within this so a damaged anchor can
// only put a frame far off screen, never overflow.
constexpr int64_t COORD_LIMIT = int64_t{1} << 30;

struct CacheNode {
  ResId id = 0;
  std::unique_ptr<Sprite> sprite;
  int in_use = 0;
  uint64_t bytes = 0;  // decoded bytes the sprite holds (gfx_decoded_size)
  int next = -1;
  int prev = -1;
};

struct GfxState {
  SDL_Renderer* renderer = nullptr;
  std::array<CacheNode, GFX_CACHE_NODES> nodes;
  int head = -1;  // oldest node in use; lookups start here
  int tail = -1;  // newest node
  int used = 0;
  uint64_t decoded_bytes = 0;  // sum of the nodes' bytes
};

GfxState gfx;

int valid_node(int node) {
  return node >= 0 && node < GFX_CACHE_NODES && gfx.nodes[node].in_use ? 1 : 0;
}

void unlink_node(int node) {
  CacheNode& n = gfx.nodes[node];
  if (n.prev >= 0) {
    gfx.nodes[n.prev].next = n.next;
  } else {
    gfx.head = n.next;
  }
  if (n.next >= 0) {
    gfx.nodes[n.next].prev = n.prev;
  } else {
    gfx.tail = n.prev;
  }
  gfx.decoded_bytes -= n.bytes;
  n = CacheNode{};
  --gfx.used;
}

// What a stored sprite's frames hold: every frame that has a texture, with its kept surface.
uint64_t sprite_bytes(const Sprite& sprite) {
  uint64_t bytes = 0;
  for (const SpriteFrame& f : sprite.frames) {
    if (f.texture) bytes += ics_decoded_size(uint64_t{f.width} * f.height, f.surface ? 1 : 0);
  }
  return bytes;
}

const SpriteFrame* frame_of(const Sprite* sprite, int frame) {
  if (!sprite || frame < 0 || static_cast<size_t>(frame) >= sprite->frames.size()) return nullptr;
  const SpriteFrame& f = sprite->frames[static_cast<size_t>(frame)];
  return f.texture ? &f : nullptr;
}

// Frame 0 of the picture for id, when it has a texture.
const SpriteFrame* first_frame(ResId id) {
  return frame_of(gfx_get(id), 0);
}

int clamp_coord(int64_t v) {
  return static_cast<int>(std::clamp(v, -COORD_LIMIT, COORD_LIMIT));
}

int to_int(uint32_t v) {
  return static_cast<int>(std::min<uint32_t>(v, INT_MAX));
}

SDL_Rect to_sdl(const GfxRect& r) {
  return SDL_Rect{r.x, r.y, r.w, r.h};
}

void set_draw_colour(uint32_t colour, uint8_t alpha) {
  SDL_SetRenderDrawColor(gfx.renderer, static_cast<Uint8>(colour >> 16),
                         static_cast<Uint8>(colour >> 8), static_cast<Uint8>(colour), alpha);
}

// The whole target in the draw colour, which must be opaque. When the target is exactly the
// screen (the window at the logical size, or the frame texture) a clear gives the same pixels as a
// filled rectangle without running a shader over every pixel: under a software OpenGL that is
// most of a layer's cost, and the first frame (all black) needs no shader at all. Otherwise the
// target is a larger window with bars around the screen, which must stay black.
int fill_whole_screen() {
  int w = 0;
  int h = 0;
  if (SDL_GetRendererOutputSize(gfx.renderer, &w, &h) == 0 && w == SCREEN_W && h == SCREEN_H)
    return dl_clear(gfx.renderer);
  return dl_fill(gfx.renderer, nullptr);
}

// The archive's picture loader: the entry read from memory for the current renderer.
Sprite* load_picture(const uint8_t* data, size_t size, ResId id, int keep) {
  SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!stream) return nullptr;
  Sprite* sprite = gfx_read_picture(gfx.renderer, stream, id, keep);
  SDL_RWclose(stream);
  return sprite;
}

}  // namespace

void gfx_set_renderer(SDL_Renderer* renderer) {
  gfx.renderer = renderer;
  res_set_image_loader(load_picture);
  res_set_image_claim(gfx_claim_fits);
}
SDL_Renderer* gfx_renderer() {
  return gfx.renderer;
}

// --- Cache ---------------------------------------------------------------------------------

int gfx_cache_take() {
  for (int i = 0; i < GFX_CACHE_NODES; ++i) {
    CacheNode& n = gfx.nodes[i];
    if (n.in_use) continue;
    n = CacheNode{};
    n.in_use = 1;
    n.prev = gfx.tail;
    if (gfx.tail >= 0) {
      gfx.nodes[gfx.tail].next = i;
    } else {
      gfx.head = i;
    }
    gfx.tail = i;
    ++gfx.used;
    return i;
  }
  return -1;
}

Sprite* gfx_cache_store(int node, ResId id, std::unique_ptr<Sprite> sprite) {
  if (!valid_node(node) || !sprite) {
    if (sprite) gfx_free_sprite(std::move(sprite));
    return nullptr;
  }
  CacheNode& n = gfx.nodes[node];
  if (n.sprite) gfx_free_sprite(std::move(n.sprite));
  gfx.decoded_bytes -= n.bytes;
  n.id = id;
  n.sprite = std::move(sprite);
  n.bytes = sprite_bytes(*n.sprite);
  gfx.decoded_bytes += n.bytes;
  return n.sprite.get();
}

void gfx_cache_drop(int node) {
  if (!valid_node(node)) return;
  if (gfx.nodes[node].sprite) gfx_free_sprite(std::move(gfx.nodes[node].sprite));
  unlink_node(node);
}

int gfx_cache_count() {
  return gfx.used;
}

uint64_t gfx_decoded_bytes() {
  return gfx.decoded_bytes;
}

int gfx_claim_fits(const uint8_t* head, size_t size) {
  const uint64_t pixels = ics_first_frame_pixels(head, size);
  return gfx.decoded_bytes + ics_decoded_size(pixels, 0) <= RES_MAX_DECODED_BYTES ? 1 : 0;
}

Sprite* gfx_read_picture(SDL_Renderer* renderer, SDL_RWops* stream, ResId id, int keep) {
  if (!stream || SDL_RWseek(stream, 0, RW_SEEK_SET) < 0) return nullptr;
  int node = gfx_cache_take();
  if (node < 0) return nullptr;
  const uint64_t held = gfx.decoded_bytes;
  const uint64_t budget = held < RES_MAX_DECODED_BYTES ? RES_MAX_DECODED_BYTES - held : 0;
  int over_budget = 0;
  std::unique_ptr<Sprite> sprite = ics_decode(renderer, stream, keep, budget, &over_budget);
  if (over_budget) {
    // Past the decoded-picture budget: missing until the next scene entry empties the cache.
    gfx_free_sprite(std::move(sprite));
    gfx_cache_drop(node);
    res_note_missing(id);
    return nullptr;
  }
  if (sprite) return gfx_cache_store(node, id, std::move(sprite));
  gfx_cache_drop(node);
  return nullptr;
}

Sprite* gfx_get(ResId id) {
  for (int i = gfx.head; i >= 0; i = gfx.nodes[i].next) {
    const CacheNode& n = gfx.nodes[i];
    if (n.sprite && n.id == id) return n.sprite.get();
  }
  ResLoaded loaded = res_load(id, 0);
  if (loaded.kind == RES_IMAGE) return loaded.sprite;
  // Not a picture: asked again only after the next scene entry, not every frame.
  res_failed_mark(id);
  return nullptr;
}

void gfx_free_sprite(std::unique_ptr<Sprite> sprite) {
  if (!sprite) return;
  for (SpriteFrame& f : sprite->frames) {
    if (f.texture) dl_destroy_texture(f.texture);
    if (f.surface) SDL_FreeSurface(f.surface);
    f = SpriteFrame{};
  }
}

int gfx_release_all() {
  res_failed_forget();
  int freed = 0;
  while (gfx.head >= 0) {
    int node = gfx.head;
    if (gfx.nodes[node].sprite) {
      gfx_free_sprite(std::move(gfx.nodes[node].sprite));
      ++freed;
    }
    unlink_node(node);
  }
  return freed;
}

void gfx_enter_scene() {
  gfx_release_all();
  if (WindowContext* window = sys_window()) win_request_resync(window);
}

// --- Measuring -----------------------------------------------------------------------------

int gfx_frame_count(ResId id) {
  const Sprite* s = gfx_get(id);
  return s ? to_int(s->frame_count) : 0;
}

int gfx_frame_duration(ResId id) {
  const Sprite* s = gfx_get(id);
  return s && !s->frames.empty() ? to_int(s->frames[0].duration) : 0;
}

int gfx_width(ResId id) {
  const Sprite* s = gfx_get(id);
  return s && !s->frames.empty() ? to_int(s->frames[0].width) : 0;
}

int gfx_height(ResId id) {
  const Sprite* s = gfx_get(id);
  return s && !s->frames.empty() ? to_int(s->frames[0].height) : 0;
}

// --- Drawing pictures ----------------------------------------------------------------------

void gfx_draw(int x, int y, ResId id) {
  const SpriteFrame* f = first_frame(id);
  if (!f) return;
  SDL_Rect dst{x, y, to_int(f->width), to_int(f->height)};
  dl_copy(gfx.renderer, f->texture, nullptr, &dst);
}

void gfx_draw_ex(int x, int y, const DrawParams& params, uint32_t flags) {
  const SpriteFrame* f = frame_of(params.sprite, params.frame);
  if (!f) return;
  int64_t w = f->width;
  int64_t h = (flags & DRAW_HEIGHT) ? params.height : int64_t{f->height};
  int64_t dx = x;
  int64_t dy = y;
  if (!(flags & DRAW_NO_ANCHOR)) {
    // Mirrored, the anchor moves to its mirror image inside the frame.
    dx = (flags & DRAW_HFLIP) ? x + int64_t{f->anchor_x} - w + 1 : x - int64_t{f->anchor_x};
    dy = (flags & DRAW_VFLIP) ? y + int64_t{f->anchor_y} - h + 1 : y - int64_t{f->anchor_y};
  }
  // Set on every call so that no earlier call's modulation carries over.
  SDL_SetTextureAlphaMod(f->texture, (flags & DRAW_ALPHA) ? params.alpha : 255);
  if (flags & DRAW_TINT) {
    SDL_SetTextureColorMod(f->texture, static_cast<Uint8>(params.colour >> 16),
                           static_cast<Uint8>(params.colour >> 8),
                           static_cast<Uint8>(params.colour));
  } else {
    SDL_SetTextureColorMod(f->texture, 255, 255, 255);
  }
  int flip = SDL_FLIP_NONE;
  if (flags & DRAW_HFLIP) flip |= SDL_FLIP_HORIZONTAL;
  if (flags & DRAW_VFLIP) flip |= SDL_FLIP_VERTICAL;
  SDL_Rect dst{clamp_coord(dx), clamp_coord(dy), clamp_coord(w), clamp_coord(h)};
  dl_copy_ex(gfx.renderer, f->texture, nullptr, &dst, 0.0, nullptr,
             static_cast<SDL_RendererFlip>(flip));
}

void gfx_draw_frame(int x, int y, ResId id, int frame, int mirror) {
  DrawParams params;
  params.sprite = gfx_get(id);
  params.frame = frame;
  gfx_draw_ex(x, y, params, mirror ? DRAW_HFLIP : 0u);
}

void gfx_draw_frame_h(int x, int y, ResId id, int frame, int mirror, int height) {
  DrawParams params;
  params.sprite = gfx_get(id);
  params.frame = frame;
  params.height = height;
  gfx_draw_ex(x, y, params, (mirror ? DRAW_HFLIP : 0u) | DRAW_HEIGHT);
}

void gfx_draw_mirrored(int x, int y, ResId id) {
  DrawParams params;
  params.sprite = gfx_get(id);
  gfx_draw_ex(x, y, params, DRAW_HFLIP | DRAW_NO_ANCHOR);
}

void gfx_blit(const GfxRect& dst, const GfxRect& src, ResId id) {
  const SpriteFrame* f = first_frame(id);
  if (!f) return;
  SDL_Rect s = to_sdl(src);
  SDL_Rect d = to_sdl(dst);
  dl_copy(gfx.renderer, f->texture, &s, &d);
}

void gfx_draw_clipped(int x, int y, ResId id, int src_y) {
  const SpriteFrame* f = first_frame(id);
  if (!f) return;
  int64_t w = std::min<int64_t>(f->width, int64_t{SCREEN_W} - x);
  int64_t h = std::min<int64_t>(int64_t{f->height} - src_y, int64_t{SCREEN_H} - y);
  SDL_Rect src{0, src_y, clamp_coord(w), clamp_coord(h)};
  SDL_Rect dst{x, y, clamp_coord(w), clamp_coord(h)};
  dl_copy(gfx.renderer, f->texture, &src, &dst);
}

void gfx_draw_view(ResId id, int src_x, int src_y) {
  const SpriteFrame* f = first_frame(id);
  if (!f) return;
  SDL_Rect src{src_x, src_y, SCREEN_W, VIEW_H};
  SDL_Rect dst{0, 0, SCREEN_W, VIEW_H};
  dl_copy(gfx.renderer, f->texture, &src, &dst);
}

// --- Lines, rectangles and fades -----------------------------------------------------------

void gfx_line(int x1, int y1, int x2, int y2, uint32_t colour) {
  set_draw_colour(colour, 255);
  dl_line(gfx.renderer, x1, y1, x2, y2);
}

void gfx_hline(int x, int y, int length, uint32_t colour) {
  gfx_line(x, y, x + length - 1, y, colour);
}

void gfx_vline(int x, int y, int length, uint32_t colour) {
  gfx_line(x, y, x, y + length - 1, colour);
}

void gfx_fill_rect(int x, int y, int w, int h, uint32_t colour) {
  set_draw_colour(colour, 255);
  SDL_Rect rect{x, y, w, h};
  dl_fill(gfx.renderer, &rect);
}

void gfx_fill_screen(uint32_t colour) {
  SDL_SetRenderDrawBlendMode(gfx.renderer, SDL_BLENDMODE_BLEND);
  set_draw_colour(colour, 255);
  fill_whole_screen();
}

int gfx_fade(int level) {
  SDL_SetRenderDrawBlendMode(gfx.renderer, SDL_BLENDMODE_BLEND);
  const auto alpha = static_cast<uint8_t>(level * 255 / FADE_LEVELS);
  set_draw_colour(0, alpha);
  if (alpha == 255) return fill_whole_screen();
  return dl_fill(gfx.renderer, nullptr);
}

// --- Editing kept pictures -----------------------------------------------------------------

namespace {

// An edited picture (the battle ground: 1200 x 720) is re-uploaded after every crater. Making a
// new texture each time allocates and converts the whole picture, several milliseconds a crater;
// instead the picture gets one streaming texture and only the edited rows are converted into it.
constexpr Uint32 EDIT_FORMAT = SDL_PIXELFORMAT_ARGB8888;

SDL_Rect dirty_rect(const SpriteFrame& f) {
  return SDL_Rect{f.dirty.x, f.dirty.y, f.dirty.w, f.dirty.h};
}

void mark_dirty(SpriteFrame& f, const SDL_Rect& r) {
  SDL_Rect joined = r;
  if (f.dirty.w > 0) {
    SDL_Rect was = dirty_rect(f);
    SDL_UnionRect(&was, &r, &joined);
  }
  f.dirty = {joined.x, joined.y, joined.w, joined.h};
}

int is_editable_texture(const SpriteFrame& f) {
  Uint32 format = 0;
  int access = 0, w = 0, h = 0;
  if (!f.texture || SDL_QueryTexture(f.texture, &format, &access, &w, &h) != 0) return 0;
  return access == SDL_TEXTUREACCESS_STREAMING && format == EDIT_FORMAT && w == f.surface->w &&
         h == f.surface->h;
}

// Converts the rectangle of the kept surface into the streaming texture; 0 when it cannot.
int upload_rect(SpriteFrame& f, const SDL_Rect& wanted) {
  SDL_Surface* s = f.surface;
  SDL_Rect whole{0, 0, s->w, s->h};
  SDL_Rect r;
  if (wanted.w <= 0 || !SDL_IntersectRect(&wanted, &whole, &r)) return 1;
  return tex_upload(f.texture, s, r.x, r.y, r.w, r.h);
}

// A fresh texture for the whole kept surface (when its texture is not the editable kind).
void remake_texture(SDL_Renderer* renderer, SpriteFrame& f) {
  if (f.texture) dl_destroy_texture(f.texture);
  f.texture = tex_editable_from_surface(renderer, f.surface);
}

}  // namespace

void gfx_paint_run(int x, int y, int count, Sprite* sprite, uint32_t colour) {
  if (!sprite || sprite->frames.empty()) return;
  SpriteFrame& frame = sprite->frames[0];
  SDL_Surface* s = frame.surface;
  // Blue, green, red go to a pixel's first three bytes; narrower pixels have no room for them.
  if (!s || !s->pixels || s->format->BytesPerPixel < 3) return;
  if (y < 0 || y >= s->h) return;
  int64_t from = std::max<int64_t>(x, 0);
  int64_t to = std::min<int64_t>(int64_t{x} + count, s->w);
  if (from >= to) return;
  if (SDL_LockSurface(s) < 0) return;
  const size_t bpp = s->format->BytesPerPixel;
  auto* row = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
  for (int64_t px = from; px < to; ++px) {
    uint8_t* p = row + static_cast<size_t>(px) * bpp;
    p[0] = static_cast<uint8_t>(colour);
    p[1] = static_cast<uint8_t>(colour >> 8);
    p[2] = static_cast<uint8_t>(colour >> 16);
  }
  SDL_UnlockSurface(s);
  mark_dirty(frame, {static_cast<int>(from), y, static_cast<int>(to - from), 1});
}

void gfx_refresh_textures(Sprite* sprite) {
  if (!sprite) return;
  for (SpriteFrame& f : sprite->frames) {
    if (!f.surface) {
      if (f.texture) dl_destroy_texture(f.texture);
      f.texture = nullptr;
    } else if (!(is_editable_texture(f) && upload_rect(f, dirty_rect(f)))) {
      remake_texture(sprite->renderer, f);
    }
    f.dirty = {};
  }
}
