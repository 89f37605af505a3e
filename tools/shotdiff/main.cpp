// tollvane-shotdiff: compares two screen shots, such as a window shot of the game and the
// runner's 320 x 240 shot of the same frame. When the sizes differ, the smaller picture is
// enlarged to the larger one's size by nearest pixel, as the window scales the logical screen.
//
//   tollvane-shotdiff A.png B.png [--tolerance D] [--max-pixels N] [--diff OUT.png]
//
// A pixel differs when any colour channel differs by more than D (default 0). Prints one line
// with the count and the largest channel difference; exit 0 when at most N pixels differ
// (default 0), 1 when more do, 2 for bad options or an unreadable picture.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Options {
  std::string a, b, diff;
  int tolerance = 0;
  long max_pixels = 0;
};

struct Result {
  long differing = 0;
  int max_delta = 0;
};

int usage(const char* why) {
  std::fprintf(stderr, "tollvane-shotdiff: %s\n", why);
  std::fprintf(stderr,
               "usage: tollvane-shotdiff A.png B.png [--tolerance D] [--max-pixels N] "
               "[--diff OUT.png]\n");
  return 2;
}

bool parse_number(const char* text, long limit, long& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (!*text || *end || v < 0 || v > limit) return false;
  out = v;
  return true;
}

int parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    long v = 0;
    if (a == "--tolerance" && i + 1 < argc) {
      if (!parse_number(argv[++i], 255, v)) return usage("--tolerance takes 0 to 255");
      o.tolerance = static_cast<int>(v);
    } else if (a == "--max-pixels" && i + 1 < argc) {
      if (!parse_number(argv[++i], 1L << 30, o.max_pixels)) return usage("bad --max-pixels");
    } else if (a == "--diff" && i + 1 < argc) {
      o.diff = argv[++i];
    } else if (a[0] != '-' && o.a.empty()) {
      o.a = a;
    } else if (a[0] != '-' && o.b.empty()) {
      o.b = a;
    } else {
      return usage(("unknown option: " + a).c_str());
    }
  }
  return o.b.empty() ? usage("two pictures are needed") : 0;
}

// Loads a picture as 32-bit ARGB; null with a message when it cannot be read.
SDL_Surface* load(const std::string& file) {
  SDL_Surface* raw = IMG_Load(file.c_str());
  if (!raw) {
    std::fprintf(stderr, "tollvane-shotdiff: cannot read %s: %s\n", file.c_str(), IMG_GetError());
    return nullptr;
  }
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  return s;
}

uint32_t pixel(const SDL_Surface* s, int x, int y) {
  const auto* row =
      reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
  return row[x];
}

int channel_delta(uint32_t p, uint32_t q) {
  int worst = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int d =
        std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF));
    worst = std::max(worst, d);
  }
  return worst;
}

// Compares at the larger picture's size; a differing pixel is painted white in diff (if any).
Result compare(const SDL_Surface* big, const SDL_Surface* small, int tolerance, SDL_Surface* diff) {
  Result r;
  for (int y = 0; y < big->h; ++y) {
    for (int x = 0; x < big->w; ++x) {
      const uint32_t p = pixel(big, x, y);
      const uint32_t q = pixel(small, x * small->w / big->w, y * small->h / big->h);
      const int d = channel_delta(p, q);
      r.max_delta = std::max(r.max_delta, d);
      if (d > tolerance) ++r.differing;
      if (diff) {
        auto* row =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(diff->pixels) + y * diff->pitch);
        row[x] = d > tolerance ? 0xFFFFFFFFu : (0xFF000000u | ((p >> 2) & 0x3F3F3Fu));
      }
    }
  }
  return r;
}

int run(const Options& o) {
  SDL_Surface* a = load(o.a);
  SDL_Surface* b = a ? load(o.b) : nullptr;
  if (!a || !b) {
    SDL_FreeSurface(a);
    return 2;
  }
  const bool a_big = a->w * a->h >= b->w * b->h;
  SDL_Surface* big = a_big ? a : b;
  SDL_Surface* small = a_big ? b : a;
  SDL_Surface* diff = o.diff.empty() ? nullptr
                                     : SDL_CreateRGBSurfaceWithFormat(0, big->w, big->h, 32,
                                                                      SDL_PIXELFORMAT_ARGB8888);
  const Result r = compare(big, small, o.tolerance, diff);
  const long total = static_cast<long>(big->w) * big->h;
  std::printf(
      "shotdiff: %dx%d vs %dx%d: %ld of %ld pixels differ (tolerance %d), largest channel "
      "difference %d\n",
      a->w, a->h, b->w, b->h, r.differing, total, o.tolerance, r.max_delta);
  if (diff && IMG_SavePNG(diff, o.diff.c_str()) != 0)
    std::fprintf(stderr, "tollvane-shotdiff: cannot write %s\n", o.diff.c_str());
  SDL_FreeSurface(diff);
  SDL_FreeSurface(a);
  SDL_FreeSurface(b);
  return r.differing > o.max_pixels ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (int bad = parse(argc, argv, o)) return bad;
  return run(o);
}
