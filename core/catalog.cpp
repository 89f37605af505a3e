#include "core/catalog.h"

#include <algorithm>
#include <array>

#include "audio/snd.h"
#include "battle/control.h"
#include "battle/explosion.h"
#include "battle/map.h"
#include "battle/menu.h"
#include "battle/objects.h"
#include "battle/shell_art.h"
#include "battle/tank_art.h"
#include "cabinet/credits.h"
#include "core/logo_art.h"
#include "match/beam.h"
#include "match/hud_art.h"
#include "match/overlay_art.h"
#include "match/turn.h"
#include "scenes/ending_art.h"
#include "scenes/howto_art.h"
#include "scenes/mapselect_art.h"
#include "scenes/select_art.h"
#include "scenes/shop_art.h"
#include "scenes/title_art.h"

namespace {

using Ids = std::vector<ResId>;

// Adds every non-zero id of a table (a zero marks an unused place).
template <typename Table>
void add_all(Ids& ids, const Table& table) {
  for (ResId id : table)
    if (id != 0) ids.push_back(id);
}

// Tank states, weapon icons, hit points and damage numbers, item icons.
void add_tank_ids(Ids& ids) {
  add_all(ids, TANK_PICTURES);
  for (const auto& row : WEAPON_ICONS) add_all(ids, row);
  add_all(ids, HP_BAR_PICTURES);
  add_all(ids, DAMAGE_DIGITS);
  add_all(ids, ITEM_USE_ICONS);
  add_all(ids, std::array<ResId, 2>{DAMAGE_SIGN, SHIELD_BREAK_PICTURE});
}

// Shells, trails, explosions, debris, the field's objects, the beam and the battle menu.
void add_battle_ids(Ids& ids) {
  for (const auto& row : SHELL_PICTURES) add_all(ids, row);
  add_all(ids, TRAIL1_PICTURES);
  add_all(ids, TRAIL2_PICTURES);
  add_all(ids, TRAIL3_PICTURES);
  for (const ExplosionKind& k : EXPLOSION_KINDS) add_all(ids, std::array<ResId, 1>{k.animation});
  add_all(ids, DEBRIS_SET0);
  add_all(ids, DEBRIS_SET1);
  add_all(ids, std::array<ResId, 11>{
                   HOMING_MARKER_PICTURE, FIRE_PICTURE, CLOUD_PICTURE, MINE_PICTURE, PLANE_PICTURE,
                   CRATE_FALLING_PICTURE, CRATE_LANDED_PICTURE, CRATE_BURST_PICTURE,
                   BEAM_EMITTER_PICTURE, BEAM_COLUMN_PICTURE, MENU_CURSOR_PICTURE});
  for (const MapEntry& m : MAP_TABLE) add_all(ids, std::array<ResId, 2>{m.ground, m.background});
  for (const MenuEntry& e : MENU_TABLE) add_all(ids, std::array<ResId, 1>{e.highlight});
}

// The HUD, the turn timer and the banners and particles over a battle.
void add_hud_ids(Ids& ids) {
  add_all(ids, HUD_PANELS);
  add_all(ids, std::array<ResId, 9>{HUD_HP_BAR, HUD_HP_BAR_LOW, HUD_POWER_BAR, HUD_MOVE_BAR,
                                    HUD_LAUNCH_MARKER, HUD_PASS_BUTTON, HUD_WIND_BAR, TIMER_COLON,
                                    JOIN_SCREEN_PICTURE});
  add_all(ids, HUD_ITEM_ICONS);
  add_all(ids, HUD_LOOK_ARROWS);
  add_all(ids, DELAY_DIGITS);
  add_all(ids, SECONDS_DIGITS);
  add_all(ids, TIMER_TURN_SECONDS);
  add_all(ids, TIMER_MINUTES);
  add_all(ids, TIMER_SECONDS);
  add_all(ids, TURN_MARKERS);
  add_all(ids, HUD_PLAYER_MARKERS);
  add_all(ids, STAGE_DIGITS);
  add_all(ids, ROUND_NUMBERS);
  add_all(ids, RANK_BADGES);
  add_all(ids, std::array<ResId, 11>{STAGE_BANNER, ROUND_BANNER, WINNER_BANNER_SLOT0,
                                     WINNER_BANNER_SLOT1, WINNER_BANNER_HUMAN, WINNER_BANNER_CPU,
                                     DRAW_BANNER, STAR_FULL, STAR_EMPTY, CENTRE_EMBLEM,
                                     SUDDEN_DEATH_BANNER});
  for (const auto& set : PARTICLE_FRAMES) add_all(ids, set);
}

// The logos, the title and the credit display.
void add_front_ids(Ids& ids) {
  add_all(ids, LOGO_PICTURES);
  add_all(ids, TITLE_STRIPS);
  add_all(ids, TITLE_BANNERS);
  add_all(ids, TITLE_NAME_PLATES);
  add_all(ids, std::array<ResId, 4>{TITLE_TALL_PICTURE, TITLE_TRAVELLER, TITLE_LOGO_SPRITE,
                                    TITLE_PICTURE});
  add_all(ids, CREDIT_DIGIT_IDS);
  add_all(ids, FRACTION_DIGIT_IDS);
  add_all(ids, std::array<ResId, 7>{CREDIT_LABEL_ID, FRACTION_LEFT_ID, FRACTION_SEPARATOR_ID,
                                    FRACTION_RIGHT_ID, PROMPT_NO_CREDIT_ID, PROMPT_FREE_PLAY_ID,
                                    PROMPT_START_ID});
}

// How to play, selection, shop, map selection, continue, game over and the ending.
void add_scene_ids(Ids& ids) {
  for (const auto& row : HOWTO_CAPTIONS) add_all(ids, row);
  for (const HowtoHint& h : HOWTO_HINTS) add_all(ids, std::array<ResId, 1>{h.picture});
  add_all(ids, SELECT_NAMES);
  add_all(ids, SELECT_CURSORS);
  add_all(ids, SELECT_RANDOM_CURSORS);
  for (const ShopPanel& p : SHOP_PANELS) add_all(ids, std::array<ResId, 1>{p.picture});
  add_all(ids, SHOP_DESCRIPTIONS);
  add_all(ids, SHOP_ITEM_ICONS);
  add_all(ids, SHOP_CURSORS);
  add_all(ids, MONEY_DIGITS);
  add_all(ids, MAP_NAMES);
  add_all(ids, MAP_PREVIEWS);
  add_all(ids, CONTINUE_DIGITS);
  add_all(ids, ENDING_BACKGROUNDS);
  add_all(ids, std::array<ResId, 10>{HOWTO_TITLE_PLATE, SELECT_BACKGROUND, SELECT_STAT_BAR,
                                     SHOP_BACKGROUND, MONEY_MARK, MAPSELECT_BACKGROUND,
                                     MAPSELECT_TITLE_PLATE, CONTINUE_BACKGROUND, CONTINUE_ANIMATION,
                                     GAME_OVER_PICTURE});
  for (char c = ' '; c < 127; ++c) add_all(ids, std::array<ResId, 1>{credits_glyph(c)});
}

// The effects of the sound table (found through the game's own lookup, as the mixer's slots
// are), the shot sounds and every music id. A blast entry below the effects is a music id.
void add_sound_ids(Ids& ids) {
  for (int id = 256; id <= 511; ++id)
    if (snd_sound_position(id) >= 0) ids.push_back(static_cast<ResId>(id));
  for (int kind = 0; kind < SND_SHOT_KINDS; ++kind)
    add_all(ids, std::array<ResId, 2>{static_cast<ResId>(snd_fire_sound(kind)),
                                      static_cast<ResId>(snd_blast_sound(kind))});
  add_all(ids, SND_MUSIC_IDS);
}

}  // namespace

std::vector<ResId> catalog_ids() {
  Ids ids;
  add_tank_ids(ids);
  add_battle_ids(ids);
  add_hud_ids(ids);
  add_front_ids(ids);
  add_scene_ids(ids);
  add_sound_ids(ids);
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}
