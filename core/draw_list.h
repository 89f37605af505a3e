// The frame's drawing, held until the present: in a window, every drawing call of a frame is
// kept as a command, and at the present the frame is handed to the renderer only when it differs
// from the one on screen. An unchanged frame (a still title, a held logo, text that blinks at
// half the frame rate) then costs the renderer nothing: under a software OpenGL one whole-screen
// picture alone is about 2 processor seconds a minute.
//
// Without holding (the default; the runner and the tests draw on software renderers and read
// the pixels back at once) each call goes straight to SDL, exactly as the SDL call it stands for.
//
// Rules for the modules that draw: every drawing of the frame goes through dl_* (same arguments
// as the SDL call). Before anything that changes or destroys a texture, changes the render target
// or the logical size, draws directly, or reads pixels back, call dl_changed or dl_direct, so that
// what is held is drawn first, in order, and the frame is not taken for a repeat.
#pragma once

#include <SDL.h>

#include <cstdint>

// Holding on (for this renderer) or off; off hands anything held to the renderer first.
void dl_hold(SDL_Renderer* renderer, int on);

// The drawing calls: SDL_RenderClear, SDL_RenderFillRect, SDL_RenderDrawLine, SDL_RenderCopy
// and SDL_RenderCopyEx. The renderer's draw colour and blend mode, and the texture's colour and
// alpha modulation, are taken as they are at the call. While holding, the result is 0 (the
// renderer's own result is not known until the present), or -1 for a null renderer.
int dl_clear(SDL_Renderer* renderer);
int dl_fill(SDL_Renderer* renderer, const SDL_Rect* rect);
int dl_line(SDL_Renderer* renderer, int x1, int y1, int x2, int y2);
int dl_copy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect* dst);
int dl_copy_ex(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
               const SDL_Rect* dst, double angle, const SDL_Point* centre, SDL_RendererFlip flip);

// Hands what is held to the renderer now. A texture's pixels are about to change, or it is about
// to be destroyed: what was drawn from it must be drawn first, and no later frame may be taken
// for a repeat of one drawn before (the same commands would show other pixels).
void dl_changed();
// SDL_DestroyTexture after dl_changed; accepts null.
void dl_destroy_texture(SDL_Texture* texture);
// Hands what is held to the renderer now, before drawing or reading back directly: this frame is
// then drawn and presented whatever it holds.
void dl_direct();
// The window's pixels may be lost (exposed, resized, restored): the next frame is drawn.
void dl_invalidate();

// Before the renderer's work is flushed (the pacing's clock read): hands the frame over unless
// it so far repeats the frame on screen. 1 when it is held as a repeat.
int dl_settle();
// At the end of the frame. presented 1: 1 when the frame repeats the one on screen, so the present
// is left out; 0 when it has been handed over (to be presented). presented 0 (a dropped frame):
// what is held is dropped. Either way the next frame starts empty.
int dl_finish(int presented);

// 1 once: at the end of the first frame since holding began whose handed-over drawing held more
// than clears. That frame is where the renderer first sets up its drawing (a software OpenGL
// compiles its shaders), which belongs to start-up rather than to the frame's own time.
int dl_first_drawing();

// Frames left out as repeats since start (tests and the frame log's summary).
long dl_repeats();
