// Where sound is actually heard. Headless runs have none: audio sources keep
// their own playing state from the clip lengths. The windowed front end
// plugs in its mixer through this face.
#pragma once

#include <string>

namespace engine {

class AudioSource;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // Plays file (a full path) for source from its beginning, at the source's
  // volume, replacing whatever that source played before.
  virtual void play(const AudioSource& source, const std::string& file, bool loop) = 0;
  // Stops what play() started for source; the source may be going away.
  virtual void stop(const AudioSource& source) = 0;
  // A sound over the top of anything the source plays; it runs to its end.
  virtual void playOneShot(const AudioSource& source, const std::string& file, float volume) = 0;
  // Pauses or resumes every sound but the music (sources marked music):
  // the game is paused or resumed. Sounds started while paused play.
  virtual void pauseEffects(bool paused) { (void)paused; }
  // Once a frame, for a backend whose device comes up while the game runs.
  virtual void update() {}
  // Waits until such a device is up or known to be missing, and plays what
  // was asked meanwhile: a driven run then logs the answer at a fixed frame.
  virtual void finishOpening() {}
};

}  // namespace engine
