#include "tools/headless/trace.h"

#include <cstdio>

#include "audio/snd.h"
#include "cabinet/credits.h"
#include "core/sys.h"
#include "match/players.h"

namespace {

// A small writer for one flat-or-nested JSON object; keys are written in call order.
class JsonOut {
 public:
  void open() { sep(); text_ += '{'; first_ = true; }
  void close() { text_ += '}'; first_ = false; }
  void open_array() { sep(); text_ += '['; first_ = true; }
  void close_array() { text_ += ']'; first_ = false; }
  JsonOut& key(const char* k) {
    sep();
    text_ += '"';
    text_ += k;
    text_ += "\":";
    first_ = true;
    return *this;
  }
  void num(long long v) { sep(); text_ += std::to_string(v); }
  void dbl(double v) {
    sep();
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    text_ += buf;
  }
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
  void sep() {
    if (!first_) text_ += ',';
    first_ = false;
  }
  std::string text_;
  bool first_ = true;
};

}  // namespace

std::string trace_frame_line() {
  JsonOut j;
  j.open();
  j.key("frame").num(frame_counter());
  j.key("scene").str(sys_scene_name(sys_scene()));
  j.key("credits").num(credits());
  j.key("free_play").num(free_play());
  j.key("stage").num(stage());
  j.key("map").num(map_id());
  j.key("music").num(snd_current_music());
  int count = 0;
  const int* sfx = snd_sfx_log(&count);
  j.key("sfx").open_array();
  for (int i = 0; i < count; ++i) j.num(sfx[i]);
  j.close_array();
  j.close();
  return j.text();
}

void trace_frame_done() { snd_sfx_log_clear(); }
