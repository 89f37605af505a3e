// Textures from decoded pictures: 24- and 32-bit surfaces, or such frames' rows as they are read,
// converted straight into textures, pixel for pixel, in the format and with the modulation
// SDL_CreateTextureFromSurface gives them.
#pragma once

#include <cstdint>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

// A static texture holding the surface, as SDL_CreateTextureFromSurface makes it (same format,
// pixels, blend mode, colour and alpha modulation); 24-bit pictures and keyed 32-bit ones are
// converted here a few rows at a time, anything else is left to SDL. Null when the texture
// cannot be made (reason in SDL_GetError). Called for every decoded frame.
SDL_Texture* tex_from_surface(SDL_Renderer* renderer, SDL_Surface* surface);

// A frame read row by row with no surface: width x height pixels of depth 24 (blue, green, red
// bytes) or 32 (ARGB words), with its colour key as 0xRRGGBB when keyed.
struct TexRows {
  int width = 0;
  int height = 0;
  int depth = 0;
  int keyed = 0;
  uint32_t key = 0;
};

// Reads the next row's width x depth / 8 bytes into row; 0 when the frame's rows end there, with
// what arrived of that row in place and the rest of it zero.
using TexRowReader = int (*)(void* context, uint8_t* row);

// Whether tex_from_rows makes such a frame's texture for the renderer: exactly when
// tex_from_surface would convert the frame's surface here.
int tex_takes_rows(SDL_Renderer* renderer, const TexRows& rows);

// The texture tex_from_surface makes from the frame's surface, made from its rows as read: a
// row cut short keeps what was read of it and every later row is zero, as in a fresh surface.
// Null when the texture cannot be made. For a frame tex_takes_rows takes, whose surface is not
// kept.
SDL_Texture* tex_from_rows(SDL_Renderer* renderer, const TexRows& rows, TexRowReader read,
                           void* context);

// Converts the w x h pixels from (x, y) of a 24-bit or 32-bit surface of the image reader into
// ARGB8888 rows at dst (pitch bytes apart), keyed pixels with alpha 0 and their colour kept:
// what a texture made from the surface holds. 0 (nothing written) for other surfaces; the
// rectangle must lie inside the surface. Used when an edited picture's texture is refreshed.
int tex_convert_argb(SDL_Surface* surface, int x, int y, int w, int h, uint8_t* dst, int pitch);

// A texture for a kept surface that will be edited: streaming ARGB8888 (what tex_upload converts
// into), blended when the surface has a key or alpha, filled from the whole surface, so an edit
// only uploads the rows it changed. Surfaces tex_convert_argb does not take get tex_from_surface's
// texture instead. Null when no texture can be made.
SDL_Texture* tex_editable_from_surface(SDL_Renderer* renderer, SDL_Surface* surface);
// Converts the w x h pixels from (x, y) of the kept surface into that streaming texture; the
// rectangle must lie inside both. 0 when the texture cannot be locked or the surface converted.
int tex_upload(SDL_Texture* texture, SDL_Surface* surface, int x, int y, int w, int h);
