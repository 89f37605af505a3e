#include "scenes/title.h"

#include "assets/gfx.h"
#include "audio/snd.h"
#include "cabinet/credits.h"
#include "cabinet/operator_menu.h"
#include "core/sys.h"
#include "scenes/attract.h"
#include "scenes/title_art.h"

namespace {

constexpr int SCREEN_W = 320;

// Phase 0: the strips and the banner parade.
constexpr int STRIP_UPPER_Y = 27;
constexpr int STRIP_LOWER_Y = TITLE_STRIP_LOWER_Y;
constexpr int STRIP_TICKS = 2;  // the timer returns to 0 when it passes this: 3 frames a picture
constexpr int BANNER_TIMER = 50;
constexpr int BANNER_STEPS = 49;  // frames a banner slides (timer 49 down to 1)
constexpr int BANNER_REST = -50;  // the lower banner's timer here replaces the pair
constexpr double BANNER_SHRINK = 7 * 0.125;
constexpr std::array<int, 2> BANNER_Y = TITLE_BANNER_Y;
constexpr std::array<int, 2> PLATE_Y = TITLE_PLATE_Y;
static_assert(TITLE_BANNERS.size() == TITLE_PAIRS_DONE && TITLE_NAME_PLATES.size() == 10);
static_assert(TITLE_STRIPS.size() == 5);

// Phases 1 and 2: the tall picture, its travelling sprite and the logo.
constexpr int SCROLL_START = 480;
constexpr int SCROLL_STEP = 10;
constexpr int TRAVELLER_X = 80, TRAVELLER_Y = 574;
constexpr int TRAVELLER_END_X = 122, TRAVELLER_END_Y = 82;
constexpr double GLIDE_FRAMES = 48;
constexpr int LOGO_X = 94, LOGO_Y = 620;
constexpr int LOGO_BOB = 8;
constexpr int LOGO_FINISHED_FRAME = 3;

// Phase 3: two one-frame white flashes on the hold's 3rd and 8th frames.
constexpr int FLASH_HOLD_1 = 478, FLASH_HOLD_2 = 473;
constexpr uint32_t WHITE = 0xFFFFFF;

TitleState title;

// The pair at pair_index comes in; 0 when the parade is over.
int setup_pair() {
  const int k = title.pair_index;
  if (k >= TITLE_PAIRS_DONE) return 0;
  const double speed = title_banner_speed();
  for (int i = 0; i < 2; i++) {
    TitleBanner& b = title.banners[i];
    b.banner = TITLE_BANNERS[k + i];
    b.plate = TITLE_NAME_PLATES[k + i];
    b.y = BANNER_Y[i];
    b.timer = BANNER_TIMER;
    // Pairs 0, 2 and 4 bring the upper banner from the right; pairs 1 and 3 swap the sides.
    const int from_right = (k % 4 == 0) == (i == 0);
    b.x = from_right ? SCREEN_W : -gfx_width(b.banner);
    b.velocity = from_right ? -speed : speed;
    b.position = b.x;
  }
  title.pair_index = k + 2;
  return 1;
}

void start_logo_phase() {
  title.phase = TITLE_LOGO;
  title.scroll = SCROLL_START;
  title.traveller_x = TRAVELLER_X;
  title.traveller_y = TRAVELLER_Y;
  title.logo = TitleLogo{
      0, gfx_frame_count(TITLE_LOGO_SPRITE), gfx_frame_duration(TITLE_LOGO_SPRITE), 0, 1, LOGO_BOB};
}

void start_glide_phase() {
  title.phase = TITLE_GLIDE;
  title.traveller_fx = title.traveller_x;
  title.traveller_fy = title.traveller_y;
  title.traveller_vx = (TRAVELLER_END_X - title.traveller_fx) / GLIDE_FRAMES;
  title.traveller_vy = (TRAVELLER_END_Y - title.traveller_fy) / GLIDE_FRAMES;
  title.logo.frame = LOGO_FINISHED_FRAME;
}

void strip_step() {
  if (++title.strip_timer > STRIP_TICKS) {
    title.strip_timer = 0;
    title.strip_index = (title.strip_index + 1) % static_cast<int>(TITLE_STRIPS.size());
  }
  gfx_fill_screen(0x000000);
  gfx_draw(0, STRIP_UPPER_Y, TITLE_STRIPS[title.strip_index]);
  gfx_draw_mirrored(0, STRIP_LOWER_Y, TITLE_STRIPS[title.strip_index]);
}

// One banner's frame; 0 when the lower banner has rested its time and the pair was replaced
// (no more banners this frame).
int banner_step(int i) {
  TitleBanner& b = title.banners[i];
  gfx_draw(b.x, b.y, b.banner);
  b.timer -= 1;
  if (b.timer <= BANNER_REST && i == 1) {
    if (!setup_pair()) start_logo_phase();
    return 0;
  }
  if (b.timer > 0) {
    b.position += b.velocity;
    b.velocity *= BANNER_SHRINK;
    b.x = static_cast<int32_t>(b.position);
  } else {
    gfx_draw(b.x + (gfx_width(b.banner) - gfx_width(b.plate)) / 2, PLATE_Y[i], b.plate);
  }
  return 1;
}

void parade_frame() {
  strip_step();
  for (int i = 0; i < 2; i++) {
    if (!banner_step(i)) break;
  }
}

void draw_tall_picture() {
  gfx_draw_clipped(0, 0, TITLE_TALL_PICTURE, title.scroll);
  gfx_draw(title.traveller_x, title.traveller_y - title.scroll, TITLE_TRAVELLER);
}

void draw_logo() {
  gfx_draw_frame(LOGO_X, LOGO_Y - title.scroll, TITLE_LOGO_SPRITE, title.logo.frame, 0);
}

// The logo plays forward, then back four times faster; the sprite bobs with every frame but the
// turning one, and the glide starts when the logo is back before its first frame.
void logo_frame() {
  draw_tall_picture();
  TitleLogo& l = title.logo;
  if (++l.timer > l.frame_delay) {
    l.timer = 0;
    l.frame += l.direction;
    if (l.frame >= l.frame_count - 1) {
      l.frame_delay >>= 2;
      l.direction = -1;
      l.step = -LOGO_BOB;
    } else if (l.frame < 0) {
      start_glide_phase();
    } else {
      title.traveller_y += l.step;
    }
  }
  draw_logo();
}

void glide_frame() {
  draw_tall_picture();
  draw_logo();
  title.traveller_fx += title.traveller_vx;
  title.traveller_fy += title.traveller_vy;
  title.traveller_x = static_cast<int32_t>(title.traveller_fx);
  title.traveller_y = static_cast<int32_t>(title.traveller_fy);
  title.scroll -= SCROLL_STEP;
  if (title.scroll < 0) {
    title.phase = TITLE_HOLD;
    title.hold = TITLE_HOLD_FRAMES;
  }
}

// 1 when the hold is over.
int hold_frame() {
  if (title.hold == FLASH_HOLD_1 || title.hold == FLASH_HOLD_2) {
    gfx_fill_screen(WHITE);
  } else {
    gfx_draw(0, 0, TITLE_PICTURE);
  }
  return --title.hold == 0;
}

}  // namespace

double title_banner_speed() {
  double p = 1.0;
  for (int i = 0; i < BANNER_STEPS; i++) p *= 0.875;
  return SCREEN_W / ((1.0 - p) * 8.0);
}

int title_setup() {
  if (credits() > 0) return 0;
  sys_set_scene(SCENE_TITLE);
  gfx_enter_scene();
  title = TitleState{};
  setup_pair();
  credit_digits_refresh();
  snd_play_scene_music(SND_TITLE_MUSIC);
  return 1;
}

int title_frame() {
  switch (title.phase) {
    case TITLE_PARADE:
      parade_frame();
      break;
    case TITLE_LOGO:
      logo_frame();
      break;
    case TITLE_GLIDE:
      glide_frame();
      break;
    default:
      if (hold_frame()) return 1;
      break;
  }
  attract_prompt_draw();
  return 0;
}

const TitleState& title_state() {
  return title;
}

int scene_title() {
  if (!title_setup()) return 0;
  for (;;) {
    operator_menu_check();
    if (title_frame()) return 1;
    if (attract_frame_finish()) return 0;
  }
}
