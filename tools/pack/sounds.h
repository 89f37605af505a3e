// Sound and music files as the game's mixer takes them: WAV that SDL reads, OGG Vorbis.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// 1 when the bytes start as a RIFF WAVE file.
int sounds_is_wav(const std::vector<uint8_t>& bytes);
// 1 when SDL's WAV loader reads the bytes; else 0 with its reason in why.
int sounds_wav_readable(const std::vector<uint8_t>& bytes, std::string& why);
// 1 when the bytes start with an OGG page whose first packet is a Vorbis identification header.
int sounds_is_ogg_vorbis(const std::vector<uint8_t>& bytes);
// 1 when the game ever plays this id: one of its music tracks or sound effects.
int sounds_game_plays(uint32_t id);
