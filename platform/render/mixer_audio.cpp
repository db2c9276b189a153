/*
 * Plays sounds through SDL_mixer channels, with a queue in front for the time the device is still
 * opening. Until then play(), stop() and playOneShot() edit waiting_; the first ready() after the
 * opener thread finishes joins it and replays the queue. From then on start() fetches the cached
 * chunk, takes a channel and records who holds it. owners_ and music_ are indexed by channel and
 * must grow together with the mixer's channel count. The queue, maps and vectors have no lock, so
 * callers must stay on one thread.
 */
#include "platform/render/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/engine.h"
#include "platform/media/audio.h"
#include "platform/media/audio_source.h"

namespace engine {

namespace {

constexpr int kChannels = 32;

// A plain counter, changed only in chunk() and the destructor, neither of which runs on the opener
// thread.
std::size_t& heldChunks() {
  static std::size_t held = 0;
  return held;
}

int mixVolume(float volume) {
  // Clamped before scaling to the mixer's 0 to 128: 0.5 gives 64, and 1.7 gives 128.
  return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}

}  // namespace

MixerAudio::MixerAudio(Log& log, Opening opening) : log_(log) {
  if (opening == Opening::Now) {
    std::string why;
    bool ok = openDevice(why);
    opened(ok, why);
    return;
  }
  // The thread writes only the opener fields; logging and channel setup wait for opened(), after
  // the join. It captures this, so the destructor has to join it before the members go.
  opener_ = std::thread([this] {
    openerOk_ = openDevice(openerWhy_);
    SDL_TLSCleanup();  // SDL keeps per-thread state (its error text); this thread ends here
    openerDone_.store(true, std::memory_order_release);
  });
}

bool MixerAudio::openDevice(std::string& why) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
    return false;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    // Copied before the subsystem is shut down, which could change SDL's error text. Undoing the
    // init here means a failed opening leaves nothing for the destructor to release.
    why = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

void MixerAudio::opened(bool ok, const std::string& why) {
  open_ = ok;
  if (!open_) {
    log_.info("audio: no audio device (" + why + "); the game goes on without sound");
    return;
  }
  Mix_AllocateChannels(kChannels);
  owners_.assign(kChannels, nullptr);
  music_.assign(kChannels, false);
}

bool MixerAudio::ready() {
  // A joinable opener_ means the opening has not been settled yet. This polls without blocking,
  // unlike finishOpening(), which waits in join().
  if (!opener_.joinable()) return true;
  if (!openerDone_.load(std::memory_order_acquire)) return false;
  settle();
  return true;
}

void MixerAudio::finishOpening() {
  if (opener_.joinable()) settle();
}

void MixerAudio::settle() {
  // Joining comes first: it makes the opener's results readable and opener_ no longer joinable, so
  // the play() calls below start their sounds instead of queueing them again.
  opener_.join();
  opened(openerOk_, openerWhy_);
  std::vector<Request> waiting;
  waiting.swap(waiting_);
  for (const Request& r : waiting) {
    if (r.kind == Request::OneShot) {
      if (open_) start(nullptr, r.file, r.volume, 0);
    } else {
      // The source is read only now, for its volume and music flag, so one that goes away while
      // queued must be passed to stop() first.
      play(*r.source, r.file, r.kind == Request::Loop);
    }
  }
}

MixerAudio::~MixerAudio() {
  // Destroying a joinable thread would end the process. settle() is not used, so sounds still
  // waiting are dropped, but opened() must run for open_ to say whether there is a device to
  // close.
  if (opener_.joinable()) {
    opener_.join();
    opened(openerOk_, openerWhy_);
  }
  if (!open_) return;
  // Silence every channel before freeing the chunks they play from.
  Mix_HaltChannel(-1);
  for (auto& [file, c] : chunks_)
    if (c) {
      Mix_FreeChunk(c);
      --heldChunks();
    }
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudio::chunk(const std::string& file) {
  if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
  Mix_Chunk* c = Mix_LoadWAV(file.c_str());
  if (!c) log_.warning("audio: cannot load " + file + ": " + Mix_GetError());
  chunks_[file] = c;  // a failure is remembered too: one warning per file
  if (c) ++heldChunks();
  return c;
}

// Answers the channel, or -1 when the file cannot be loaded or played. A null owner marks a
// one-shot, which counts as an effect for pauseEffects(). loops is 0 for once and -1 for endless.
int MixerAudio::start(const AudioSource* owner, const std::string& file, float volume, int loops) {
  Mix_Chunk* c = chunk(file);
  if (!c) return -1;
  int channel = Mix_PlayChannel(-1, c, loops);
  if (channel < 0) {
    // Every channel is busy: take more rather than drop the sound.
    int more = Mix_AllocateChannels(-1) * 2;
    // Asking for -1 channels only reports the count, so 32 busy channels become 64. Both vectors
    // must follow, or the writes below would run past their ends.
    Mix_AllocateChannels(more);
    owners_.resize(static_cast<std::size_t>(more), nullptr);
    music_.resize(static_cast<std::size_t>(more), false);
    channel = Mix_PlayChannel(-1, c, loops);
    if (channel < 0) return -1;
  }
  // A channel keeps the volume of its previous sound, so it is set for each start.
  Mix_Volume(channel, mixVolume(volume));
  owners_[static_cast<std::size_t>(channel)] = owner;
  // Noted now: the source may be gone by the time the game pauses.
  music_[static_cast<std::size_t>(channel)] = owner && owner->music;
  return channel;
}

void MixerAudio::pauseEffects(bool paused) {
  if (!ready() || !open_) return;
  if (!paused) {
    for (int channel : pausedChannels_) Mix_Resume(channel);
    pausedChannels_.clear();
    return;
  }
  for (std::size_t i = 0; i < music_.size(); ++i) {
    int channel = static_cast<int>(i);
    // Mix_Playing also counts paused channels, hence the second test: pausing twice lists no
    // channel twice.
    if (music_[i] || !Mix_Playing(channel) || Mix_Paused(channel)) continue;
    Mix_Pause(channel);
    pausedChannels_.push_back(channel);
  }
}

void MixerAudio::play(const AudioSource& source, const std::string& file, bool loop) {
  if (!ready()) {
    // A newer request replaces the source's queued one, as stop() does below once the device is
    // up. The queued volume of 0 goes unused, since play() takes the source's own.
    std::erase_if(waiting_,
                  [&](const Request& r) { return r.source == &source && r.kind != Request::OneShot; });
    waiting_.push_back({loop ? Request::Loop : Request::Play, &source, file, 0});
    return;
  }
  if (!open_) return;
  stop(source);
  int channel = start(&source, file, source.volume, loop ? -1 : 0);
  if (channel >= 0) channels_[&source] = channel;
}

void MixerAudio::stop(const AudioSource& source) {
  if (!ready()) {
    std::erase_if(waiting_, [&](const Request& r) { return r.source == &source; });  // one-shots have none
    return;
  }
  if (!open_) return;
  auto it = channels_.find(&source);
  if (it == channels_.end()) return;
  // The channel may have finished and gone to another sound since.
  auto channel = static_cast<std::size_t>(it->second);
  if (channel < owners_.size() && owners_[channel] == &source) {
    Mix_HaltChannel(it->second);
    owners_[channel] = nullptr;
  }
  channels_.erase(it);
}

void MixerAudio::playOneShot(const AudioSource&, const std::string& file, float volume) {
  if (!ready()) {
    waiting_.push_back({Request::OneShot, nullptr, file, volume});
    return;
  }
  if (!open_) return;
  start(nullptr, file, volume, 0);
}

std::size_t MixerAudio::heldSounds() { return heldChunks(); }

void installMixerAudio(Engine& engine, MixerAudio::Opening opening) {
  // Without an Audio system no mixer is made, so the device is not opened either.
  if (Audio* audio = engine.system<Audio>())
    audio->setBackend(std::make_unique<MixerAudio>(engine.log(), opening));
}

}  // namespace engine
