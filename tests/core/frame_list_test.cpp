// The frame list: the update and late-update stages visit what a walk of the
// whole tree would, in scene order, after every kind of change to the tree,
// made between frames or from inside an update.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "tests/support/lifecycle_probe.h"

namespace {

using testing_support::calls;

class Probe : public testing_support::LifecycleProbe<Probe> {};

// Roots A (children A1, A2) and B, a probe on each.
struct Tree {
  engine::Engine engine;
  engine::Object *a, *a1, *a2, *b;

  explicit Tree(bool walkTree) : engine(settings(walkTree)) {
    engine.log().setEcho(nullptr);
    a = &engine.create("A");
    a1 = &engine.create("A1", a);
    a2 = &engine.create("A2", a);
    b = &engine.create("B");
    for (engine::Object* o : {a, a1, a2, b}) o->add<Probe>();
  }
  static engine::EngineSettings settings(bool walkTree) {
    engine::EngineSettings s;
    s.walkTreeEachStage = walkTree;
    return s;
  }
};

// The updates of one frame, in order.
std::vector<std::string> updatesOf(const std::vector<std::string>& log) {
  std::vector<std::string> out;
  for (const std::string& c : log)
    if (c.ends_with(":update")) out.push_back(c.substr(0, c.size() - 7));
  return out;
}

struct Case {
  const char* name;
  std::function<void(Tree&)> change;
  bool fromUpdate;                       // made inside A's update of the second frame
  std::vector<std::string> nextUpdates;  // the updates of the frame after the change
};

TEST(FrameList, VisitsWhatTheTreeWalkVisitsAfterEachChange) {
  const std::vector<Case> cases = {
      {"nothing", [](Tree&) {}, false, {"A", "A1", "A2", "B"}},
      {"a root moved under a child", [](Tree& t) { t.b->setParent(t.a1); }, false, {"A", "A1", "B", "A2"}},
      {"a child moved to the roots",
       [](Tree& t) { t.a1->setParent(nullptr); },
       false,
       {"A", "A2", "B", "A1"}},
      {"a parent hidden", [](Tree& t) { t.a->setActive(false); }, false, {"B"}},
      {"a parent hidden and shown",
       [](Tree& t) { t.a->setActive(false), t.a->setActive(true); },
       false,
       {"A", "A1", "A2", "B"}},
      {"a behaviour disabled",
       [](Tree& t) { t.a2->get<Probe>()->setEnabled(false); },
       false,
       {"A", "A1", "B"}},
      {"a second behaviour added", [](Tree& t) { t.a1->add<Probe>(); }, false, {"A", "A1", "A1", "A2", "B"}},
      {"a component with no frame calls added",
       [](Tree& t) { t.a1->add<engine::Camera>(); },
       false,
       {"A", "A1", "A2", "B"}},
      {"a child destroyed", [](Tree& t) { t.engine.destroy(*t.a1); }, false, {"A", "A2", "B"}},
      {"a behaviour destroyed",
       [](Tree& t) { t.engine.destroy(*t.b->get<Probe>()); },
       false,
       {"A", "A1", "A2"}},
      {"a tree copied",
       [](Tree& t) { t.engine.copy(*t.a)->setName("C"); },
       false,
       {"A", "A1", "A2", "B", "C", "A1", "A2"}},
      {"an object made under B",
       [](Tree& t) { t.engine.create("D", t.b).add<Probe>(); },
       false,
       {"A", "A1", "A2", "B", "D"}},
      // Made during the updates: the rest of that frame's updates still run
      // from the list taken at its start, and the change shows in the next.
      {"B hidden from an update", [](Tree& t) { t.b->setActive(false); }, true, {"A", "A1", "A2"}},
      {"a root moved from an update", [](Tree& t) { t.b->setParent(t.a1); }, true, {"A", "A1", "B", "A2"}},
      {"an object made from an update",
       [](Tree& t) { t.engine.create("D", t.a1).add<Probe>(); },
       true,
       {"A", "A1", "D", "A2", "B"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> logs[2];
    for (bool walkTree : {false, true}) {
      Tree t(walkTree);
      calls().clear();
      t.engine.step();
      if (c.fromUpdate) {
        t.a->get<Probe>()->on["update"] = [&](Probe&) {
          t.a->get<Probe>()->on.clear();
          c.change(t);
        };
      } else {
        c.change(t);
      }
      t.engine.step();
      std::size_t before = calls().size();
      t.engine.step();
      std::vector<std::string> last(calls().begin() + static_cast<long>(before), calls().end());
      EXPECT_EQ(updatesOf(last), c.nextUpdates) << c.name << (walkTree ? " (tree walk)" : " (frame list)");
      logs[walkTree] = calls();
    }
    EXPECT_EQ(logs[0], logs[1]) << c.name << ": the frame list and the tree walk called differently";
  }
}

}  // namespace
