// Sound and music files as the game's mixer takes them: WAV that SDL reads, OGG Vorbis.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/pack/names.h"

// 1 when the bytes start as a RIFF WAVE file.
int sounds_is_wav(const std::vector<uint8_t>& bytes);
// 1 when SDL's WAV loader reads the bytes; else 0 with its reason in why.
int sounds_wav_readable(const std::vector<uint8_t>& bytes, std::string& why);
// 1 when the bytes start with an OGG page whose first packet is a Vorbis identification header.
int sounds_is_ogg_vorbis(const std::vector<uint8_t>& bytes);
// 1 when the game ever plays this id: one of its music tracks or sound effects.
int sounds_game_plays(uint32_t id);
// 1 when the game's mixer loads the bytes: decoded whole as an effect and, with music, opened
// as a music stream too; else 0 with the mixer's reason in why. The decoding runs in a child
// process (where there are processes) that opens the mixer on SDL's dummy audio driver:
// a file that crashes the decoder or keeps it busy past 30 s is refused, the tool goes on.
int sounds_mixer_loads(const std::vector<uint8_t>& bytes, int music, std::string& why);
// 1 when every OGG page is whole with a right checksum and the stream has its last page; else
// 0 with the reason in why (a cut or bit-flipped file the mixer would partly play).
int sounds_ogg_whole(const std::vector<uint8_t>& bytes, std::string& why);
// 1 when the WAV's chunks up to its sound data all lie within the file; else 0 with the reason.
int sounds_wav_whole(const std::vector<uint8_t>& bytes, std::string& why);
// The whole check of a sound or music file for its id, in the order the reasons are worth
// reading: the kind suits the id's range, the file's own structure is whole, and the game's mixer
// loads it. 1 when it fits; else 0 with the reason in why. A .bin file always fits.
int sounds_fit(uint32_t id, ArtKind kind, const std::vector<uint8_t>& bytes, std::string& why);
