// A sound on an object: one clip it plays, stops and asks about, plus
// one-shots over the top (button clicks). Headless, "playing" lasts as long
// as the clip's WAV header says; the Audio backend, when there is one, plays
// it aloud.
//
// The trace gets "sound" {object, clip} for every play and one-shot, and
// "sound-stop" {object} when stop() ends a sound that was playing.
//
// Effects run on game time: while the game is paused they hold where they
// are and go on when it resumes. Music runs on real time and plays on. The
// player may silence either (Audio::setEffectsMuted, setMusicMuted): a muted
// sound plays nothing and leaves no trace; a looping one (the music, a
// running tap) falls silent and starts again when it is let back on.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/component.h"

namespace engine {

class AudioSource : public Component {
 public:
  std::string clip;          // WAV file under the scenes folder, e.g. "sounds/pop.wav"
  float volume = 1;          // 0 to 1, read when a play starts
  bool loop = false;         // read when a play starts; a looping clip plays until stopped
  bool playAtStart = false;  // play when first enabled and active
  bool music = false;        // background music rather than an effect (see above)

  // Plays clip from its beginning (again, when it plays already). A source
  // that is disabled or inactive plays nothing and writes a warning.
  void play();
  // Ends the clip play() started; one-shots run on.
  void stop();
  bool isPlaying() const;
  // Plays the given clip (the source's own when empty) over whatever plays.
  void playOneShot(std::string_view oneShotClip = {}, float volumeScale = 1);

  double playingTime() const;  // seconds since play() while playing, else 0
  double clipLength() const;   // of the clip last played, seconds

  // The sound settings changed (Audio calls it on every source).
  void mutingChanged();

  void fields(FieldVisitor& v) override;
  void observe(FieldVisitor& v) override;
  FieldError checkFields() const override;
  void onEnable() override;
  void onDisable() override;

 private:
  bool canPlay(std::string_view what);
  bool muted() const;
  double now() const;
  bool playing_ = false;
  bool held_ = false;  // a loop asked to play while muted: it starts when let back on  // play() ran and
                       // neither stop() nor a disable came since
  bool looping_ = false;
  bool startedOnce_ = false;
  double startedAt_ = 0;
  double length_ = 0;
};

}  // namespace engine
