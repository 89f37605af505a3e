/*
 * Builds one JSON line per presented frame from the game's own query functions: frame, scene,
 * credits, stage, map, music and this frame's sound effects, plus a nested battle object while a
 * battle runs. JsonOut appends the text and places the commas itself, so the builders only call
 * key and value in order. The effect, launch and explosion logs read here keep growing until
 * trace_frame_done clears them, so a frame's line and its event check see only that frame's
 * entries when they are taken before trace_frame_done.
 */
#include "tools/headless/trace.h"

#include <cstdio>

#include "audio/snd.h"
#include "battle/explosion.h"
#include "battle/shell.h"
#include "cabinet/credits.h"
#include "core/sys.h"
#include "match/camera.h"
#include "match/match.h"
#include "match/players.h"
#include "match/round.h"
#include "match/turn.h"
#include "match/weather.h"

namespace {

// A small writer for one flat-or-nested JSON object; keys are written in call order.
class JsonOut {
 public:
  void open() {
    sep();
    text_ += '{';
    first_ = true;
  }
  // Leaves first_ false so the next member or element after this object gets its comma.
  void close() {
    text_ += '}';
    first_ = false;
  }
  void open_array() {
    sep();
    text_ += '[';
    first_ = true;
  }
  void close_array() {
    text_ += ']';
    first_ = false;
  }
  // Sets first_ back to true so the value that follows has no comma before it; after {"a":1 the
  // call key("b") writes ,"b": and the next num writes just its digits.
  JsonOut& key(const char* k) {
    sep();
    text_ += '"';
    text_ += k;
    text_ += "\":";
    first_ = true;
    return *this;
  }
  void num(long long v) {
    sep();
    text_ += std::to_string(v);
  }
  void dbl(double v) {
    sep();
    char buf[40];
    // %.17g prints enough significant digits for the number to read back as the same double.
    std::snprintf(buf, sizeof buf, "%.17g", v);
    text_ += buf;
  }
  // Only quotes and backslashes get a backslash before them; every other byte is copied as it is.
  void str(const char* s) {
    sep();
    text_ += '"';
    for (; *s; ++s) {
      if (*s == '"' || *s == '\\') text_ += '\\';
      text_ += *s;
    }
    text_ += '"';
  }
  const std::string& text() const { return text_; }

 private:
  // Every value, key and opening bracket calls this first: it writes a comma unless it comes first
  // in its object or array, or directly after a key.
  void sep() {
    if (!first_) text_ += ',';
    first_ = false;
  }
  std::string text_;
  bool first_ = true;
};

// --- The battle object: present while a battle runs --------------------------------------------

void battle_tank(JsonOut& j, const TankRecord& t) {
  j.key("tank").open();
  j.key("kind").num(t.kind);
  j.key("hp").num(t.hp);
  j.key("hp_max").num(t.hp_max);
  j.key("x").num(t.x);
  j.key("y").num(t.y);
  j.key("facing").num(t.facing);
  j.key("barrel_angle").num(t.barrel_angle);
  j.key("power").num(t.power);
  j.key("state").num(t.state);
  j.key("items").open_array();
  for (int item : t.items) j.num(item);
  j.close_array();
  j.close();
}

void battle_slots(JsonOut& j) {
  j.key("slots").open_array();
  for (int s = 0; s < PLAYER_SLOTS; ++s) {
    const PlayerRecord* p = player_record(s);
    j.open();
    j.key("slot").num(s);
    j.key("active").num(player_slot_active(s));
    j.key("state").num(p->state);
    j.key("score").num(p->score);
    j.key("round_wins").num(p->round_wins);
    battle_tank(j, p->tank);
    j.close();
  }
  j.close_array();
}

void battle_events(JsonOut& j) {
  int count = 0;
  const ExplosionLogEntry* e = explosion_log(&count);
  j.key("explosions").open_array();
  for (int i = 0; i < count; ++i) {
    j.open();
    j.key("x").num(e[i].x);
    j.key("y").num(e[i].y);
    j.key("kind").num(e[i].kind);
    j.close();
  }
  j.close_array();
  const ShellLaunch* l = shell_launch_log(&count);
  j.key("launches").open_array();
  for (int i = 0; i < count; ++i) {
    j.open();
    j.key("slot").num(l[i].slot);
    j.key("kind").num(l[i].kind);
    j.key("x").dbl(l[i].x);
    j.key("y").dbl(l[i].y);
    j.key("vx").dbl(l[i].vx);
    j.key("vy").dbl(l[i].vy);
    j.close();
  }
  j.close_array();
}

void battle_object(JsonOut& j) {
  j.key("battle").open();
  j.key("current_slot").num(turn_current_slot());
  j.key("timer_running").num(turn_timer_running());
  j.key("turn_secs").num(turn_secs());
  j.key("round_clock").num(turn_round_clock());
  j.key("wind").num(weather_wind());
  j.key("raining").num(weather_raining());
  j.key("sudden_death").num(weather_sudden_death());
  j.key("camera").open_array();
  j.num(camera_x());
  j.num(camera_y());
  j.close_array();
  j.key("shells").num(shell_live_count());
  battle_slots(j);
  battle_events(j);
  j.key("wind_force").dbl(weather_wind_force());
  j.close();
}

}  // namespace

std::string trace_frame_line() {
  JsonOut j;
  j.open();
  j.key("frame").num(frame_counter());
  j.key("scene").str(sys_scene_name(sys_scene()));
  j.key("credits").num(credits());
  j.key("free_play").num(free_play());
  j.key("stage").num(match_stage());
  j.key("map").num(match_map_id());
  j.key("music").num(snd_current_music());
  int count = 0;
  const int* sfx = snd_sfx_log(&count);
  j.key("sfx").open_array();
  for (int i = 0; i < count; ++i) j.num(sfx[i]);
  j.close_array();
  // With no battle running the "battle" key is left out entirely, not written as null.
  if (round_battle_running()) battle_object(j);
  j.close();
  return j.text();
}

// Only the counts the three logs return are used; the entries are not read, so this is cheap
// enough to call on every frame.
int trace_frame_has_events() {
  int sfx = 0, launches = 0, explosions = 0;
  snd_sfx_log(&sfx);
  shell_launch_log(&launches);
  explosion_log(&explosions);
  return sfx > 0 || launches > 0 || explosions > 0 ? 1 : 0;
}

void trace_frame_done() {
  snd_sfx_log_clear();
  shell_log_clear();
  explosion_log_clear();
}
