// Image reader: decodes one ICS RIFF picture (a list of frames with depth, colour key, display
// time and anchor) into textures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_RWops;

// One frame of a picture. A frame that could not be decoded has no texture and zero sizes.
struct SpriteFrame {
  uint32_t duration = 0;  // display time in frames at 60 per second
  uint32_t width = 0;
  uint32_t height = 0;
  int32_t anchor_x = 0;  // the point of the frame placed at the drawing position
  int32_t anchor_y = 0;
  SDL_Texture* texture = nullptr;
  SDL_Surface* surface = nullptr;  // decoded pixels, only when the loader asked to keep them
  // The part of the kept surface edited since its texture was last made; empty when w is 0.
  struct {
    int x = 0, y = 0, w = 0, h = 0;
  } dirty;
};

// A decoded picture, owned by the sprite cache.
struct Sprite {
  uint32_t frame_count = 0;  // as the file declares it
  SDL_Renderer* renderer = nullptr;
  // Frame slots in file order. A file may declare more frames than it could ever hold; slots
  // that no frame could fill are left out, and the drawing code treats them as empty.
  std::vector<SpriteFrame> frames;
};

// Decodes one file from the stream's current position (the start of the file) into a texture
// per frame for the renderer; keep 1 keeps each frame's surface. Null when the file holds no
// picture (reason left in SDL_GetError). The frames may take at most budget decoded bytes
// (ics_decoded_size); when a frame would take more, *over_budget is set to 1 (else 0), the read
// stops and the caller frees the frames decoded so far: the picture is refused whole. The sprite
// cache enters the result (gfx_read_picture).
std::unique_ptr<Sprite> ics_decode(SDL_Renderer* renderer, SDL_RWops* stream, int keep,
                                   uint64_t budget, int* over_budget);

// Decoded bytes a picture of that many pixels takes: 4 a pixel for its textures whatever the
// file's depth, and as much again with kept surfaces (keep 1).
uint64_t ics_decoded_size(uint64_t pixels, int keep);

// The quick look at an entry's first bytes before it is extracted: the pixels of the first frame
// that the bytes of an ICS picture claim; 0 when they are not a picture, are too short to say,
// or the frame is past the per-frame limits (it would be skipped, so it claims nothing).
uint64_t ics_first_frame_pixels(const uint8_t* head, size_t size);
