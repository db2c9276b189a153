// Sound aloud with SDL2_mixer: the audio backend of the media module for
// windowed runs. One Mix_Chunk per WAV file, loaded once; each audio
// source plays on a channel of its own, and looping sources (music) loop
// their chunk until stopped. With no audio device (Xvfb, CI) it stays
// silent after one log line.
//
// Opening the device can take a tenth of a second, so the game may open
// it in the background: what is asked meanwhile waits and is played, in
// order, in the first frame after the device is up.
#pragma once

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/media/audio_backend.h"

struct Mix_Chunk;

namespace engine {

class Engine;
class Log;

class MixerAudio : public AudioBackend {
 public:
  enum class Opening { Now, InBackground };
  explicit MixerAudio(Log& log, Opening opening = Opening::Now);
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  bool deviceOpen() const { return open_; }
  bool opening() const { return opener_.joinable(); }
  // Sound files held by every mixer of the process, for the memory statistics.
  static std::size_t heldSounds();

  void play(const AudioSource& source, const std::string& file, bool loop) override;
  void stop(const AudioSource& source) override;
  void playOneShot(const AudioSource& source, const std::string& file, float volume) override;
  void pauseEffects(bool paused) override;
  void update() override { ready(); }
  void finishOpening() override;

 private:
  struct Request {
    enum Kind { Play, Loop, OneShot } kind;
    const AudioSource* source;  // none for one-shots: they outlive their source
    std::string file;
    float volume;
  };
  static bool openDevice(std::string& why);  // on any thread
  void opened(bool ok, const std::string& why);
  bool ready();   // false while the device is still being opened
  void settle();  // once the opener is done or about to be: its answer, and what waited
  Mix_Chunk* chunk(const std::string& file);
  int start(const AudioSource* owner, const std::string& file, float volume, int loops);

  Log& log_;
  bool open_ = false;
  std::thread opener_;
  std::atomic<bool> openerDone_{false};
  bool openerOk_ = false;
  std::string openerWhy_;
  std::vector<Request> waiting_;  // asked while the device was being opened
  std::map<std::string, Mix_Chunk*, std::less<>> chunks_;
  std::map<const AudioSource*, int> channels_;  // what play() started, by source
  std::vector<const AudioSource*> owners_;      // by channel: whose play() holds it
  std::vector<bool> music_;                     // by channel: it plays music
  std::vector<int> pausedChannels_;             // effects held by pauseEffects(true)
};

// Gives the engine's Audio system a MixerAudio backend, when the media
// module is installed; the device is opened here, or in the background.
void installMixerAudio(Engine& engine, MixerAudio::Opening opening = MixerAudio::Opening::Now);

}  // namespace engine
