// A fresh preference folder for each test: the platform's paths seam answers it (and remembers
// what it was asked), the store's bytes are read and written straight, and the folder goes with
// everything in it afterwards.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/platform.h"

namespace pref_test {

// What the paths seam answers; "" means no preference folder.
inline std::string& folder() {
  static std::string answer;
  return answer;
}
// The organisation and application the game last asked the seam for.
inline std::string& asked_org() {
  static std::string org;
  return org;
}
inline std::string& asked_app() {
  static std::string app;
  return app;
}
inline std::string answer(const char* org, const char* app) {
  asked_org() = org;
  asked_app() = app;
  return folder();
}

inline std::vector<uint8_t> read_bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void write_bytes(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

class PrefFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tv-prefs-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    folder() = dir.string() + "/";
    PlatformSeams s;
    s.pref_dir = &answer;
    plat_install(s);
  }
  void TearDown() override {
    plat_install(PlatformSeams{});
    std::error_code ec;
    // A test may have taken the owner's rights away to make the folder unwritable.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(dir, ec);
  }

  std::filesystem::path dir;
};

}  // namespace pref_test
