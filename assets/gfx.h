// Sprite cache and drawing: pictures drawn by id through a cache filled on first use and emptied
// at every scene entry, plus lines, rectangles and the full-screen fade. All positions are in
// the 320 x 240 logical screen; colours are 0xRRGGBB.
#pragma once

#include <cstdint>
#include <memory>

#include "assets/ics.h"
#include "assets/res.h"

struct SDL_Renderer;
struct SDL_RWops;

// Size of the cache's node pool: at most this many pictures are loaded between two resets.
constexpr int GFX_CACHE_NODES = 1024;

// Bits of the flags argument of gfx_draw_ex.
enum DrawFlags : uint32_t {
  DRAW_VFLIP = 0x01,      // mirror vertically
  DRAW_HFLIP = 0x02,      // mirror horizontally
  DRAW_ALPHA = 0x04,      // texture alpha = params.alpha
  DRAW_TINT = 0x08,       // texture colour = params.colour
  DRAW_NO_ANCHOR = 0x10,  // top-left corner at the position, anchor ignored
  DRAW_HEIGHT = 0x20,     // draw params.height pixels tall (whole frame scaled vertically)
};

struct DrawParams {
  Sprite* sprite = nullptr;
  int frame = 0;        // 0-based frame index
  uint8_t alpha = 255;  // with DRAW_ALPHA
  uint32_t colour = 0;  // 0xRRGGBB, with DRAW_TINT
  int height = 0;       // with DRAW_HEIGHT
};

// A rectangle in logical screen pixels (gfx_blit).
struct GfxRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

// The renderer every texture is made for and every operation draws on. Set by start-up (and
// tests); null draws nothing. It also installs the archive's picture loader.
void gfx_set_renderer(SDL_Renderer* renderer);
SDL_Renderer* gfx_renderer();

// --- Cache ---------------------------------------------------------------------------------

// The cached picture for id, loading it from the archive on first use; null when the id holds
// no picture.
Sprite* gfx_get(ResId id);
// Frees every cached picture and empties the cache; returns how many were freed.
int gfx_release_all();
// Scene entry: empties the cache and asks the pacing to restart after the loads to come.
void gfx_enter_scene();
// Destroys a picture's textures and kept surfaces and frees it (used by the cache).
void gfx_free_sprite(std::unique_ptr<Sprite> sprite);

// The cache's reading side: takes a free node and links it at the tail before a read (-1 when
// all nodes are in use), then either stores the result in it or drops it.
int gfx_cache_take();
Sprite* gfx_cache_store(int node, ResId id, std::unique_ptr<Sprite> sprite);
void gfx_cache_drop(int node);
// Reads one picture file from the start of a seekable stream with the image reader and enters
// it in the cache under id (keep 1 keeps each frame's surface); null when the file holds no
// picture (reason left in SDL_GetError) or the cache is full. The archive's picture loader.
Sprite* gfx_read_picture(SDL_Renderer* renderer, SDL_RWops* stream, ResId id, int keep);
// Nodes in use (tests and diagnostics).
int gfx_cache_count();
// Decoded bytes the cached pictures hold now (ics_decoded_size); gfx_read_picture keeps it
// within RES_MAX_DECODED_BYTES.
uint64_t gfx_decoded_bytes();
// The archive's quick look before it extracts an entry: 0 when its first bytes begin a picture
// whose first frame alone would take the cache past its decoded-picture budget; 1 otherwise (not
// a picture, or too short to say).
int gfx_claim_fits(const uint8_t* head, size_t size);

// --- Measuring (0 for an id without a picture) ---------------------------------------------

int gfx_frame_count(ResId id);
// Display time of frame 0 in frames.
int gfx_frame_duration(ResId id);
int gfx_width(ResId id);
int gfx_height(ResId id);

// --- Drawing pictures (an id without a picture, or an empty frame, draws nothing) ----------

// Frame 0 with its top-left corner at (x, y), natural size; leaves the texture's modulation.
void gfx_draw(int x, int y, ResId id);
// The general operation: frame, anchor, mirroring, height, alpha and tint by flags.
void gfx_draw_ex(int x, int y, const DrawParams& params, uint32_t flags);
// The frame's anchor at (x, y), mirrored horizontally when mirror is non-zero.
void gfx_draw_frame(int x, int y, ResId id, int frame, int mirror);
// gfx_draw_frame drawn height pixels tall (gauges).
void gfx_draw_frame_h(int x, int y, ResId id, int frame, int mirror, int height);
// Frame 0 mirrored horizontally with its top-left corner at (x, y).
void gfx_draw_mirrored(int x, int y, ResId id);
// Frame 0: the source rectangle of the picture copied (scaled) to the destination rectangle.
void gfx_blit(const GfxRect& dst, const GfxRect& src, ResId id);
// Frame 0 from row src_y down, cut to the screen, top-left at (x, y) (scrolling tall images).
void gfx_draw_clipped(int x, int y, ResId id, int src_y);
// The 320 x 196 battle view: frame 0 from (src_x, src_y) to the top of the screen.
void gfx_draw_view(ResId id, int src_x, int src_y);

// --- Lines, rectangles and fades -----------------------------------------------------------

void gfx_line(int x1, int y1, int x2, int y2, uint32_t colour);
// length pixels to the right of (x, y), the start included.
void gfx_hline(int x, int y, int length, uint32_t colour);
// length pixels down from (x, y), the start included.
void gfx_vline(int x, int y, int length, uint32_t colour);
void gfx_fill_rect(int x, int y, int w, int h, uint32_t colour);
// The whole screen in one opaque colour; leaves the renderer blending.
void gfx_fill_screen(uint32_t colour);
// Black over the whole screen, level 0 (clear) to 31 (opaque); leaves the renderer blending.
// Returns the fill's result, 0 or -1.
int gfx_fade(int level);

// --- Editing kept pictures (res_load_kept) -------------------------------------------------

// Writes count pixels of colour into frame 0's kept surface from (x, y) to the right; pixels
// outside the surface are skipped. Nothing without a kept surface.
void gfx_paint_run(int x, int y, int count, Sprite* sprite, uint32_t colour);
// Remakes every frame's texture from its kept surface so edits become visible.
void gfx_refresh_textures(Sprite* sprite);
