// Builds objects from scene files (scenes/NAME.json) and resource templates
// (scenes/resources.json). The format is described in scenes/README.md.
// A file with any error builds nothing: the message names the file, the
// object and the field.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/object.h"
#include "platform/core/scene_data.h"

namespace engine {

class Engine;

class SceneBuilder {
 public:
  explicit SceneBuilder(Engine& engine) : engine_(engine) {}

  std::string buildScene(const std::string& path, std::vector<std::unique_ptr<Object>>& roots,
                         SceneData& data);
  std::string buildTemplates(const std::string& path, std::vector<std::unique_ptr<Object>>& templates);
  // From a document already read (tests and tools).
  std::string buildSceneFrom(const nlohmann::json& doc, const std::string& path,
                             std::vector<std::unique_ptr<Object>>& roots, SceneData& data);

 private:
  struct PendingFields {
    Component* component;
    const nlohmann::json* spec;
    std::string objectName;
  };

  // depth: how many objects are above this one (the parent's depth + 1).
  std::unique_ptr<Object> buildObject(const nlohmann::json& spec, Object* parent, int depth);
  // A template by name: one of resources.json while it is being read (built
  // on first use, so templates may place templates), else the engine's.
  const Object* templateNamed(const std::string& name, const std::string& objectName);
  void readComponents(const nlohmann::json& list, Object& object);
  void readCamera(const nlohmann::json& spec, std::vector<std::unique_ptr<Object>>& roots);
  void readGroups(const nlohmann::json& spec, SceneData& data);
  void fillFields();
  Object* resolve(const std::string& name) const;

  Engine& engine_;
  std::vector<PendingFields> pending_;
  std::vector<Object*> built_;  // in tree order, for resolving references by name

  // While resources.json is read: the specs by name, those built so far, and
  // the chain being built (to name a cycle).
  std::map<std::string, const nlohmann::json*, std::less<>> templateSpecs_;
  std::map<std::string, std::unique_ptr<Object>, std::less<>> builtTemplates_;
  std::vector<std::string> templateChain_;
};

// Objects nest at most this deep in a scene file or a template: deeper is an
// error, not a stack overflow.
inline constexpr int kMaxObjectDepth = 256;

}  // namespace engine
