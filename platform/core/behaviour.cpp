/*
 * Passes a behaviour's requests on to the engine its object belongs to. Sequences and delayed
 * calls go to the scheduler with the behaviour itself as their owner; the rest go to the clock,
 * input, prefs, log, scene and destroy calls. Nothing is kept here, so each call goes through the
 * owning object and needs the component to be attached to one.
 */
#include "platform/core/behaviour.h"

#include "platform/core/engine.h"

namespace engine {

void Behaviour::startSequence(std::string_view name) {
  // The name is looked up among the sequences of the component's type; an unlisted one gives a
  // warning and starts nothing.
  auto it = type().sequences.find(name);
  if (it == type().sequences.end()) {
    warn("no sequence \"" + std::string(name) + "\" on " + type().name);
    return;
  }
  // The table holds makers, not sequences: calling the entry with this behaviour makes the one to
  // run.
  engine().scheduler().startSequence(*this, it->second(*this), std::string(name));
}

void Behaviour::startSequence(Sequence sequence, std::string name) {
  engine().scheduler().startSequence(*this, std::move(sequence), std::move(name));
}

void Behaviour::stopSequence(std::string_view name) { engine().scheduler().stopSequences(*this, name); }
void Behaviour::stopAllSequences() { engine().scheduler().stopSequences(*this, std::nullopt); }

void Behaviour::invokeLater(std::string_view operation, double seconds) {
  engine().scheduler().invokeLater(*this, std::string(operation), seconds);
}
void Behaviour::cancelInvoke(std::string_view operation) { engine().scheduler().cancelInvoke(*this, operation); }
bool Behaviour::isInvoking(std::string_view operation) const { return engine().scheduler().isInvoking(*this, operation); }

Object* Behaviour::find(std::string_view name) const { return engine().find(name); }
std::vector<Object*> Behaviour::findWithTag(std::string_view tag) const { return engine().findWithTag(tag); }
const Clock& Behaviour::clock() const { return engine().clock(); }
const Input& Behaviour::input() const { return engine().input(); }
PrefStore& Behaviour::prefs() const { return engine().prefs(); }
void Behaviour::log(std::string_view text) const { engine().log().info(text); }
void Behaviour::warn(std::string_view text) const { engine().log().warning(text); }
void Behaviour::loadScene(std::string_view name) const { engine().loadScene(name); }
void Behaviour::loadScene(int buildIndex) const { engine().loadScene(buildIndex); }
int Behaviour::sceneIndex() const { return engine().sceneIndex(); }
void Behaviour::destroy(Object& object) const { engine().destroy(object); }
void Behaviour::destroy(Component& component) const { engine().destroy(component); }

}  // namespace engine
