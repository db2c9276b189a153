// The audio module: clip lengths (read once per file) and the backend that
// plays sound. Reached as engine.system<Audio>().
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/system.h"
#include "platform/media/audio_backend.h"

namespace engine {

class Engine;

class Audio : public System {
 public:
  explicit Audio(Engine& engine) : engine_(engine) {}

  // The front end's mixer; null (the default) plays nothing aloud.
  void setBackend(std::unique_ptr<AudioBackend> backend) { backend_ = std::move(backend); }
  AudioBackend* backend() const { return backend_.get(); }

  void animate() override;

  // The player's sound settings; every source hears of a change at once.
  void setEffectsMuted(bool muted);
  void setMusicMuted(bool muted);
  bool effectsMuted() const { return effectsMuted_; }
  bool musicMuted() const { return musicMuted_; }

  // A clip is a WAV file path relative to the scenes folder ("sounds/pop.wav").
  std::string filePath(std::string_view clip) const;
  // The message for a clip a scene file may not name, or empty.
  std::string checkClip(std::string_view clip) const;
  // The clip's length in seconds; nullopt with the message in error.
  std::optional<double> clipSeconds(std::string_view clip, std::string* error = nullptr) const;

 private:
  struct Entry {
    double seconds = 0;
    std::string error;  // empty when the header was read
  };
  Entry entry(std::string_view clip) const;

  void mutingChanged();

  Engine& engine_;
  std::unique_ptr<AudioBackend> backend_;
  bool effectsMuted_ = false, musicMuted_ = false;
  bool effectsPaused_ = false;                                  // what the backend was last told
  mutable std::map<std::string, double, std::less<>> lengths_;  // clips read so far
};

// The same for a clip field of any component (a button's sounds, ...); they
// work whether or not the audio module is installed.
std::string checkSoundClip(const Engine& engine, std::string_view clip);
std::optional<double> soundClipSeconds(const Engine& engine, std::string_view clip, std::string& error);
std::string soundFilePath(const Engine& engine, std::string_view clip);

}  // namespace engine
