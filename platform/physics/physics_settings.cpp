/*
 * Turns the physics2d entry of the project document into a PhysicsSettings, checking the JSON type
 * of a value before reading it. Layer names become indexes through Reader, which keeps the message
 * for a name it cannot resolve. Values gather in a local copy that is assigned to out at the very
 * end, so the first error stops the reading with out untouched.
 */
#include "platform/physics/physics_settings.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {

using nlohmann::json;

struct Reader {
  const std::vector<std::string>& layers;
  std::string error;

  // Returns the index of the name in layers, or -1 with error set. If a name is listed twice, the
  // first index wins.
  int layer(const json& name, const std::string& where) {
    if (!name.is_string()) {
      error = where + ": expected a layer name";
      return -1;
    }
    for (std::size_t i = 0; i < layers.size(); ++i)
      if (layers[i] == name.get<std::string>()) return static_cast<int>(i);
    error = where + ": no layer named \"" + name.get<std::string>() + "\" in \"layers\"";
    return -1;
  }
};

}  // namespace

std::string readPhysicsSettings(const json& project, const std::vector<std::string>& layers,
                                PhysicsSettings& out) {
  const std::string prefix = "project.json: physics2d";
  // Indexes become bits of a 32-bit mask and positions in collides, so a 33rd layer would have
  // neither. This is checked even when there is no physics2d entry.
  if (layers.size() > static_cast<std::size_t>(kMaxLayers))
    return "project.json: \"layers\" holds " + std::to_string(layers.size()) +
           " names; physics allows at most " + std::to_string(kMaxLayers);
  if (!project.is_object() || !project.contains("physics2d")) return {};
  const json& p = project["physics2d"];
  if (!p.is_object()) return prefix + ": expected an object";

  static const char* const kKnown[] = {"gravity", "ignoredCollisions", "raycastLayers", "queriesHitTriggers",
                                       "queriesStartInColliders"};
  for (auto it = p.begin(); it != p.end(); ++it) {
    bool known = false;
    for (const char* k : kKnown) known = known || it.key() == k;
    if (!known) return prefix + "." + it.key() + ": unknown setting";
  }

  PhysicsSettings s;
  Reader reader{layers, {}};
  if (auto g = p.find("gravity"); g != p.end()) {
    if (!g->is_array() || g->size() != 2 || !(*g)[0].is_number() || !(*g)[1].is_number())
      return prefix + ".gravity: expected [x, y]";
    s.gravity = {(*g)[0].get<float>(), (*g)[1].get<float>()};
  }
  if (auto list = p.find("ignoredCollisions"); list != p.end()) {
    const std::string where = prefix + ".ignoredCollisions";
    if (!list->is_array()) return where + ": expected a list of [layer, layer] pairs";
    for (std::size_t i = 0; i < list->size(); ++i) {
      const json& pair = (*list)[i];
      std::string at = where + "[" + std::to_string(i) + "]";
      if (!pair.is_array() || pair.size() != 2) return at + ": expected a pair [layer, layer]";
      int a = reader.layer(pair[0], at);
      // The second name is not looked up after the first fails, so error still describes the first
      // one.
      int b = a < 0 ? -1 : reader.layer(pair[1], at);
      if (a < 0 || b < 0) return reader.error;
      // Both directions are cleared so that layersCollide answers the same in either order. For
      // layers 2 and 5, bit 5 of collides[2] and bit 2 of collides[5] go; a layer paired with
      // itself clears one bit twice.
      s.collides[a] &= ~layerBit(b);
      s.collides[b] &= ~layerBit(a);
    }
  }
  if (auto list = p.find("raycastLayers"); list != p.end()) {
    const std::string where = prefix + ".raycastLayers";
    if (!list->is_array()) return where + ": expected a list of layer names";
    // A list that is present replaces the default of all layers, so an empty one leaves a mask of
    // 0.
    s.raycastLayers = 0;
    for (const json& name : *list) {
      int l = reader.layer(name, where);
      if (l < 0) return reader.error;
      s.raycastLayers |= layerBit(l);
    }
  }
  for (auto [key, flag] : {std::pair{"queriesHitTriggers", &s.queriesHitTriggers},
                           std::pair{"queriesStartInColliders", &s.queriesStartInColliders}}) {
    if (auto v = p.find(key); v != p.end()) {
      if (!v->is_boolean()) return prefix + "." + key + ": expected true or false";
      *flag = v->get<bool>();
    }
  }
  out = s;
  return {};
}

}  // namespace engine
