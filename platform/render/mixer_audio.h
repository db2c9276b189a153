// Sound aloud with SDL2_mixer: the audio backend of the media module for
// windowed runs. One Mix_Chunk per WAV file, loaded once; each audio
// source plays on a channel of its own, and looping sources (music) loop
// their chunk until stopped. With no audio device (Xvfb, CI) it stays
// silent after one log line.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/media/audio_backend.h"

struct Mix_Chunk;

namespace engine {

class Engine;
class Log;

class MixerAudio : public AudioBackend {
 public:
  explicit MixerAudio(Log& log);
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  bool deviceOpen() const { return open_; }
  // Sound files held by every mixer of the process, for the memory statistics.
  static std::size_t heldSounds();

  void play(const AudioSource& source, const std::string& file, bool loop) override;
  void stop(const AudioSource& source) override;
  void playOneShot(const AudioSource& source, const std::string& file, float volume) override;

 private:
  Mix_Chunk* chunk(const std::string& file);
  int start(const AudioSource* owner, const std::string& file, float volume, int loops);

  Log& log_;
  bool open_ = false;
  std::map<std::string, Mix_Chunk*, std::less<>> chunks_;
  std::map<const AudioSource*, int> channels_;  // what play() started, by source
  std::vector<const AudioSource*> owners_;      // by channel: whose play() holds it
};

// Gives the engine's Audio system a MixerAudio backend, when the media
// module is installed; the device is opened here.
void installMixerAudio(Engine& engine);

}  // namespace engine
