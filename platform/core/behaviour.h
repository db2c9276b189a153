// The base of the game's behaviours: a component with named operations,
// timed sequences and delayed calls, and short ways to reach the engine.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/sequence.h"

namespace engine {

class Clock;
class Input;
class PrefStore;
class Object;

class Behaviour : public Component {
 public:
  bool isBehaviour() const override { return true; }

 protected:
  // Timed sequences run by this behaviour; they end when it goes away.
  void startSequence(std::string_view name);  // one listed in describe()
  void startSequence(Sequence sequence, std::string name = {});
  void stopSequence(std::string_view name);
  void stopAllSequences();

  // Runs one of this behaviour's operations after a number of game seconds.
  void invokeLater(std::string_view operation, double seconds);
  void cancelInvoke(std::string_view operation);
  bool isInvoking(std::string_view operation) const;

  // Short ways to the engine.
  Object* find(std::string_view name) const;
  std::vector<Object*> findWithTag(std::string_view tag) const;
  const Clock& clock() const;
  const Input& input() const;
  PrefStore& prefs() const;
  void log(std::string_view text) const;
  void warn(std::string_view text) const;
  void loadScene(std::string_view name) const;
  void loadScene(int buildIndex) const;
  int sceneIndex() const;
  void destroy(Object& object) const;
  void destroy(Component& component) const;
};

}  // namespace engine
