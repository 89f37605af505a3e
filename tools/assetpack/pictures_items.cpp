// The eleven items as 12 x 12 glyphs, and the icons that rise over a tank that uses one.
#include <array>

#include "battle/tank_art.h"
#include "tools/assetpack/art.h"
#include "tools/assetpack/pictures.h"

namespace {

// k ink, w white, y yellow, o orange, r red, g green, l lime, b blue, s sky, p purple, t tan,
// e grey, c cream, m magenta.
const std::string KEYS = "kwyorglbsptecm";
const std::vector<uint32_t> COLOURS = {
    pal::INK,  pal::WHITE, pal::YELLOW, pal::ORANGE, pal::RED,    pal::GREEN, pal::LIME,
    pal::BLUE, pal::SKY,   pal::PURPLE, pal::TAN,    pal::SILVER, pal::CREAM, pal::MAGENTA};

const std::array<std::vector<std::string>, 11> GLYPHS = {{
    // 0 double move: two chevrons
    {"............", ".kk...kk....", ".kyk..kyk...", "..kyk..kyk..", "...kyk..kyk.", "....kyk..kyk",
     "....kyk..kyk", "...kyk..kyk.", "..kyk..kyk..", ".kyk..kyk...", ".kk...kk....",
     "............"},
    // 1 double shot: two shells
    {"............", "..kkk.......", ".keeek......", ".keeewk.....", ".keeek......", "..kkk.......",
     ".....kkk....", "....keeek...", "....keeewk..", "....keeek...", ".....kkk....",
     "............"},
    // 2 heavy shot: a big shell with a weight mark
    {"....kkkk....", "...kooook...", "..koyyyook..", "..koyyyyok..", ".kooyyyyook.", ".koooooooko.",
     ".korrrrrrok.", ".korwwwwrok.", ".korrrrrrok.", ".kooooooook.", "..kkkkkkkk..",
     "............"},
    // 3 repair: a wrench
    {"............", "........kkk.", ".......kewk.", "......kewk..", ".....keek.k.", "....keeekek.",
     "...keeek.k..", "..keeek.....", ".keeek......", ".keek.......", "..kk........",
     "............"},
    // 4 shield
    {"............", ".kkkkkkkkkk.", ".kssssssssk.", ".kswwssssbk.", ".kswssssbbk.", ".kssssssbbk.",
     "..kssssbbk..", "..kssssbbk..", "...kssbbk...", "....ksbk....", ".....kk.....",
     "............"},
    // 5 teleport: a swirl
    {"....kkkk....", "..kkppppkk..", ".kppkkkkppk.", ".kpk....kpk.", "kpk..kk..kpk", "kpk.kppk.kpk",
     "kpk.kpk..kpk", "kpk..k..kpk.", ".kpk....kpk.", ".kppkkkkpk..", "..kkppppk...",
     "....kkkk...."},
    // 6 aim lock: a padlock
    {"............", "....kkkk....", "...keeeek...", "..ke....ek..", "..ke....ek..", ".kkkkkkkkkk.",
     ".kyyyyyyyyk.", ".kyyykkyyyk.", ".kyyykkyyyk.", ".kyyyyyyyyk.", ".kkkkkkkkkk.",
     "............"},
    // 7 immobilizing shot: an anchor
    {".....kk.....", "....keek....", ".....kk.....", "..kkkeekkk..", ".....ee.....", ".....ee.....",
     ".k...ee...k.", ".ek..ee..ke.", "..ek.ee.ke..", "...eeeeee...", "....kkkk....",
     "............"},
    // 8 boost shot: a lightning bolt
    {"......kkk...", ".....kyyk...", "....kyyk....", "...kyyk.....", "..kyyyykkk..", "..kkkyyyyk..",
     "....kyyyk...", "...kyyk.....", "..kyyk......", "..kyk.......", "..kk........",
     "............"},
    // 9 cure shot: a cross
    {"............", "....kkkk....", "....kwwk....", "....kwwk....", ".kkkkwwkkkk.", ".kwwwwwwwwk.",
     ".kwwwwwwwwk.", ".kkkkwwkkkk.", "....kwwk....", "....kwwk....", "....kkkk....",
     "............"},
    // 10 antidote shot: a green flask
    {"....kkkk....", "....keek....", "....keek....", "...kkeekk...", "..keeeeeek..", ".keeeeeeeek.",
     ".kgggllgggk.", ".kglllllggk.", ".kgggllgggk.", ".kggggggggk.", "..kkkkkkkk..",
     "............"},
}};

}  // namespace

Canvas item_glyph(int item) {
  return pixel_art(GLYPHS[item], KEYS, COLOURS);
}

void add_item_use_icons(Pack& pack) {
  for (int item = 0; item < 11; item++) {
    // A round bubble with the item, 24 x 20, rising over the tank.
    Canvas c(24, 20);
    fill_ellipse(c, 12, 10, 11.5, 9.5, opaque(pal::INK));
    fill_ellipse(c, 12, 10, 10.5, 8.5, opaque(pal::CREAM));
    fill_ellipse(c, 12, 11, 9, 7, opaque(pal::WHITE));
    blit(c, item_glyph(item), 6, 4);
    put_sprite(pack, ITEM_USE_ICONS[item], "items", c);
  }
}
