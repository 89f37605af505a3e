// Coins and credits: the coin latch, coins per credit with the fraction line, service credits,
// spending, free play, the credit digits, the attract blink and the counters in EEPROM.bin.
#include "cabinet/credits.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/snd.h"
#include "cabinet/eeprom.h"
#include "cabinet/settings.h"
#include "core/platform.h"
#include "core/sequence.h"
#include "input/inp.h"
#include "input/inp_state.h"
#include "match/players.h"

namespace fs = std::filesystem;

namespace {

// Folder the pref_dir seam hands back. SetUp points it at a fresh temporary folder with a trailing
// slash, so the store's file lands inside it; the write-failure test repoints it at a folder that
// does not exist.
std::string pref_folder;
// Keyboard state the key_state seam returns. frame() sets one entry and then polls, so each poll
// sees exactly what the test held.
std::array<uint8_t, SDL_NUM_SCANCODES> keys{};
// Value test_service reports once a test installs it as the service query; SetUp clears it so no
// service press carries over.
int service_switch = 0;

// Both names the store passes are ignored; only the test's folder matters.
std::string test_pref_dir(const char*, const char*) {
  return pref_folder;
}
// The count is the whole scancode array, so any scancode index the input layer reads is inside it.
const uint8_t* test_keys(int* count) {
  *count = static_cast<int>(keys.size());
  return keys.data();
}
int test_service() {
  return service_switch;
}

// Reads the whole file as raw bytes; a missing file leaves the stream failed and gives an empty
// vector.
std::vector<uint8_t> read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Builds the value little-endian, starting from the highest byte at offset + 3 and shifting it up.
// For bytes {0x2A, 0, 0, 0} the result is 42. The final cast makes a set top bit negative, as the
// signed counters are read back.
int32_t file_u32(const std::vector<uint8_t>& bytes, int offset) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | bytes[offset + i];
  return static_cast<int32_t>(v);
}

class CreditsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must run before the store and settings are loaded below, since settings_load also sets the
    // slots' prompts.
    game_connect();  // the join prompts follow the credits
    std::string tmpl = (fs::temp_directory_path() / "tv-credits-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in the buffer itself, so tmpl then holds the created folder's
    // name.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    pref_folder = dir.string() + "/";
    keys.fill(0);
    service_switch = 0;
    PlatformSeams s;
    s.pref_dir = &test_pref_dir;
    s.key_state = &test_keys;
    plat_install(s);
    ASSERT_NE(inp_create(nullptr), nullptr);
    // No service query: frame(0) grants nothing until a test installs test_service.
    credit_set_service_query(nullptr);
    // Order matters: the store opens first, so settings_load reads this test's empty file. The
    // resets after it clear credits, the display timer and the digits left by an earlier test.
    eeprom_open("Tollvane Arcade");
    settings_load();
    credits_reset();
    credit_display_show(0);
    credit_digits_refresh();
    // Cleared so a test reading the sound log sees only its own coins.
    snd_sfx_log_clear();
  }
  void TearDown() override {
    inp_destroy();
    credit_set_service_query(nullptr);
    // Default seams back, so later tests do not read this fixture's keys or folder.
    plat_install(PlatformSeams{});
    std::error_code ec;
    // The error_code overload keeps a failed cleanup from throwing in TearDown.
    fs::remove_all(dir, ec);
  }

  // One frame of the coin input: key 5 (player 1's COIN) held or not, then the poll.
  int frame(int coin_held, SDL_Scancode key = SDL_SCANCODE_5) {
    // The key is set before inp_poll samples it; coin_poll then reads the sampled state, not the
    // array.
    keys[key] = static_cast<uint8_t>(coin_held);
    inp_poll(nullptr);
    return coin_poll();
  }
  // A coin dropped: one frame held, one released; the poll's result of the first.
  int coin() {
    const int r = frame(1);
    // The release frame is needed because a held coin input counts once; without it the next
    // coin() would not count.
    frame(0);
    return r;
  }
  void set_coins_per_credit(int stored) {
    eeprom_write_u8(EE_COINS_PER_CREDIT, stored);
    // The credits code sees the new ratio only after settings_load rereads the store.
    settings_load();
  }
  // Reads the file on disk rather than the in-memory image, so these checks prove the write
  // reached the file.
  std::vector<uint8_t> file() const { return read_bytes(dir / "EEPROM.bin"); }

  fs::path dir;
};

// The five picture ids of the fraction line, in drawing order. After one coin of three it is
// {FRACTION_LEFT_ID, FRACTION_DIGIT_IDS[1], FRACTION_SEPARATOR_ID, FRACTION_DIGIT_IDS[3],
// FRACTION_RIGHT_ID}.
std::array<uint32_t, 5> fraction_line(int have, int need) {
  return {FRACTION_LEFT_ID, FRACTION_DIGIT_IDS[have], FRACTION_SEPARATOR_ID,
          FRACTION_DIGIT_IDS[need], FRACTION_RIGHT_ID};
}

// Stored 3: coins one and two return 0, show 1/3 then 2/3 and restart the display timer. Coin
// three returns 1, sells the credit and sets the line back to 0/3. All three coins play the
// accepted sound.
TEST_F(CreditsTest, ThreeCoinsPerCreditCountsTheFraction) {
  set_coins_per_credit(3);
  for (int n = 1; n <= 2; ++n) {
    EXPECT_EQ(coin(), 0) << "coin " << n;
    EXPECT_EQ(credits(), 0);
    const CreditDisplay d = credit_display_state();
    EXPECT_EQ(d.timer, CREDIT_DISPLAY_FRAMES);
    EXPECT_EQ(d.fraction, fraction_line(n, 3)) << "coin " << n;
  }
  EXPECT_EQ(coin(), 1);
  EXPECT_EQ(credits(), 1);
  EXPECT_EQ(credit_display_state().fraction, fraction_line(0, 3));
  EXPECT_EQ(credit_display_state().digits[0], CREDIT_DIGIT_IDS[1]);
  int count = 0;
  const int* log = snd_sfx_log(&count);
  EXPECT_EQ(std::vector<int>(log, log + count), std::vector<int>(3, SFX_COIN_ACCEPTED));
}

TEST_F(CreditsTest, OneCoinPerCreditShowsNoFractionLine) {
  const uint8_t table[] = {1, 0};  // "1" and "1/2" both sell a credit per coin
  for (uint8_t stored : table) {
    set_coins_per_credit(stored);
    credits_reset();
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(coin(), 1);
    EXPECT_EQ(credits(), 3);
    // An all-zero array means no fraction picture is drawn at all.
    EXPECT_EQ(credit_display_state().fraction, (std::array<uint32_t, 5>{}));
  }
}

TEST_F(CreditsTest, HoldingTheCoinInputCountsOneCoin) {
  EXPECT_EQ(frame(1), 1);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(frame(1), 0);
  EXPECT_EQ(credits(), 1);
  EXPECT_EQ(credit_coin_total(), 1);
  EXPECT_EQ(frame(0), 0);
  EXPECT_EQ(frame(1), 1);
  EXPECT_EQ(credits(), 2);
}

TEST_F(CreditsTest, PlayerTwosCoinInputIsNotCounted) {
  // The 6 key is held on frame 1 only (i % 2 gives 0, 1, 0): a full press of player two's coin
  // input, which is not counted.
  for (int i = 0; i < 3; ++i) frame(i % 2, SDL_SCANCODE_6);
  EXPECT_EQ(credits(), 0);
  EXPECT_EQ(credit_coin_total(), 0);
}

TEST_F(CreditsTest, CountersGrowByCoinAndByCreditInTheFile) {
  set_coins_per_credit(2);
  // At two coins per credit, after coin n the file holds n coins and n / 2 credits: coin 5 gives 5
  // and 2.
  for (int n = 1; n <= 5; ++n) {
    coin();
    const std::vector<uint8_t> bytes = file();
    EXPECT_EQ(file_u32(bytes, EE_COIN_COUNTER), n);
    EXPECT_EQ(file_u32(bytes, EE_CREDITS_COUNTER), n / 2);
  }
  EXPECT_EQ(credit_credit_total(), 2);
}

TEST_F(CreditsTest, CountingContinuesFromTheStoredTotals) {
  eeprom_write_u32(EE_COIN_COUNTER, 41);
  eeprom_write_u32(EE_CREDITS_COUNTER, 40);
  // Reloading picks up the stored totals, so the next coin continues from 41 and 40 instead of
  // zero.
  settings_load();
  coin();
  EXPECT_EQ(file_u32(file(), EE_COIN_COUNTER), 42);
  EXPECT_EQ(file_u32(file(), EE_CREDITS_COUNTER), 41);
}

TEST_F(CreditsTest, ServiceSwitchGrantsOneCreditPerPress) {
  credit_set_service_query(&test_service);
  service_switch = 1;
  // Frames are polled with no coin held, so the credit here comes from the service switch alone.
  EXPECT_EQ(frame(0), 1);
  EXPECT_EQ(frame(0), 0);  // still held
  EXPECT_EQ(credits(), 1);
  EXPECT_EQ(credit_display_state().timer, CREDIT_DISPLAY_FRAMES);
  service_switch = 0;
  frame(0);
  // The switch was released for one frame, so this is a new press and grants the second credit.
  service_switch = 1;
  EXPECT_EQ(frame(0), 1);
  const std::vector<uint8_t> bytes = file();
  EXPECT_EQ(file_u32(bytes, EE_SERVICE_CREDITS_COUNTER), 2);
  // Service credits are booked apart: neither the coin nor the credit counter moves.
  EXPECT_EQ(file_u32(bytes, EE_COIN_COUNTER), 0);
  EXPECT_EQ(file_u32(bytes, EE_CREDITS_COUNTER), 0);
}

TEST_F(CreditsTest, WithoutAServiceSwitchNoServiceCreditIsGiven) {
  for (int i = 0; i < 5; ++i) EXPECT_EQ(frame(0), 0);
  EXPECT_EQ(credits(), 0);
  EXPECT_EQ(eeprom_read_u32(EE_SERVICE_CREDITS_COUNTER), 0);
}

TEST_F(CreditsTest, SpendingTakesOneCreditOrRefuses) {
  // With no credits the purchase is refused and nothing is written.
  EXPECT_EQ(credit_consume(), 0);
  coin();
  coin();
  EXPECT_EQ(credit_consume(), 1);
  EXPECT_EQ(credits(), 1);
  EXPECT_EQ(credit_display_state().digits[0], CREDIT_DIGIT_IDS[1]);
  EXPECT_EQ(credit_consume(), 1);
  EXPECT_EQ(credit_consume(), 0);
  EXPECT_EQ(credits(), 0);
  // The file's counter counts credits sold (two coins), not credits spent, so spending leaves it
  // at 2.
  EXPECT_EQ(file_u32(file(), EE_CREDITS_COUNTER), 2);
}

TEST_F(CreditsTest, FreePlayJoinsWithoutCreditsAndHidesTheDisplay) {
  eeprom_write_u8(EE_FREE_PLAY, 1);
  settings_load();
  EXPECT_EQ(free_play(), 1);
  // Free play lets the purchase succeed while the credit count and its counter stay at zero.
  EXPECT_EQ(credit_consume(), 1);
  EXPECT_EQ(credits(), 0);
  EXPECT_EQ(eeprom_read_u32(EE_CREDITS_COUNTER), 0);
  credit_display_show(CREDIT_DISPLAY_FRAMES);
  credit_display_draw();
  EXPECT_EQ(credit_display_state().timer, CREDIT_DISPLAY_FRAMES);  // nothing drawn
}

TEST_F(CreditsTest, EmptySlotsPromptsFollowTheFreePlaySwitch) {
  player_reset_slots();
  eeprom_write_u8(EE_FREE_PLAY, 1);
  settings_load();
  EXPECT_EQ(player_record(1)->prompt_image, PROMPT_FREE_PLAY_ID);
  eeprom_write_u8(EE_FREE_PLAY, 0);
  settings_load();
  EXPECT_EQ(player_record(1)->prompt_image, PROMPT_NO_CREDIT_ID);
}

TEST_F(CreditsTest, DisplayTimerCountsDownWhileDrawn) {
  // Each draw takes one frame off the timer: 2, then 1, then 0, where it stays.
  credit_display_show(2);
  credit_display_draw();
  EXPECT_EQ(credit_display_state().timer, 1);
  credit_display_draw();
  credit_display_draw();
  EXPECT_EQ(credit_display_state().timer, 0);
}

TEST_F(CreditsTest, CreditDigitsUpTo99ThenTheDisplayKeepsThem) {
  const struct {
    int credits;
    std::array<uint32_t, 2> digits;
  } cases[] = {
      {1, {CREDIT_DIGIT_IDS[1], 0}},
      {9, {CREDIT_DIGIT_IDS[9], 0}},
      {10, {CREDIT_DIGIT_IDS[1], CREDIT_DIGIT_IDS[0]}},
      {42, {CREDIT_DIGIT_IDS[4], CREDIT_DIGIT_IDS[2]}},
      {99, {CREDIT_DIGIT_IDS[9], CREDIT_DIGIT_IDS[9]}},
      {100, {CREDIT_DIGIT_IDS[9], CREDIT_DIGIT_IDS[9]}},
      {101, {CREDIT_DIGIT_IDS[9], CREDIT_DIGIT_IDS[9]}},
  };
  for (const auto& c : cases) {
    while (credits() < c.credits) coin();
    EXPECT_EQ(credit_display_state().digits, c.digits) << c.credits << " credits";
  }
  EXPECT_EQ(credits(), 101);
  while (credits() > 99) credit_consume();
  EXPECT_EQ(credit_display_state().digits,
            (std::array<uint32_t, 2>{CREDIT_DIGIT_IDS[9], CREDIT_DIGIT_IDS[9]}));
  // Below 99 the digits follow the count again: 98.
  credit_consume();
  EXPECT_EQ(credit_display_state().digits,
            (std::array<uint32_t, 2>{CREDIT_DIGIT_IDS[9], CREDIT_DIGIT_IDS[8]}));
}

TEST_F(CreditsTest, ResetForgetsCreditsAndTheFraction) {
  set_coins_per_credit(3);
  coin();
  coin();
  coin();
  coin();
  // Four coins at three per credit left one credit and a fraction of 1; reset clears both, so the
  // next coin starts the fraction again at 1.
  credits_reset();
  EXPECT_EQ(credits(), 0);
  EXPECT_EQ(credit_coin_fraction(), 0);
  EXPECT_EQ(coin(), 0);
  EXPECT_EQ(credit_coin_fraction(), 1);
}

TEST_F(CreditsTest, AttractPromptShowsThirtyFramesOfEverySixtyOne) {
  for (int cycle = 0; cycle < 2; ++cycle) {
    // Run to the start of a blink period.
    AttractPrompt p = attract_prompt_next();
    while (p.id != 0) p = attract_prompt_next();
    while (p.id == 0) p = attract_prompt_next();
    // The frame that ended the wait was the period's first shown frame, hence the count starts at
    // 1; the loop then reads the remaining 60 frames.
    int shown = 1;
    int hidden = 0;
    for (int i = 1; i < 61; ++i) {
      p = attract_prompt_next();
      (p.id ? shown : hidden) += 1;
      if (p.id) {
        EXPECT_EQ(p.id, PROMPT_NO_CREDIT_ID);
        EXPECT_EQ(p.x, 114);
        EXPECT_EQ(p.y, 170);
      }
    }
    EXPECT_EQ(shown, 30);
    EXPECT_EQ(hidden, 31);
    EXPECT_NE(attract_prompt_next().id, 0u);  // the next period starts
  }
}

TEST_F(CreditsTest, AttractPromptInFreePlayIsTheFreePlayPicture) {
  // Switched in memory directly, with no store write or settings_load.
  credit_set_free_play(1);
  AttractPrompt p = attract_prompt_next();
  while (p.id == 0) p = attract_prompt_next();
  EXPECT_EQ(p.id, PROMPT_FREE_PLAY_ID);
  EXPECT_EQ(p.x, 123);
  EXPECT_EQ(p.y, 170);
}

TEST_F(CreditsTest, StoreWriteFailuresLeaveTheCountingIntact) {
  // Writes into this folder fail because it does not exist; the image still takes each value.
  pref_folder = (dir / "missing").string() + "/";
  eeprom_open("Tollvane Arcade");
  settings_load();
  EXPECT_EQ(coin(), 1);
  EXPECT_EQ(credits(), 1);
  EXPECT_EQ(credit_coin_total(), 1);
  EXPECT_EQ(eeprom_read_u32(EE_COIN_COUNTER), 1);
}

TEST_F(CreditsTest, CoinCounterWrapsInsteadOfOverflowing) {
  eeprom_write_u32(EE_COIN_COUNTER, INT32_MAX);
  settings_load();
  coin();
  // One coin past INT32_MAX wraps the stored counter to INT32_MIN.
  EXPECT_EQ(eeprom_read_u32(EE_COIN_COUNTER), INT32_MIN);
}

}  // namespace
