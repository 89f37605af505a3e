// Session journal: the sampled input of a whole session from power-up, written to a file as the
// game runs, or read back from one and given to the game in place of its devices.
#pragma once

#include <cstdint>
#include <string>

enum class JnlMode { OFF, RECORD, REPLAY };

// Before start-up, after the program's own seams are installed: the session is recorded to path
// (created afresh, written from start-up on). program and version name the game in messages and
// in the header. False, with why, when the file cannot be made.
bool jnl_record_to(const std::string& path, const char* program, const char* version,
                   std::string& why);
// Before start-up: the session replays the journal at path. Reads and checks it whole (at most
// JNL_MAX_BYTES); false, with why, when it is no journal at all (unreadable, too big, not a
// journal, a damaged header). A damaged record further on is reported on standard error here and
// ends the replay when it is reached (jnl_replay_finished, jnl_replay_damaged).
bool jnl_replay_from(const std::string& path, const char* program, const char* version,
                     std::string& why);
JnlMode jnl_mode();

// Start-up, before the settings store is opened. Recording: the header (version, the archive's
// hash, the store's bytes up to store_max) is written. Replaying: a warning names a different
// version or archive, and the journal's store bytes replace the file at store_path (which must
// be a scratch folder, never the cabinet's own).
void jnl_start(const std::string& archive_path, const std::string& store_path, int store_max);
// Once per input sample, with this sample's input word (see journal_format.h) and the running
// scene. Recording: a change is written (flushed when the scene changed); the word is returned.
// Replaying: the journal's word for this sample is returned instead. Otherwise: the word.
uint32_t jnl_sample(uint32_t input, int scene);
// At exit: the end record and the last flush; the file is closed.
void jnl_close();

// Replaying: true once the frames the recorded session finished have all been given (checked as
// a frame finishes; the journal's last sample is that of the frame the session ended in).
bool jnl_replay_finished();
// Replaying: true when the journal stops at a damaged record rather than at its end.
bool jnl_replay_damaged();
// Input samples the replaying journal holds.
uint32_t jnl_replay_length();
