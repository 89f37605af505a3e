// Pixel access to the kept surface of the ground picture: the one place the battle reads the
// surface memory behind a Sprite.
#pragma once

#include <cstdint>

struct Sprite;

// Reads frame 0's pixel (x, y) as 0xRRGGBB into *rgb (bytes blue, green, red for 24- and
// 32-bit surfaces), locking the surface for the read. 0 without a kept surface, outside it, or
// when the lock fails.
int terrain_read_pixel(Sprite* sprite, int x, int y, uint32_t* rgb);
