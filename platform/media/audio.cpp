#include "platform/media/audio.h"

#include <filesystem>

#include "platform/core/engine.h"
#include "platform/core/scene_path.h"
#include "platform/media/audio_source.h"
#include "platform/media/ogg_length.h"
#include "platform/media/wav_header.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// A clip names its WAV file. A build may ship the sound as Ogg Vorbis
// beside that name instead (the web build does): that file is then used.
// A path the file system cannot look at (a part over 255 bytes, a loop of
// links) counts as no file.
bool isFile(const fs::path& file) {
  std::error_code ec;
  return fs::is_regular_file(file, ec);
}

fs::path clipFile(const Engine& engine, std::string_view clip) {
  fs::path file = fs::path(engine.settings().scenesDir) / clip;
  if (file.extension() == ".wav" && !isFile(file)) {
    fs::path ogg = fs::path(file).replace_extension(".ogg");
    if (isFile(ogg)) return ogg;
  }
  return file;
}

// Only paths inside the scenes folder: the game ships that folder and nothing else.
std::string checkPath(const Engine& engine, std::string_view clip) {
  if (clip.empty()) return "no clip named";
  if (std::string why = whyOutsideScenes(engine.settings().scenesDir, clip); !why.empty()) return why;
  if (!isFile(clipFile(engine, clip)))
    return "no sound file \"" + std::string(clip) + "\" under " + engine.settings().scenesDir;
  return {};
}

std::string readLength(const Engine& engine, std::string_view clip, double& seconds) {
  if (auto err = checkPath(engine, clip); !err.empty()) return err;
  fs::path file = clipFile(engine, clip);
  std::string why;
  if (file.extension() == ".ogg") {
    if (!readOggLength(file.string(), seconds, why))
      return "sound file \"" + file.filename().string() + "\" is not an Ogg Vorbis file: " + why;
    return {};
  }
  WavInfo info;
  if (!readWavHeader(file.string(), info, why))
    return "sound file \"" + std::string(clip) + "\" is not a PCM WAV file: " + why;
  seconds = info.seconds;
  return {};
}

}  // namespace

void Audio::animate() {
  if (!backend_) return;
  backend_->update();
  // Effects hold while the game is paused; the music plays on.
  if (bool paused = engine_.clock().paused(); paused != effectsPaused_) {
    effectsPaused_ = paused;
    backend_->pauseEffects(paused);
  }
}

void Audio::setEffectsMuted(bool muted) {
  if (muted == effectsMuted_) return;
  effectsMuted_ = muted;
  mutingChanged();
}

void Audio::setMusicMuted(bool muted) {
  if (muted == musicMuted_) return;
  musicMuted_ = muted;
  mutingChanged();
}

void Audio::mutingChanged() {
  for (AudioSource* source : engine_.findComponents<AudioSource>()) source->mutingChanged();
}

std::string Audio::filePath(std::string_view clip) const { return soundFilePath(engine_, clip); }

// Failures are not kept: a file written later is found on the next try.
Audio::Entry Audio::entry(std::string_view clip) const {
  if (auto it = lengths_.find(clip); it != lengths_.end()) return {it->second, {}};
  Entry e;
  e.error = readLength(engine_, clip, e.seconds);
  if (e.error.empty()) lengths_.emplace(std::string(clip), e.seconds);
  return e;
}

std::string Audio::checkClip(std::string_view clip) const { return entry(clip).error; }

std::optional<double> Audio::clipSeconds(std::string_view clip, std::string* error) const {
  Entry e = entry(clip);
  if (!e.error.empty()) {
    if (error) *error = e.error;
    return std::nullopt;
  }
  return e.seconds;
}

std::string checkSoundClip(const Engine& engine, std::string_view clip) {
  std::string error;
  soundClipSeconds(engine, clip, error);
  return error;
}

std::optional<double> soundClipSeconds(const Engine& engine, std::string_view clip, std::string& error) {
  error.clear();
  if (const Audio* audio = engine.system<Audio>()) return audio->clipSeconds(clip, &error);
  double seconds = 0;
  if (error = readLength(engine, clip, seconds); !error.empty()) return std::nullopt;
  return seconds;
}

std::string soundFilePath(const Engine& engine, std::string_view clip) {
  return clipFile(engine, clip).string();
}

}  // namespace engine
