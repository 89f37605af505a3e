// A small JSON reader for the runner's trace lines in tests.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

struct Json {
  enum Kind { NUL, NUMBER, STRING, ARRAY, OBJECT } kind = NUL;
  double number = 0;
  std::string text;
  std::vector<Json> items;
  std::map<std::string, Json> fields;

  bool has(const std::string& key) const { return fields.count(key) != 0; }
  // Missing keys and out-of-range indexes give a null value.
  const Json& operator[](const std::string& key) const;
  const Json& operator[](size_t index) const;
  int as_int() const { return static_cast<int>(number); }
};

// Parses one JSON text; ok is false (and the value null) on a syntax error.
Json json_parse(const std::string& text, bool* ok = nullptr);
