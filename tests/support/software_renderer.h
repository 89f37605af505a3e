// A test fixture that draws the way the game does without a window: a 320 x 240 ARGB surface
// behind SDL's software renderer, handed to the sprite cache and released after each test.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include "assets/gfx.h"

class SoftwareRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    target = SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target, nullptr);
    renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    gfx_set_renderer(renderer);
  }
  void TearDown() override {
    gfx_release_all();
    gfx_set_renderer(nullptr);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
  }

  SDL_Surface* target = nullptr;
  SDL_Renderer* renderer = nullptr;
};
