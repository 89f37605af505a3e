/*
 * Reads JSON by recursive descent. A `Parser` holds the text, a position, and an `ok` flag that
 * any error clears while parsing goes on. `value` picks the kind from the first non-blank
 * character and recurses for object members and array items. `json_parse` also requires the whole
 * text to be used up. Lookups that miss return one shared null value.
 */
#include "tests/support/json.h"

#include <cstdlib>

namespace {

// Returned by reference for missing keys and indexes, so lookups can be chained without checks.
const Json NULL_VALUE;

struct Parser {
  const std::string& s;
  size_t i = 0;
  bool ok = true;

  void skip() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\r' || s[i] == '\t')) ++i;
  }
  bool eat(char c) {
    skip();
    if (i < s.size() && s[i] == c) {
      ++i;
      return true;
    }
    return false;
  }
  std::string string_body() {
    std::string out;
    while (i < s.size() && s[i] != '"') {
      if (s[i] == '\\' && i + 1 < s.size()) ++i;
      out += s[i++];
    }
    if (i >= s.size()) ok = false;
    ++i;
    return out;
  }
  Json value() {
    Json v;
    skip();
    if (i >= s.size()) {
      ok = false;
    } else if (s[i] == '{') {
      ++i;
      v.kind = Json::OBJECT;
      if (eat('}')) return v;
      do {
        if (!eat('"')) {
          ok = false;
          return v;
        }
        std::string key = string_body();
        if (!eat(':')) ok = false;
        // A repeated key overwrites the earlier value.
        v.fields[key] = value();
      } while (ok && eat(','));
      if (!eat('}')) ok = false;
    } else if (s[i] == '[') {
      ++i;
      v.kind = Json::ARRAY;
      if (eat(']')) return v;
      do v.items.push_back(value());
      while (ok && eat(','));
      if (!eat(']')) ok = false;
    } else if (s[i] == '"') {
      ++i;
      v.kind = Json::STRING;
      v.text = string_body();
    } else if (s.compare(i, 4, "null") == 0) {
      // Leaves kind NUL; true and false fall through to strtod and fail.
      i += 4;
    } else {
      char* end = nullptr;
      v.number = std::strtod(s.c_str() + i, &end);
      if (end == s.c_str() + i) ok = false;
      i = static_cast<size_t>(end - s.c_str());
      v.kind = Json::NUMBER;
    }
    return v;
  }
};

}  // namespace

const Json& Json::operator[](const std::string& key) const {
  auto it = fields.find(key);
  return it == fields.end() ? NULL_VALUE : it->second;
}

const Json& Json::operator[](size_t index) const {
  return index < items.size() ? items[index] : NULL_VALUE;
}

Json json_parse(const std::string& text, bool* ok) {
  Parser p{text};
  Json v = p.value();
  p.skip();
  // Trailing non-blank text makes the whole input invalid, as in "1 2".
  if (p.i != text.size()) p.ok = false;
  if (ok) *ok = p.ok;
  return p.ok ? v : Json{};
}
