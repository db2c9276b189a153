// The length of a sound clip, read from its WAV header. Headless runs have
// no audio device, yet a sound must stop "playing" when its clip would end.
#pragma once

#include <string>

namespace engine {

struct WavInfo {
  double seconds = 0;
  int sampleRate = 0;
  int channels = 0;
  int bitsPerSample = 0;
};

// Reads a RIFF/WAVE file with PCM samples. Returns false and fills error
// (without the file name) when the file is missing or not such a file.
bool readWavHeader(const std::string& path, WavInfo& info, std::string& error);

}  // namespace engine
