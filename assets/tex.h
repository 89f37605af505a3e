// Textures from decoded pictures: 24- and 32-bit surfaces converted straight into textures,
// pixel for pixel, in the format and with the modulation SDL_CreateTextureFromSurface gives them.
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

// Converts the w x h pixels from (x, y) of a 24-bit or 32-bit surface of the image reader into
// ARGB8888 rows at dst (pitch bytes apart), keyed pixels with alpha 0 and their colour kept:
// what a texture made from the surface holds. 0 (nothing written) for other surfaces; the
// rectangle must lie inside the surface. Used when an edited picture's texture is refreshed.
int tex_convert_argb(SDL_Surface* surface, int x, int y, int w, int h, uint8_t* dst, int pitch);
