// The audio device opened in the background: sounds asked for before it is
// up wait and play once it is, in order; one stopped meanwhile never plays.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/core/engine.h"
#include "platform/core/trace_event.h"
#include "platform/media/audio_source.h"
#include "platform/render/mixer_audio.h"

namespace {

const std::string kSounds = BIRYANI_SOURCE_DIR "/scenes/sounds/";

void waitUntilOpen(engine::MixerAudio& mixer) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (mixer.opening() && std::chrono::steady_clock::now() < until) {
    mixer.update();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

TEST(MixerAudioInBackground, SoundsAskedForMeanwhilePlayOnceTheDeviceIsUp) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::Engine e;
  e.log().setEcho(nullptr);
  engine::Object& o = e.create("Speaker");
  auto& music = o.add<engine::AudioSource>();
  auto& voice = o.add<engine::AudioSource>();
  auto& gone = o.add<engine::AudioSource>();
  {
    engine::MixerAudio mixer(e.log(), engine::MixerAudio::Opening::InBackground);
    mixer.play(music, kSounds + "music_menu.wav", true);
    // Sounds of a second or more: the dummy device plays in real time once
    // open, and a short click could end while a busy machine holds this thread.
    mixer.play(voice, kSounds + "pop.wav", false);
    mixer.play(voice, kSounds + "fry.wav", false);  // replaces the pop
    mixer.playOneShot(voice, kSounds + "served.wav", 1);
    mixer.play(gone, kSounds + "pop.wav", false);
    mixer.stop(gone);
    waitUntilOpen(mixer);
    ASSERT_FALSE(mixer.opening());
    ASSERT_TRUE(mixer.deviceOpen()) << SDL_GetError();
    EXPECT_EQ(Mix_Playing(-1), 3);  // the music, the frying and the one-shot
    mixer.stop(music);
    EXPECT_EQ(Mix_Playing(-1), 2);
  }
  unsetenv("SDL_AUDIODRIVER");
}

TEST(MixerAudioInBackground, NoDeviceIsOneLineOnceKnown) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  engine::Engine e;
  e.log().setEcho(nullptr);
  engine::Object& o = e.create("Speaker");
  auto& music = o.add<engine::AudioSource>();
  {
    engine::MixerAudio mixer(e.log(), engine::MixerAudio::Opening::InBackground);
    mixer.play(music, kSounds + "music_menu.wav", true);
    waitUntilOpen(mixer);
    EXPECT_FALSE(mixer.deviceOpen());
    mixer.playOneShot(music, kSounds + "click.wav", 1);
  }
  int lines = 0;
  for (auto& ev : e.log().events())
    if (ev.fields.dump().find("no audio device") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
