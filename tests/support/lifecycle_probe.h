// A behaviour that notes every engine call it gets as "Object:hook" in the
// call log, and runs the work a test hangs on a hook. Tests derive their own
// probe from it to add fields and operations.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "tests/support/call_log.h"

namespace testing_support {

template <class Self>
class LifecycleProbe : public engine::Behaviour {
 public:
  std::map<std::string, std::function<void(Self&)>> on;

  void awake() override { hook("awake"); }
  void onEnable() override { hook("onEnable"); }
  void start() override { hook("start"); }
  void update() override { hook("update"); }
  void lateUpdate() override { hook("lateUpdate"); }
  void onDisable() override { hook("onDisable"); }
  void onDestroy() override { hook("onDestroy"); }

  using Behaviour::clock;
  using Behaviour::destroy;
  using Behaviour::find;
  using Behaviour::input;
  using Behaviour::invokeLater;
  using Behaviour::loadScene;
  using Behaviour::prefs;
  using Behaviour::startSequence;

 protected:
  void hook(const std::string& what) {
    note(object().name() + ":" + what);
    auto it = on.find(what);
    if (it == on.end()) return;
    auto fn = it->second;  // the work may change the table
    fn(static_cast<Self&>(*this));
  }
};

}  // namespace testing_support
