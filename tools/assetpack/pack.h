// The asset pack: every picture, sound effect and music track of the game, drawn and composed in
// code and collected here before tollvane-assetpack writes them into Resource.zip.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct Pack {
  // Entry bytes by resource id; the archive names each entry "%08X" of its id.
  std::map<uint32_t, std::vector<uint8_t>> entries;
  // Pictures kept for the contact sheets, by group ("tanks", "title", ...): id and ICS bytes.
  std::map<std::string, std::vector<uint32_t>> groups;

  // Adds an entry; a second entry for the same id replaces the first.
  void add(uint32_t id, std::vector<uint8_t> bytes, const std::string& group = "");
};

// Every picture id the game uses, as ICS files (tools/assetpack/pictures*.cpp).
void pack_add_pictures(Pack& pack);
// The 55 sound effects as 22050 Hz mono WAV (tools/assetpack/sounds*.cpp).
void pack_add_sounds(Pack& pack);
// The 23 music tracks as OGG Vorbis (tools/assetpack/music*.cpp).
void pack_add_music(Pack& pack);
