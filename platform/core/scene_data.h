// What a scene file holds besides its objects: the editor-defined tween
// groups, kept as plain data for the tween module to run.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"

namespace engine {

struct TweenSpec {
  std::string target;  // object name
  std::string kind;    // move, localMove, moveX/Y/Z, localMoveX/Y/Z, rotate, localRotate, scale, scaleX/Y/Z
  Vec3 to{};           // vector kinds
  float value = 0;     // single-axis kinds
  bool toIsNumber = false;  // the file gave a number, not a vector
  float duration = 0;       // seconds; 0 sets the value when the delay ends
  float delay = 0;          // seconds
  std::string ease;         // empty: the library default
  std::string onComplete;   // an operation invoked on the target when it ends
};

struct TweenGroupSpec {
  std::string id;
  std::vector<TweenSpec> tweens;
};

struct SceneData {
  std::string name;
  std::string file;
  std::vector<TweenGroupSpec> groups;
};

}  // namespace engine
