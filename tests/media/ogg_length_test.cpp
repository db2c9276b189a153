// Lengths of Ogg Vorbis sounds, and such a sound standing in for the WAV
// file a clip names (as the web build ships them).
#include "platform/media/ogg_length.h"

#include <gtest/gtest.h>

#include "platform/media/audio.h"
#include "tests/media/wav_bytes.h"
#include "tests/support/scene_folder.h"

using media_test::put32;
using testing_support::SceneFolder;

namespace {

// One Ogg page holding one packet.
std::string page(std::uint64_t granule, const std::string& packet) {
  std::string p = "OggS";
  p += '\0';  // version
  p += '\0';  // header type
  // Ogg keeps the 64-bit position with its low half first, hence the two writes.
  put32(p, static_cast<std::uint32_t>(granule));
  put32(p, static_cast<std::uint32_t>(granule >> 32));
  put32(p, 1);  // serial
  put32(p, 0);  // sequence
  put32(p, 0);  // checksum (not checked)
  // One segment, with its length in the next byte. In Ogg a length of 255 means the packet goes
  // on, so packets here must stay shorter than that.
  p += '\1';
  p += static_cast<char>(packet.size());
  return p + packet;
}

std::string vorbis(std::uint32_t rate, std::uint64_t lastGranule) {
  // The packet type byte and "vorbis" make seven bytes; a Vorbis header is known by them.
  std::string ident("\x01vorbis", 7);
  put32(ident, 0);  // version
  ident += '\2';    // channels
  put32(ident, rate);
  ident += std::string(15, '\0');
  // A position of all ones means that no packet ends on the page. One such page stands before the
  // real last position and one after it, so a reader that simply takes the final page gets a wrong
  // length.
  return page(0, ident) + page(~std::uint64_t{0}, "continued") + page(lastGranule, "audio") +
         page(~std::uint64_t{0}, "unfinished");
}

// Length is last position over rate: 44100 / 22050 is 2 s and 11025 / 44100 is 0.25 s. The refused
// files are a WAV, an Ogg holding Opus, a rate of 0 that cannot be divided by, and a file cut 2
// bytes into its first packet, after the 28-byte page header.
TEST(OggLength, FromTheRateAndTheLastPosition) {
  SceneFolder folder;
  struct Case {
    const char* name;
    std::string bytes;
    double seconds;  // < 0: refused
  } cases[] = {
      {"two.ogg", vorbis(22050, 44100), 2.0},
      {"short.ogg", vorbis(44100, 11025), 0.25},
      {"riff.ogg", media_test::wavBytes(0.1), -1},
      {"opus.ogg", page(0, "OpusHead........") + page(480, "x"), -1},
      {"zero-rate.ogg", vorbis(0, 100), -1},
      {"cut.ogg", vorbis(22050, 44100).substr(0, 30), -1},
  };
  for (const Case& c : cases) {
    folder.writeFile(c.name, c.bytes);
    double seconds = -1;
    std::string error;
    bool ok = engine::readOggLength(folder.path() + "/" + c.name, seconds, error);
    EXPECT_EQ(ok, c.seconds >= 0) << c.name << ": " << error;
    if (ok) {
      EXPECT_NEAR(seconds, c.seconds, 1e-9) << c.name;
    } else {
      EXPECT_FALSE(error.empty()) << c.name;
    }
  }
  double seconds = 0;
  std::string error;
  EXPECT_FALSE(engine::readOggLength(folder.path() + "/missing.ogg", seconds, error));
}

TEST(OggLength, AnOggBesideTheNamedWavIsTheClip) {
  SceneFolder folder;
  folder.writeFile("sounds/tune.ogg", vorbis(22050, 33075));
  folder.writeFile("sounds/both.wav", media_test::wavBytes(0.5));
  // Nine seconds against the WAV's 0.5, so the length tells which of the two files was read.
  folder.writeFile("sounds/both.ogg", vorbis(22050, 22050 * 9));
  auto engine = testing_support::makeEngine(folder);
  std::string error;
  // 33075 / 22050 is 1.5 s; value_or(-1) turns a failure into a plain mismatch that prints the
  // error.
  EXPECT_NEAR(engine::soundClipSeconds(*engine, "sounds/tune.wav", error).value_or(-1), 1.5, 1e-9) << error;
  EXPECT_EQ(engine::soundFilePath(*engine, "sounds/tune.wav"), folder.path() + "/sounds/tune.ogg");
  // The WAV file wins when it is there.
  EXPECT_NEAR(engine::soundClipSeconds(*engine, "sounds/both.wav", error).value_or(-1), 0.5, 1e-9) << error;
  EXPECT_EQ(engine::soundFilePath(*engine, "sounds/both.wav"), folder.path() + "/sounds/both.wav");
  EXPECT_FALSE(engine::soundClipSeconds(*engine, "sounds/none.wav", error).has_value());
  EXPECT_NE(error.find("no sound file"), std::string::npos) << error;
}

}  // namespace
