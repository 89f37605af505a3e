// Audio: the 55 preloaded sound effects, the shot sounds and the one looping music track over
// SDL_mixer, gated by the GAME SOUND and DEMO SOUND settings.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "assets/res.h"

// Effect ids 0x101..0x155 whose hex digits spell the sound's number 1..55.
using SoundId = uint16_t;

constexpr int SND_SOUNDS = 55;        // the sound table; position i plays from chunk slot i
constexpr int SND_SLOTS = 64;         // chunk slots; 55..63 stay empty
constexpr int SND_SHOT_KINDS = 26;    // entries of the fire and blast tables
constexpr int SND_MUSIC_VOLUME = 42;  // of 128
constexpr int SND_TITLE_MUSIC = 39;   // the one track gated by DEMO SOUND
// Every music id the game plays: the battle themes of maps 1-12, the round-win jingles and
// sudden death 23-25, and the scene tracks 32-39.
constexpr std::array<int, 23> SND_MUSIC_IDS = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                               23, 24, 25, 32, 33, 34, 35, 36, 37, 38, 39};
constexpr int SND_COIN = 0x101;   // the one effect heard during demonstrations
constexpr int SND_LOG_SIZE = 64;  // effect ids kept per frame for the runner's trace

// Start-up: installs the archive's sound loader, then the mixer with OGG at 22050 Hz, 16-bit
// mono, 256-frame buffers. 1 when both the OGG decoder and the device came up; 0 leaves the game
// silent.
int snd_open();
// Shutdown, after snd_free_chunks and snd_stop_music: closes the device and the mixer.
void snd_close();
// The archive's loader for ids 256-511: decodes one whole entry into the slot of the id's table
// position; returns the slot, or -1 when the id is not an effect or loading failed.
int snd_load_chunk(const uint8_t* data, size_t size, ResId id);
// Start-up, after snd_open: loads every effect of the table from the archive.
void snd_preload();
// Shutdown: frees every loaded chunk.
void snd_free_chunks();
// Plays a slot's chunk on the first free channel, forever when loop is non-zero, else once;
// the channel, or -1 when the slot is empty or out of range or no channel is free.
int snd_play_slot(int slot, int loop);
// Ids below 256 start that music; effect ids play their slot once. Ungated.
int snd_play(int id);
// The common effect call: silent with GAME SOUND off, and during demonstrations except the coin.
int snd_play_sfx(int id);
// Shot sounds by shot kind 0..25: silent with GAME SOUND off or during any demonstration.
int snd_play_fire(int index);
int snd_play_blast(int index);
// Entries of the shot sound tables (blast 17 is the music id 25); 0 out of range.
int snd_fire_sound(int index);
int snd_blast_sound(int index);
// The table position (and chunk slot) of an effect id, or -1.
int snd_sound_position(int id);
// Every scene on entry: stops the music, then starts id under the sound settings (0: silence).
// 1 when the music started (or id was 0), else 0.
int snd_play_scene_music(int id);
// Stops and frees the current music, then its stream and its archive block.
void snd_stop_music();
// The battle music for map 1..12, drawing one random number to pick between two candidates;
// 0 for any other map.
int snd_map_music(int map);
// The operator's GAME SOUND and DEMO SOUND switches (settings hand-over).
void snd_set_game_sound(int flag);
void snd_set_demo_sound(int flag);
int snd_game_sound();
int snd_demo_sound();

// 1 when the music entry for id opens in the mixer as the game would play it, without playing it
// (the operator's check).
int snd_music_loads(int id);

// The music id now playing or started (its archive entry was found), 0 for none. Independent
// of the audio device, so the runner's trace is the same with or without a sound card.
int snd_current_music();
// Effect ids handed to the mixer since the last clear, in order (device or not).
const int* snd_sfx_log(int* count);
void snd_sfx_log_clear();
