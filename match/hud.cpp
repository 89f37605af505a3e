#include "match/hud.h"

#include <array>

#include "assets/gfx.h"
#include "battle/menu.h"
#include "battle/tank.h"
#include "match/camera.h"
#include "match/hud_art.h"
#include "match/players.h"
#include "match/rng.h"
#include "match/weather.h"

namespace {

constexpr int POWER_FULL = 130;
constexpr int LAUNCH_MARKER_X0 = 136, LAUNCH_MARKER_Y = 218;
constexpr int WEAPON_ICON_X = 86, WEAPON_ICON_Y = 197;
constexpr int SHOT_ICON_X = 78, SHOT_ICON_Y = 217;
constexpr int ITEM_X = 108, ITEM_DX = 22, ITEM_Y = 193;
constexpr int PASS_X = 198, PASS_Y = 197;
constexpr int WIND_RIGHT_X = 283, WIND_LEFT_END = 282;
constexpr std::array<int, 4> DELAY_X = {266, 274, 282, 290};
constexpr int DELAY_Y = 200;
constexpr int MARKER_X = 290, MARKER_Y = 213;

// How far above the moving tank the turn marker bobs.
constexpr int MARKER_ABOVE = 35;

// The turn marker's animation over the moving tank.
struct MarkerAnimation {
  ResId picture = 0;
  int frame = 0;
  int tick = 0;
};

// Lives for the whole run and is never cleared: the turn cycle sets the panel at each round
// start and turn, and the marker and its animation at each turn; the look-mode arrows keep
// their pulse from one look to the next.
struct HudState {
  ResId panel = HUD_PANELS[0];
  ResId marker = 0;
  MarkerAnimation turn_marker;
  int arrow_counter = 0;
  int arrow_offset = 0;
};

HudState hud;

// A bar of length n: the leftmost n columns of its picture; nothing below 1. Power stops at 131
// and the repair caps the hit points, but a bar never reaches past its picture.
void draw_bar(int y, int n, ResId picture) {
  if (n < 1) return;
  if (n > HUD_BAR_W) n = HUD_BAR_W;
  gfx_blit({HUD_BAR_X, y, n, HUD_BAR_H}, {0, 0, n, HUD_BAR_H}, picture);
}

int table_angle(int a) {
  return ((a % 360) + 360) % 360;
}

void gauge_line(int a, uint32_t colour) {
  int x = 0, y = 0;
  hud_gauge_end(a, &x, &y);
  gfx_line(HUD_GAUGE_X, HUD_GAUGE_Y, x, y, colour);
}

void draw_gauge(const TankRecord* t) {
  int s = table_angle(t->slope_deg);
  gauge_line(t->slope_deg, HUD_GROUND_LINE);
  // The ground line's other half: the same products, each truncated, in the opposite direction.
  int ox = HUD_GAUGE_X - static_cast<int>(HUD_GAUGE_R * cos_table[s]);
  int oy = HUD_GAUGE_Y - static_cast<int>(-HUD_GAUGE_R * sin_table[s]);
  gfx_line(HUD_GAUGE_X, HUD_GAUGE_Y, ox, oy, HUD_GROUND_LINE);
  gauge_line(t->angle_max, HUD_ARC_LINE);
  gauge_line(t->angle_min, HUD_ARC_LINE);
  gauge_line(t->barrel_angle, HUD_BARREL_LINE);
}

void draw_weapons_and_items(const TankRecord* t) {
  int weapon = t->weapon == 0 ? 0 : 1;
  gfx_draw(WEAPON_ICON_X, WEAPON_ICON_Y, t->weapon_icons[weapon == 0 ? 1 : 0]);
  gfx_draw(SHOT_ICON_X, SHOT_ICON_Y, t->weapon_icons[2 + weapon]);
  for (int k = 0; k < 4; k++) {
    int item = t->items[k];
    if (item >= 0 && item < static_cast<int>(HUD_ITEM_ICONS.size())) {
      gfx_draw(ITEM_X + ITEM_DX * k, ITEM_Y, HUD_ITEM_ICONS[item]);
    }
  }
  gfx_draw(PASS_X, PASS_Y, HUD_PASS_BUTTON);
}

void draw_wind() {
  int w = weather_wind();
  if (w == 0) return;
  int n = weather_wind_bar() < 0 ? -weather_wind_bar() : weather_wind_bar();
  if (n < 1) return;
  int x = w > 0 ? WIND_RIGHT_X : WIND_LEFT_END + weather_wind_bar();
  gfx_blit({x, HUD_WIND_Y, n, HUD_BAR_H}, {0, 0, n, HUD_BAR_H}, HUD_WIND_BAR);
}

void draw_delay(const TankRecord* t) {
  if (t->last_delay <= 0) return;
  for (int k = 0; k < 4; k++) {
    if (t->delay_digits[k] != 0) gfx_draw(DELAY_X[k], DELAY_Y, t->delay_digits[k]);
  }
}

// The four arrows pulse toward the screen's edges in five steps of four frames.
void look_arrows() {
  if (++hud.arrow_counter > 3) {
    hud.arrow_counter = 0;
    if (++hud.arrow_offset > 4) hud.arrow_offset = 0;
  }
  int o = hud.arrow_offset;
  gfx_draw(150, 22 + o, HUD_LOOK_ARROWS[0]);
  gfx_draw(150, 175 - o, HUD_LOOK_ARROWS[1]);
  gfx_draw(4 + o, 88, HUD_LOOK_ARROWS[2]);
  gfx_draw(304 - o, 88, HUD_LOOK_ARROWS[3]);
}

void draw_panel(const PlayerRecord* p, const TankRecord* t) {
  if (p->state == PS_AIMING) hud_turn_marker_step(t);
  if (p->state == PS_LOOKING) look_arrows();
  gfx_draw(0, HUD_PANEL_Y, hud.panel);
  draw_bar(HUD_HP_Y, hud_hp_length(t), hud_hp_bar(t));
  draw_bar(HUD_POWER_Y, hud_power_length(t), HUD_POWER_BAR);
  gfx_draw(hud_launch_marker_x(t), LAUNCH_MARKER_Y, HUD_LAUNCH_MARKER);
  draw_bar(HUD_MOVE_Y, hud_move_length(t), HUD_MOVE_BAR);
  draw_gauge(t);
  draw_weapons_and_items(t);
  draw_wind();
  draw_delay(t);
  gfx_draw(MARKER_X, MARKER_Y, hud.marker);
  if (p->state == PS_ITEM_MENU) menu_draw();
}

}  // namespace

void hud_set_panel(const TankRecord* t) {
  if (t == nullptr) return;
  int kind = t->kind >= 0 && t->kind < static_cast<int>(HUD_PANELS.size()) ? t->kind : 0;
  hud.panel = HUD_PANELS[kind];
}

void hud_start_turn_marker(ResId picture) {
  hud.turn_marker = MarkerAnimation{picture, 0, 0};
}

void hud_turn_marker_step(const TankRecord* t) {
  MarkerAnimation& m = hud.turn_marker;
  gfx_draw_frame(t->x - camera_x(), t->y - camera_y() - MARKER_ABOVE, m.picture, m.frame, 0);
  if (++m.tick > gfx_frame_duration(m.picture)) {
    m.tick = 0;
    if (++m.frame >= gfx_frame_count(m.picture)) m.frame = 0;
  }
}

void hud_set_marker(ResId marker) {
  hud.marker = marker;
}
ResId hud_marker() {
  return hud.marker;
}

ResId hud_panel() {
  return hud.panel;
}

int hud_hp_length(const TankRecord* t) {
  return t->hp_max > 0 ? t->hp * HUD_BAR_W / t->hp_max : 0;
}

int hud_power_length(const TankRecord* t) {
  return t->power * HUD_BAR_W / POWER_FULL;
}

int hud_move_length(const TankRecord* t) {
  return t->move_per_turn > 0 ? t->move_left * HUD_BAR_W / t->move_per_turn : 0;
}

int hud_launch_marker_x(const TankRecord* t) {
  return t->launch_power * HUD_BAR_W / POWER_FULL + LAUNCH_MARKER_X0;
}

ResId hud_hp_bar(const TankRecord* t) {
  return t->hp <= t->hp_max * 30 / 100 ? HUD_HP_BAR_LOW : HUD_HP_BAR;
}

void hud_gauge_end(int a, int* x, int* y) {
  int i = table_angle(a);
  *x = HUD_GAUGE_X - static_cast<int>(-HUD_GAUGE_R * cos_table[i]);
  *y = HUD_GAUGE_Y - static_cast<int>(HUD_GAUGE_R * sin_table[i]);
}

void hud_draw(int slot) {
  const PlayerRecord* p = player_record(slot);
  if (p != nullptr) draw_panel(p, player_tank(slot));
}
