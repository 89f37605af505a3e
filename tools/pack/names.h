// Art file names: a resource id as eight hexadecimal digits, an optional frame number and an
// extension (00001000.png, FD000100-2.png, 00000101.wav, 00001000.txt), and the archive's own
// entry names ("%08X").
#pragma once

#include <cstdint>
#include <string>

enum ArtKind { ART_PNG, ART_TXT, ART_WAV, ART_OGG, ART_BIN };

// What a file name says.
struct ArtName {
  uint32_t id = 0;
  int frame = -1;  // -1: the whole picture (no "-N" part)
  ArtKind kind = ART_BIN;
};

// What the ids hold, as the game reads them.
enum IdRange { RANGE_MUSIC, RANGE_SOUND, RANGE_PICTURE };

// Reads a file name of the art folder; 0 with the reason in why when it is not one.
int names_parse(const std::string& file, ArtName& out, std::string& why);
// Reads an archive entry name: exactly eight hexadecimal digits, either case. 1 when it is one.
int names_entry_id(const std::string& name, uint32_t& id);
// The archive entry name of an id ("%08X").
std::string names_entry(uint32_t id);
// The folder file name of an id: "00001000.png", or "00001000-2.png" for frame 2.
std::string names_file(uint32_t id, int frame, ArtKind kind);
// Music for 1-255, sound effects for 256-511, pictures for everything else.
IdRange names_range(uint32_t id);
