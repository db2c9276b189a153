// Project settings of the 2D physics world, read from the "physics2d" entry
// of scenes/project.json (layer names come from its "layers" list):
//
//   "physics2d": {
//     "gravity": [0, -9.81],               world units per second squared
//     "ignoredCollisions": [["Gas", "Gas"]],
//                                          layer pairs whose colliders pass through each other;
//                                          every pair not listed collides
//     "raycastLayers": ["Default", "Gas"], what a ray cast or a press tests when given no
//                                          mask (all layers when absent)
//     "queriesHitTriggers": true,          ray casts and presses see trigger colliders
//     "queriesStartInColliders": true      a ray that starts inside a collider hits it at
//                                          distance 0
//   }
//
// Every entry is optional; the values shown are the defaults except for the
// two lists.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/math.h"

namespace engine {

// One bit per physics layer, bit i for layer index i.
using LayerMask = std::uint32_t;
constexpr LayerMask kAllLayers = ~LayerMask{0};
constexpr int kMaxLayers = 32;

inline LayerMask layerBit(int layer) {
  return layer >= 0 && layer < kMaxLayers ? LayerMask{1} << layer : LayerMask{0};
}

struct PhysicsSettings {
  Vec2 gravity{0, -9.81f};
  std::array<LayerMask, kMaxLayers> collides;  // bit b of collides[a]: layers a and b collide
  LayerMask raycastLayers = kAllLayers;
  bool queriesHitTriggers = true;
  bool queriesStartInColliders = true;

  PhysicsSettings() { collides.fill(kAllLayers); }
  // Layers outside the table (set by code to any number) collide with everything.
  bool layersCollide(int a, int b) const {
    if (a < 0 || a >= kMaxLayers || b < 0 || b >= kMaxLayers) return true;
    return (collides[a] >> b) & 1;
  }
};

// Fills out from the project document; an error message naming the entry, or
// empty. On error out keeps the defaults.
std::string readPhysicsSettings(const nlohmann::json& project, const std::vector<std::string>& layers,
                                PhysicsSettings& out);

}  // namespace engine
