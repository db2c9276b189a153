/*
 * Fills a JSON reply with the texture count, texture bytes and sound count that TextureCache and
 * MixerAudio report.
 */
#include "platform/render/render_stats.h"

#include "platform/render/mixer_audio.h"
#include "platform/render/texture_cache.h"

namespace engine {

void reportRenderStats(nlohmann::json& reply) {
  TextureCache::Totals t = TextureCache::totals();
  reply["textures"] = t.textures;
  reply["textureBytes"] = t.bytes;
  reply["sounds"] = MixerAudio::heldSounds();
}

}  // namespace engine
