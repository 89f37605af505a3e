// Builds small Resource.zip archives for tests.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Writes a zip with one entry per id, named as the game names them ("%08X"). True on success.
bool write_test_archive(const std::string& path,
                        const std::map<uint32_t, std::vector<uint8_t>>& entries);
// A one-frame 32-bit picture of w x h pixels in one colour (0xRRGGBB).
std::vector<uint8_t> solid_picture(int w, int h, uint32_t rgb);
// A 22050 Hz mono 16-bit PCM WAV of the given samples: SDL_mixer takes it as a chunk and as
// music alike.
std::vector<uint8_t> pcm_wav(const std::vector<int16_t>& samples);
// Opens an archive of the given entries as the game's Resource.zip (res_open_bytes); the caller
// closes it with res_close. True when it opened.
bool open_test_archive(const std::map<uint32_t, std::vector<uint8_t>>& entries);
