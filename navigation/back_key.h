// The back-key rule that most scenes apply: when the back key goes down,
// load the scene one below the active one in the build order, then run the
// scene's own clean-up. Only the frame it goes down counts, so one press,
// however long, is one step back; a press while a scene load is already
// on its way changes nothing.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/registry.h"

namespace engine {
class Engine;
}

namespace game {

// True when the rule fired this frame (the load was requested, the clean-up ran).
bool applyBackKey(engine::Engine& engine, const std::function<void()>& cleanUp = {});
// The back key went down this frame and no scene load is on its way.
bool backPressed(engine::Engine& engine);

// Clean-up steps destroy carried-over objects by name; one already gone is skipped.
void destroyNamed(engine::Engine& engine, std::initializer_list<std::string_view> names);
void destroyNamed(engine::Engine& engine, const std::vector<std::string>& names);

// The rule as a scene piece, for scenes whose own behaviour does not apply it
// (yet): the objects named in destroyOnBack are the clean-up.
class BackKey : public engine::Behaviour {
 public:
  std::vector<std::string> destroyOnBack;

  void fields(engine::FieldVisitor& v) override { v("destroyOnBack", destroyOnBack); }
  void update() override;
};

}  // namespace game
