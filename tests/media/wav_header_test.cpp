/*
 * Writes small wav files into a scratch folder and reads them back through engine::readWavHeader,
 * comparing the length it gives or the reason it refuses. The cases are tables of file bytes with
 * the expected result, so a new format needs just a new row. The last test reads a sound that
 * ships with the game, which needs BIRYANI_SOURCE_DIR to point at the source tree.
 */
#include "platform/media/wav_header.h"

#include <gtest/gtest.h>

#include "tests/media/wav_bytes.h"
#include "tests/support/scene_folder.h"

using media_test::wavBytes;
using testing_support::SceneFolder;

TEST(WavHeader, LengthFromRateChannelsAndDataSize) {
  SceneFolder folder;
  struct Case {
    const char* name;
    std::string bytes;
    double seconds;
  };
  std::string oddList = "LIST";
  media_test::put32(oddList, 3);
  // The chunk says 3 but takes up 4 + 4 + 3 + 1 = 12 bytes. A reader that skips just 11 would look
  // for "data" one byte early.
  oddList += std::string("abc") + '\0';  // odd size: padded to an even one
  Case cases[] = {
      {"mono.wav", wavBytes(0.25, 8000, 1), 0.25},
      {"stereo.wav", wavBytes(1.5, 44100, 2), 1.5},
      {"list.wav", wavBytes(0.5, 8000, 1, 1, oddList), 0.5},
      {"extensible.wav", wavBytes(0.125, 16000, 1, 0xFFFE), 0.125},
  };
  for (auto& c : cases) {
    folder.writeFile(c.name, c.bytes);
    engine::WavInfo info;
    std::string error;
    ASSERT_TRUE(engine::readWavHeader(folder.path() + "/" + c.name, info, error)) << c.name << ": " << error;
    EXPECT_NEAR(info.seconds, c.seconds, 1e-9) << c.name;
  }
}

TEST(WavHeader, RefusesWhatIsNotPcmWave) {
  SceneFolder folder;
  std::string full = wavBytes(0.1);
  struct Case {
    const char* name;
    std::string bytes;
    const char* why;
  };
  // The header takes 12 bytes and the format chunk 8 + 16, so 36 bytes end right before "data",
  // while 14 end inside the "fmt " tag.
  Case cases[] = {
      {"text.wav", "hello, not a sound", "not a RIFF/WAVE file"},
      {"float.wav", wavBytes(0.1, 8000, 1, 3), "not PCM"},
      {"nodata.wav", full.substr(0, 36), "no data chunk"},
      {"short.wav", full.substr(0, 14), "no format chunk"},
  };
  for (auto& c : cases) {
    folder.writeFile(c.name, c.bytes);
    engine::WavInfo info;
    std::string error;
    EXPECT_FALSE(engine::readWavHeader(folder.path() + "/" + c.name, info, error)) << c.name;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.name << ": " << error;
  }
  engine::WavInfo info;
  std::string error;
  EXPECT_FALSE(engine::readWavHeader(folder.path() + "/missing.wav", info, error));
  EXPECT_EQ(error, "cannot open the file");
}

TEST(WavHeader, ReadsTheGamesOwnSounds) {
  engine::WavInfo info;
  std::string error;
  ASSERT_TRUE(engine::readWavHeader(BIRYANI_SOURCE_DIR "/scenes/sounds/click.wav", info, error)) << error;
  EXPECT_EQ(info.sampleRate, 44100);
  EXPECT_NEAR(info.seconds, 3968.0 / 2 / 44100, 1e-9);
}
