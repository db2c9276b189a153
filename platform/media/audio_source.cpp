/*
 * Keeps the playing state of one sound source from the clip's length and a clock, so the state
 * holds with or without a backend to make it audible. play checks the source, the clip and muting,
 * then sets the state, records the sound and tells the backend. A clip's end is not signalled:
 * isPlaying works it out from the time passed. A loop silenced by muting is remembered in held_,
 * and mutingChanged starts it again when the sound comes back.
 */
#include "platform/media/audio_source.h"

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/media/audio.h"

namespace engine {

namespace {

AudioBackend* backendOf(Engine& engine) {
  Audio* audio = engine.system<Audio>();
  return audio ? audio->backend() : nullptr;
}

}  // namespace

bool AudioSource::muted() const {
  const Audio* audio = engine().system<Audio>();
  // Without the audio module nothing counts as muted.
  return audio && (music ? audio->musicMuted() : audio->effectsMuted());
}

// Music runs on real time and effects on game time, so a paused game stops the progress of effects
// but not of music.
double AudioSource::now() const { return music ? engine().clock().realTime() : engine().clock().time(); }

bool AudioSource::canPlay(std::string_view what) {
  if (isActiveAndEnabled()) return true;
  engine().log().warning("cannot " + std::string(what) + " on the disabled or inactive audio source of \"" +
                         object().name() + "\"");
  return false;
}

void AudioSource::play() {
  if (!canPlay("play")) return;
  if (clip.empty()) {
    engine().log().warning("the audio source of \"" + object().name() + "\" has no clip to play");
    return;
  }
  std::string error;
  std::optional<double> seconds = soundClipSeconds(engine(), clip, error);
  if (!seconds) {
    engine().log().warning("the audio source of \"" + object().name() + "\" cannot play: " + error);
    return;
  }
  if (muted()) {
    // stop() clears held_, so it must run before the next line sets it. A muted loop waits for
    // unmuting, while a muted single sound is dropped.
    if (playing_) stop();
    held_ = loop;
    return;
  }
  held_ = false;
  playing_ = true;
  // A copy, so a later change to the loop field does not alter the sound already running.
  looping_ = loop;
  startedAt_ = now();
  length_ = *seconds;
  engine().log().record("sound", {{"object", object().name()}, {"clip", clip}});
  if (AudioBackend* backend = backendOf(engine()))
    backend->play(*this, soundFilePath(engine(), clip), looping_);
}

void AudioSource::stop() {
  held_ = false;
  // Asked before playing_ is cleared. A clip that has run out still has playing_ set, so the
  // backend is told to stop, but no "sound-stop" is recorded.
  bool was = isPlaying();
  if (playing_)
    if (AudioBackend* backend = backendOf(engine())) backend->stop(*this);
  playing_ = false;
  if (was) engine().log().record("sound-stop", {{"object", object().name()}});
}

bool AudioSource::isPlaying() const {
  if (!playing_) return false;
  if (looping_) return true;
  // A 1.5 second clip started at 2.0 plays until 3.5, less the tolerance for rounding.
  return now() < startedAt_ + length_ - kTimeEpsilon;
}

void AudioSource::mutingChanged() {
  if (muted()) {
    if (!isPlaying()) return;
    // Saved first because stop() clears held_. Only a loop is held, so a single sound cut off by
    // muting does not return.
    bool wasLoop = looping_;
    stop();
    held_ = wasLoop;
  } else if (held_ && isActiveAndEnabled()) {
    // The loop starts from its beginning, not from where it was muted.
    play();
  }
}

void AudioSource::playOneShot(std::string_view oneShotClip, float volumeScale) {
  if (!canPlay("play a one-shot")) return;
  std::string chosen(oneShotClip.empty() ? std::string_view(clip) : oneShotClip);
  if (chosen.empty()) {
    engine().log().warning("the audio source of \"" + object().name() + "\" has no clip for a one-shot");
    return;
  }
  std::string error;
  if (!soundClipSeconds(engine(), chosen, error)) {
    engine().log().warning("the audio source of \"" + object().name() +
                           "\" cannot play a one-shot: " + error);
    return;
  }
  // Tested after the clip, so a bad one is warned about even while muted. A one-shot leaves
  // playing_ and the start time alone, so isPlaying does not report it.
  if (muted()) return;
  engine().log().record("sound", {{"object", object().name()}, {"clip", chosen}, {"oneShot", true}});
  if (AudioBackend* backend = backendOf(engine()))
    backend->playOneShot(*this, soundFilePath(engine(), chosen), volume * volumeScale);
}

double AudioSource::playingTime() const { return isPlaying() ? now() - startedAt_ : 0; }

double AudioSource::clipLength() const { return length_; }

void AudioSource::fields(FieldVisitor& v) {
  v("clip", clip);
  v("volume", volume);
  v("loop", loop);
  v("playAtStart", playAtStart);
  v("music", music);
}

// The saved fields plus the live state, which goes to the visitor as local copies, so the source's
// own state is out of its reach.
void AudioSource::observe(FieldVisitor& v) {
  fields(v);
  bool playing = isPlaying();
  float time = static_cast<float>(playingTime());
  float length = static_cast<float>(length_);
  v("playing", playing);
  v("playingTime", time);
  v("clipLength", length);
}

Component::FieldError AudioSource::checkFields() const {
  if (volume < 0 || volume > 1) return {"volume", "expected a number from 0 to 1"};
  if (clip.empty()) {
    if (playAtStart) return {"playAtStart", "playing at start needs a clip"};
    return {};
  }
  if (auto err = checkSoundClip(engine(), clip); !err.empty()) return {"clip", err};
  return {};
}

void AudioSource::onEnable() {
  // Playing at start happens once: switching the source off and on again does not repeat it.
  if (startedOnce_ || !playAtStart) return;
  startedOnce_ = true;
  if (!clip.empty()) play();
}

// Hidden or switched off, a source falls silent; that is no stop() of the
// game's, so the trace gets no "sound-stop".
void AudioSource::onDisable() {
  // A loop held by muting is forgotten here, so unmuting later does not start it.
  held_ = false;
  if (!playing_) return;
  if (AudioBackend* backend = backendOf(engine())) backend->stop(*this);
  playing_ = false;
}

}  // namespace engine
