// Objects as behaviours see them: names, tags, layers, the active flags,
// the hierarchy, transforms through parents, finding, and copying trees and
// resource templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/call_log.h"
#include "tests/support/scene_folder.h"

using engine::Object;
using engine::Vec3;
using testing_support::calls;
using testing_support::SceneFolder;

namespace {

// Marks an object so findComponent can find it; notes when it is switched.
class Marker : public engine::Behaviour {
 public:
  std::string note;
  // The key given to the visitor is the one the scene JSON uses, so {"note", "pot"} in kKitchen
  // lands in this member.
  void fields(engine::FieldVisitor& v) override { v("note", note); }
  // The entry holds the object's name and the hook but not the behaviour's type. A Marker and a
  // Holder on one object would write the same text here.
  void onEnable() override { calls().push_back(object().name() + ":onEnable"); }
  void onDisable() override { calls().push_back(object().name() + ":onDisable"); }
};

// Designer fields of every kind a copy must carry, plus working state it must not.
class Holder : public engine::Behaviour {
 public:
  // Stays 3 when the scene or template gives no count, as with the Onion's Skin.
  int count = 3;
  std::string label = "plain";
  Vec3 offset{};
  // Written in JSON as an object's name, such as "Slot", and read back through get() as the object
  // itself.
  engine::ObjectRef target;
  // Also written as an object's name, but get() gives the Holder on that object.
  engine::ComponentRef<Holder> peer;
  std::vector<int> steps;
  std::vector<engine::ObjectRef> parts;
  int updates = 0;  // working state, not a field

  // Only members passed to the visitor are designer fields. Leaving updates out is what lets the
  // copy test see it restart at 0 while the values around it are carried over.
  void fields(engine::FieldVisitor& v) override {
    v("count", count);
    v("label", label);
    v("offset", offset);
    v("target", target);
    v("peer", peer);
    v("steps", steps);
    v("parts", parts);
  }
  void awake() override { calls().push_back(object().name() + ":awake"); }
  void onEnable() override { calls().push_back(object().name() + ":onEnable"); }
  void start() override { calls().push_back(object().name() + ":start"); }
  void update() override {
    // The post-increment lets only the update that finds 0 write to the log. An original that has
    // already stepped stays silent, while a fresh copy writes its entry once.
    if (updates++ == 0) calls().push_back(object().name() + ":first update");
  }
};

// Compares each component within 1e-4, since turned positions pick up float rounding. Failures
// don't stop the test, so one run reports each component that is off.
void expectNear(Vec3 actual, Vec3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4) << what;
}

// The same rotation, compared by where it takes the axes (Euler triples are not unique).
void expectSameRotation(Vec3 eulerA, Vec3 eulerB, const std::string& what) {
  // A rotation is fixed by where it sends the three axes, so agreement on x, y and z means the two
  // triples turn everything alike.
  engine::Quat a = engine::Quat::fromEuler(eulerA), b = engine::Quat::fromEuler(eulerB);
  for (Vec3 axis : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}})
    expectNear(a.rotate(axis), b.rotate(axis), what);
}

// Gives each test its own project folder and engine with both behaviours registered. Tests either
// open a JSON scene or build objects straight through engine->create.
class ObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The log is shared by all tests in the process, so entries from an earlier test must go
    // before anything here is compared.
    calls().clear();
    // A layer's index is its place in this list: Default 0, Water 1, Ingredients 2. The layer
    // checks below depend on that order.
    folder.writeProject({{"layers", {"Default", "Water", "Ingredients"}}});
    engine = testing_support::makeEngine(folder);
    // The string is the "type" a scene's component entry names, so both types are registered
    // before any test opens a scene.
    engine->registry().add<Marker>("Marker");
    engine->registry().add<Holder>("Holder");
  }
  // The scene goes into the folder before the project is read, and the project is read before the
  // scene is opened by name. A test that needs resources writes them to the folder before calling
  // this.
  void open(const nlohmann::json& scene) {
    folder.addScene("Test", scene);
    ASSERT_EQ(engine->readProject(), "");
    ASSERT_EQ(engine->openScene("Test"), "");
  }
  // Gives the first match in scene order, hidden objects included. In kKitchen, must("Pot") is
  // therefore the one inside the Kitchen and not the root Pot. EXPECT is used because gtest's
  // ASSERT macros need a function returning void.
  Object& must(const char* name) {
    Object* o = engine->find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }

  // Declared before the engine so that it is destroyed after it: members go in reverse order, and
  // the engine was made from this folder.
  SceneFolder folder;
  std::unique_ptr<engine::Engine> engine;
};

// ---- names, tags, layers, finding --------------------------------------------

const nlohmann::json kKitchen = {
    {"objects",
     {{{"name", "Kitchen"},
       {"tag", "Room"},
       {"children",
        {{{"name", "Pot"},
          {"tag", "Cookware"},
          {"layer", "Ingredients"},
          {"components", {{{"type", "Marker"}, {"note", "pot"}}}},
          {"children",
           {{{"name", "Lid"}, {"tag", "Cookware"}},
            {{"name", "Spoon"}},
            {{"name", "Ladle"}, {"tag", "Cookware"}, {"active", false}}}}},
         {{"name", "pot"},
          {"tag", "Cookware"},
          {"active", false},
          {"components", {{{"type", "Marker"}, {"note", "hidden"}}}}}}}},
      {{"name", "Pot"}, {"layer", 1}, {"components", {{{"type", "Marker"}, {"note", "second"}}}}}}}};

TEST_F(ObjectsTest, NamesTagsAndLayersComeFromTheSceneFile) {
  open(kKitchen);
  Object& pot = must("Pot");
  EXPECT_EQ(pot.tag(), "Cookware");
  // The scene gives this layer by name; "Ingredients" is third in the project's list, hence 2.
  EXPECT_EQ(pot.layer(), 2);
  EXPECT_EQ(pot.layer(), engine->layerIndex("Ingredients"));
  // Spoon sets neither tag nor layer, so it shows the defaults: "Untagged" and layer 0.
  EXPECT_EQ(must("Spoon").tag(), "Untagged");
  EXPECT_EQ(must("Spoon").layer(), 0);
  // The root Pot gives its layer as the number 1 instead of a name, and both forms are accepted.
  EXPECT_EQ(engine->findAll("Pot").at(1)->layer(), 1);
}

TEST_F(ObjectsTest, FindsByExactNameInSceneOrder) {
  open(kKitchen);
  // Depth first: the Pot inside the kitchen comes before the root Pot.
  ASSERT_NE(engine->find("Pot"), nullptr);
  EXPECT_EQ(engine->find("Pot")->parent(), engine->find("Kitchen"));
  // The lower-case "pot" is a third object with a close name, and it must not be counted.
  EXPECT_EQ(engine->findAll("Pot").size(), 2u);
  EXPECT_EQ(engine->find("Lid")->parent()->name(), "Pot");  // any depth
  // Case matters, and hidden objects are found by name too.
  ASSERT_NE(engine->find("pot"), nullptr);
  EXPECT_FALSE(engine->find("pot")->activeSelf());
  EXPECT_EQ(engine->find("POT"), nullptr);
  // A prefix or a trailing space is no match: the whole name is compared as it stands.
  EXPECT_EQ(engine->find("Po"), nullptr);
  EXPECT_EQ(engine->find("Pot "), nullptr);
}

TEST_F(ObjectsTest, FindsByTagOnlyActiveObjects) {
  open(kKitchen);
  std::vector<std::string> names;
  for (Object* o : engine->findWithTag("Cookware")) names.push_back(o->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Pot", "Lid"}));  // not the hidden Ladle and pot
  EXPECT_TRUE(engine->findWithTag("cookware").empty());

  // Each object tagged Cookware sits below the Kitchen, so hiding that one parent empties the
  // result although Pot and Lid keep their own flags. The root Pot has no tag and can't appear.
  must("Kitchen").setActive(false);
  EXPECT_TRUE(engine->findWithTag("Cookware").empty());
}

TEST_F(ObjectsTest, FindsComponentsByTypeInActiveObjects) {
  open(kKitchen);
  ASSERT_NE(engine->findComponent<Marker>(), nullptr);
  EXPECT_EQ(engine->findComponent<Marker>()->note, "pot");
  std::vector<std::string> notes;
  for (Marker* m : engine->findComponents<Marker>()) notes.push_back(m->note);
  // The Marker noted "hidden" sits on the inactive pot and is left out. The other two come in
  // scene order, the nested one first.
  EXPECT_EQ(notes, (std::vector<std::string>{"pot", "second"}));
  EXPECT_EQ(engine->findComponent<Holder>(), nullptr);

  must("Kitchen").setActive(false);
  // The root Pot is outside the Kitchen, so its Marker becomes the first active one.
  EXPECT_EQ(engine->findComponent<Marker>()->note, "second");
}

// ---- active flags and the hierarchy ---------------------------------------------

TEST_F(ObjectsTest, HidingAParentHidesChildrenWhoKeepTheirOwnFlag) {
  open(kKitchen);
  Object &kitchen = must("Kitchen"), &pot = must("Pot"), &ladle = must("Ladle");
  EXPECT_TRUE(pot.activeInHierarchy());
  EXPECT_FALSE(ladle.activeInHierarchy());

  // Opening the scene has already logged onEnable for the active Markers. Clearing leaves only
  // what the switch itself causes.
  calls().clear();
  kitchen.setActive(false);
  EXPECT_FALSE(kitchen.activeSelf());
  EXPECT_TRUE(pot.activeSelf());
  EXPECT_FALSE(pot.activeInHierarchy());
  EXPECT_FALSE(must("Lid").activeInHierarchy());
  EXPECT_EQ(calls(), (std::vector<std::string>{"Pot:onDisable"}));  // the hidden pot was never enabled

  calls().clear();
  kitchen.setActive(true);
  EXPECT_TRUE(pot.activeInHierarchy());
  EXPECT_FALSE(ladle.activeInHierarchy());  // still hidden by its own flag
  EXPECT_FALSE(ladle.activeSelf());
  EXPECT_EQ(calls(), (std::vector<std::string>{"Pot:onEnable"}));

  // Showing a child under a hidden parent changes its flag only.
  kitchen.setActive(false);
  // The flag is set while the Kitchen is hidden and takes effect later: once the Kitchen is shown
  // again, the Ladle appears with no further call on it.
  ladle.setActive(true);
  EXPECT_TRUE(ladle.activeSelf());
  EXPECT_FALSE(ladle.activeInHierarchy());
  kitchen.setActive(true);
  EXPECT_TRUE(ladle.activeInHierarchy());
}

TEST_F(ObjectsTest, ChildrenAreOrderedAndFoundByIndex) {
  open(kKitchen);
  Object& pot = must("Pot");
  ASSERT_EQ(pot.childCount(), 3u);
  const char* expected[] = {"Lid", "Spoon", "Ladle"};
  for (std::size_t i = 0; i < 3; ++i) {
    ASSERT_NE(pot.child(i), nullptr);
    EXPECT_EQ(pot.child(i)->name(), expected[i]);
    EXPECT_EQ(pot.child(i)->parent(), &pot);
    // The sibling index must agree with the position child() was asked for, so the two can be used
    // together.
    EXPECT_EQ(pot.child(i)->siblingIndex(), i);
  }
  // An index equal to the child count is already past the end. It gives null, as does a far larger
  // one, so callers can probe without checking the count first.
  EXPECT_EQ(pot.child(3), nullptr);
  EXPECT_EQ(pot.child(1000), nullptr);
  EXPECT_EQ(must("Spoon").childCount(), 0u);
  EXPECT_EQ(must("Spoon").child(0), nullptr);
  EXPECT_EQ(must("Kitchen").parent(), nullptr);
  EXPECT_EQ(pot.findChild("Spoon"), pot.child(1));
  EXPECT_EQ(must("Kitchen").findChild("Lid"), nullptr);  // direct children only

  // A child made at run time goes last.
  Object& fork = engine->create("Fork", &pot);
  // Index 3 gave null a moment ago; the new object takes that slot and leaves the three before it
  // where they were.
  EXPECT_EQ(pot.child(3), &fork);
  EXPECT_TRUE(fork.activeInHierarchy());
}

// ---- transforms ----------------------------------------------------------------

struct Pose {
  // The defaults are the identity pose, with scale 1 and not 0. A case may thus list only a
  // position, or pass {} for no turn, and still describe a usable transform.
  Vec3 position{}, euler{}, scale{1, 1, 1};
};

// A world position is the child's local position scaled by the parent, turned by the parent, then
// moved by the parent's position. The expected values are written out by hand so they don't rely
// on the code under test.
struct TransformCase {
  const char* name;
  Pose parent, child;  // child: local values
  Vec3 worldPosition, worldEuler, worldScale;
};

// Take "turned 90 and scaled 2, child turned 30": local (0, 1, 0) scales to (0, 2, 0), turns to
// (-2, 0, 0) and moves by (1, 0, 0) to (-1, 0, 0). The angles add to 120, and the scales multiply
// to (1, 2, 2). In "turned -90" the sum is -45, which reads back as 315.
const TransformCase kTransformCases[] = {
    {"plain parent", {{0, 0, 0}}, {{1, 2, 0}}, {1, 2, 0}, {0, 0, 0}, {1, 1, 1}},
    {"moved parent", {{3, -1, 0}}, {{1, 2, 0}}, {4, 1, 0}, {0, 0, 0}, {1, 1, 1}},
    {"turned 90 and scaled 2",
     {{1, 0, 0}, {0, 0, 90}, {2, 2, 2}},
     {{1, 0, 0}},
     {1, 2, 0},
     {0, 0, 90},
     {2, 2, 2}},
    {"turned 90 and scaled 2, child turned 30",
     {{1, 0, 0}, {0, 0, 90}, {2, 2, 2}},
     {{0, 1, 0}, {0, 0, 30}, {0.5f, 1, 1}},
     {-1, 0, 0},
     {0, 0, 120},
     {1, 2, 2}},
    {"turned 180", {{0, 0, 0}, {0, 0, 180}}, {{1, 1, 0}}, {-1, -1, 0}, {0, 0, 180}, {1, 1, 1}},
    {"turned -90", {{0, 0, 0}, {0, 0, -90}}, {{1, 0, 0}, {0, 0, 45}}, {0, -1, 0}, {0, 0, 315}, {1, 1, 1}},
    {"uneven scale", {{0, 0, 0}, {}, {2, 3, 1}}, {{1, 1, 0}, {}, {2, 1, 1}}, {2, 3, 0}, {0, 0, 0}, {4, 3, 1}},
    {"mirrored", {{0, 0, 0}, {}, {-1, 1, 1}}, {{2, 1, 0}}, {-2, 1, 0}, {0, 0, 0}, {-1, 1, 1}},
    {"depth kept", {{0, 0, 5}, {0, 0, 90}}, {{1, 0, -2}}, {0, 1, 3}, {0, 0, 90}, {1, 1, 1}},
};

TEST_F(ObjectsTest, WorldPoseThroughAParent) {
  for (const TransformCase& c : kTransformCases) {
    // The cases share one engine, so objects pile up as the loop runs. Each check uses the
    // references returned here and never looks anything up by name.
    Object& parent = engine->create(std::string("parent of ") + c.name);
    parent.setLocalPosition(c.parent.position);
    parent.setLocalEuler(c.parent.euler);
    parent.setLocalScale(c.parent.scale);
    Object& child = engine->create(c.name, &parent);
    child.setLocalPosition(c.child.position);
    child.setLocalEuler(c.child.euler);
    child.setLocalScale(c.child.scale);

    expectNear(child.position(), c.worldPosition, std::string(c.name) + ": position");
    // Comparing the triples directly works here because each case turns about z alone; other
    // rotations may read back as a different triple.
    expectNear(child.euler(), c.worldEuler, std::string(c.name) + ": euler");
    expectNear(child.lossyScale(), c.worldScale, std::string(c.name) + ": scale");
    // The child's own origin put through its matrix must land on its world position, which ties
    // the matrix to what position() reports.
    expectNear(child.localToWorld().point({0, 0, 0}), c.worldPosition, std::string(c.name) + ": matrix");
    // Local values read back as set.
    expectNear(child.localPosition(), c.child.position, std::string(c.name) + ": local position");
  }
}

TEST_F(ObjectsTest, PoseThroughAChainOfParents) {
  Object& base = engine->create("Base");
  base.setLocalPosition({0, 5, 0});
  base.setLocalEuler({0, 0, 90});
  Object& arm = engine->create("Arm", &base);
  arm.setLocalPosition({1, 0, 0});
  arm.setLocalEuler({0, 0, -90});
  arm.setLocalScale({3, 3, 1});
  Object& hand = engine->create("Hand", &arm);
  hand.setLocalPosition({1, 0, 0});

  // The base turns the arm's (1, 0, 0) into (0, 1, 0), and adding (0, 5, 0) gives (0, 6, 0). The
  // turns 90 and -90 cancel, so the hand's offset is only tripled, to (3, 0, 0), and ends at (3,
  // 6, 0).
  expectNear(arm.position(), {0, 6, 0}, "arm");
  expectNear(arm.euler(), {0, 0, 0}, "arm euler");
  expectNear(hand.position(), {3, 6, 0}, "hand");
  expectNear(hand.lossyScale(), {3, 3, 1}, "hand scale");

  // Moving the base carries the whole chain.
  base.setLocalPosition({0, 0, 0});
  // Nothing on the arm or hand was touched, so a world pose remembered from the earlier reads
  // would still say (3, 6, 0). With the base at the origin, the arm is at (0, 1, 0) and the hand 3
  // to its right.
  expectNear(hand.position(), {3, 1, 0}, "hand after the base moved");
}

TEST_F(ObjectsTest, EulerAnglesInDegreesReadBack) {
  // The list mixes flat turns, negative angles, turns about several axes and quarter turns about x
  // or y, where different triples can describe the same rotation.
  const Vec3 angles[] = {{0, 0, 0},      {0, 0, 90}, {0, 0, 45},  {0, 0, 359},  {30, 45, 60},
                         {-20, 10, 200}, {0, 90, 0}, {90, 30, 0}, {-90, 0, 45}, {180, 0, 0}};
  for (Vec3 a : angles) {
    Object& o = engine->create("Turned");
    o.setLocalEuler(a);
    std::string what =
        "(" + std::to_string(a.x) + ", " + std::to_string(a.y) + ", " + std::to_string(a.z) + ")";
    // The triple that comes back may differ from the one set, so only the rotation is compared.
    // The range check after it looks at the numbers themselves.
    expectSameRotation(o.localEuler(), a, what);
    Vec3 e = o.localEuler();
    for (float v : {e.x, e.y, e.z}) {
      // The range is half open: a full turn has to read as 0, not 360.
      EXPECT_GE(v, 0.f) << what;
      EXPECT_LT(v, 360.f) << what;
    }
  }
  // A flat rotation reads back as its z angle, wrapped into [0, 360).
  Object& flat = engine->create("Flat");
  // Whole turns are added or taken away until the angle fits: -90 + 360 = 270, and 450 - 360 = 90.
  flat.setLocalEuler({0, 0, -90});
  expectNear(flat.localEuler(), {0, 0, 270}, "-90");
  flat.setLocalEuler({0, 0, 450});
  expectNear(flat.localEuler(), {0, 0, 90}, "450");
}

TEST_F(ObjectsTest, SettingTheWorldPoseOfAChild) {
  Object& parent = engine->create("Parent");
  parent.setLocalPosition({1, 0, 0});
  parent.setLocalEuler({0, 0, 90});
  parent.setLocalScale({2, 2, 2});
  Object& child = engine->create("Child", &parent);

  // Setting a world position undoes the parent step by step. (3, 4, 0) less (1, 0, 0) is (2, 4,
  // 0), turned back by 90 it is (4, -2, 0), and halved it is (2, -1, 0).
  child.setPosition({3, 4, 0});
  expectNear(child.position(), {3, 4, 0}, "world position");
  expectNear(child.localPosition(), {2, -1, 0}, "local position");

  child.setEuler({0, 0, 45});
  expectNear(child.euler(), {0, 0, 45}, "world euler");
  // The parent already gives 90, so the child must hold 45 - 90 = -45, which reads as 315.
  expectNear(child.localEuler(), {0, 0, 315}, "local euler");

  // The world position holds when the parent only turns the child about itself.
  child.setLocalEuler({0, 0, 10});
  expectNear(child.position(), {3, 4, 0}, "after a local turn");
}

TEST_F(ObjectsTest, SetParentKeepsTheWorldPose) {
  Object& item = engine->create("Item");
  item.setLocalPosition({3, 4, 0});
  item.setLocalEuler({0, 0, 30});
  Object& tray = engine->create("Tray");
  tray.setLocalPosition({1, 0, 0});
  tray.setLocalEuler({0, 0, 90});
  tray.setLocalScale({2, 2, 1});

  item.setParent(&tray);
  EXPECT_EQ(item.parent(), &tray);
  EXPECT_EQ(tray.child(0), &item);
  // Two objects were created as roots. Only the tray is left in the list, so an object that gains
  // a parent stops being a root.
  EXPECT_EQ(engine->roots().size(), 1u);
  expectNear(item.position(), {3, 4, 0}, "position under the tray");
  expectNear(item.euler(), {0, 0, 30}, "euler under the tray");
  expectNear(item.lossyScale(), {1, 1, 1}, "scale under the tray");
  // The tray doubles x and y, so the item has to halve its own scale there to keep a world scale
  // of 1.
  expectNear(item.localScale(), {0.5f, 0.5f, 1}, "local scale under the tray");

  // Back to a root: still the same world pose.
  item.setParent(nullptr);
  EXPECT_EQ(item.parent(), nullptr);
  EXPECT_EQ(tray.childCount(), 0u);
  expectNear(item.position(), {3, 4, 0}, "position as a root");
  expectNear(item.euler(), {0, 0, 30}, "euler as a root");
  expectNear(item.lossyScale(), {1, 1, 1}, "scale as a root");

  // Asked not to keep it, the local values stay and the world pose moves.
  item.setParent(&tray, false);
  expectNear(item.localPosition(), {3, 4, 0}, "local kept");
  // The item's (3, 4, 0) is now read in the tray's space: doubled to (6, 8, 0), turned 90 to (-8,
  // 6, 0), then moved by (1, 0, 0) to (-7, 6, 0).
  expectNear(item.position(), {-7, 6, 0}, "world moved");
}

TEST_F(ObjectsTest, SetParentRefusesCyclesAndFollowsTheNewParentsActiveFlag) {
  open(kKitchen);
  Object &kitchen = must("Kitchen"), &lid = must("Lid");
  kitchen.setParent(&lid);  // under its own grandchild: refused
  // A refused call leaves both ends as they were: the Kitchen is still a root and the Lid is still
  // under the Pot.
  EXPECT_EQ(kitchen.parent(), nullptr);
  EXPECT_EQ(lid.parent()->name(), "Pot");

  calls().clear();
  Object& pot = must("Pot");
  // Both flags of its own stay as set; it is the new parent's hidden state that switches the Pot
  // off, and its Marker is told once.
  pot.setParent(&must("pot"));  // under the hidden one
  EXPECT_FALSE(pot.activeInHierarchy());
  EXPECT_EQ(calls(), (std::vector<std::string>{"Pot:onDisable"}));
  pot.setParent(nullptr);
  EXPECT_TRUE(pot.activeInHierarchy());
  // The Lid travelled with the Pot through both moves, so it is visible again as soon as the Pot
  // is.
  EXPECT_TRUE(must("Lid").activeInHierarchy());
}

// ---- copies ----------------------------------------------------------------

const nlohmann::json kTrayScene = {
    {"objects",
     {{{"name", "Table"}},
      {{"name", "Tray"},
       {"tag", "Serving"},
       {"layer", "Water"},
       {"position", {2, 1}},
       {"rotation", {0, 0, 30}},
       {"scale", {2, 2, 1}},
       {"components",
        {{{"type", "Holder"},
          {"count", 5},
          {"label", "tray"},
          {"offset", {1, 2, 3}},
          {"target", "Slot"},
          {"peer", "Slot"},
          {"steps", {1, 2, 3}},
          {"parts", {"Tray", "Slot", "Table"}}}}},
       {"children",
        {{{"name", "Slot"},
          {"position", {1, 0}},
          {"components",
           {{{"type", "Holder"}, {"count", 9}, {"target", "Table"}, {"peer", "Tray"}},
            {{"type", "Marker"}, {"enabled", false}}}}}}}}}}};

TEST_F(ObjectsTest, CopyCarriesTheTreeComponentsAndDesignerFields) {
  open(kTrayScene);
  Object &tray = must("Tray"), &slot = must("Slot"), &table = must("Table");
  // Lets the originals start and run their first update before copying. Their updates count is
  // then above 0, so a fresh 0 in the copy proves something, and they add no entries to the log
  // when the engine steps again below.
  engine->step();
  // The scene file says 5, so finding 7 in the copy shows it was made from the live object and not
  // from the file.
  tray.get<Holder>()->count = 7;  // a copy takes the values as they are now

  calls().clear();
  Object* copy = engine->copy(tray);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, &tray);
  EXPECT_EQ(copy->name(), "Tray");
  EXPECT_EQ(copy->tag(), "Serving");
  EXPECT_EQ(copy->layer(), 1);
  expectNear(copy->localPosition(), {2, 1, 0}, "position");
  expectNear(copy->localEuler(), {0, 0, 30}, "rotation");
  expectNear(copy->localScale(), {2, 2, 1}, "scale");
  EXPECT_EQ(engine->findAll("Tray").size(), 2u);
  EXPECT_TRUE(copy->activeInHierarchy());

  ASSERT_EQ(copy->childCount(), 1u);
  Object* copySlot = copy->child(0);
  ASSERT_NE(copySlot, &slot);
  EXPECT_EQ(copySlot->name(), "Slot");
  // The scene gave only x and y for this position; z comes out as 0.
  expectNear(copySlot->localPosition(), {1, 0, 0}, "child position");

  Holder* h = copy->get<Holder>();
  ASSERT_NE(h, nullptr);
  EXPECT_NE(h, tray.get<Holder>());
  EXPECT_EQ(h->count, 7);
  EXPECT_EQ(h->label, "tray");
  expectNear(h->offset, {1, 2, 3}, "offset");
  EXPECT_EQ(h->steps, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(h->updates, 0);  // working state starts fresh
  // References inside the copied tree point at the copies...
  EXPECT_EQ(h->target.get(), copySlot);
  // A component reference must lead to the copied Slot's own Holder, not the original's.
  EXPECT_EQ(h->peer.get(), copySlot->get<Holder>());
  Holder* slotHolder = copySlot->get<Holder>();
  ASSERT_NE(slotHolder, nullptr);
  EXPECT_EQ(slotHolder->count, 9);
  // The two Holders refer to each other, so references have to be redirected both down from parent
  // to child and back up from child to parent.
  EXPECT_EQ(slotHolder->peer.get(), h);
  // ...and references outside it stay, in lists too.
  EXPECT_EQ(slotHolder->target.get(), &table);
  ASSERT_EQ(h->parts.size(), 3u);
  // The list names the copied root itself, one of its children and an outside object, so a single
  // list mixes redirected and kept entries.
  EXPECT_EQ(h->parts[0].get(), copy);
  EXPECT_EQ(h->parts[1].get(), copySlot);
  EXPECT_EQ(h->parts[2].get(), &table);
  // The original is untouched.
  EXPECT_EQ(tray.get<Holder>()->target.get(), &slot);
  // Redirecting the copy's references must not write through to the objects it was copied from.
  EXPECT_EQ(slot.get<Holder>()->peer.get(), tray.get<Holder>());
  // The enabled flag of each component comes along.
  ASSERT_NE(copySlot->get<Marker>(), nullptr);
  // This disabled Marker also explains the log checked below: were it enabled, a second
  // "Slot:onEnable" would appear there.
  EXPECT_FALSE(copySlot->get<Marker>()->enabled());
  EXPECT_TRUE(h->enabled());

  // Awake and enable at once, start before the first update of the copy.
  EXPECT_EQ(calls(),
            (std::vector<std::string>{"Tray:awake", "Tray:onEnable", "Slot:awake", "Slot:onEnable"}));
  calls().clear();
  engine->step();
  // Both starts come before either update, so a behaviour can count on its neighbours in the
  // copied tree having started when it first updates.
  EXPECT_EQ(calls(),
            (std::vector<std::string>{"Tray:start", "Slot:start", "Tray:first update", "Slot:first update"}));
}

TEST_F(ObjectsTest, CopyOfAChildGoesUnderTheGivenParent) {
  open(kTrayScene);
  Object &slot = must("Slot"), &table = must("Table");
  // Only the Slot's own subtree is copied, so the Tray counts as outside here, unlike in the test
  // above where it was part of the copied tree.
  Object* copy = engine->copy(slot, &table);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent(), &table);
  EXPECT_EQ(table.child(0), copy);
  // Its reference to the tray was outside the copied tree: it stays.
  EXPECT_EQ(copy->get<Holder>()->peer.get(), must("Tray").get<Holder>());
  // A hidden original makes a hidden copy, which is not woken.
  must("Tray").setActive(false);
  calls().clear();
  // The Tray's own flag is off and the copy takes it over, so no behaviour in the new tree logs
  // awake or onEnable.
  Object* hidden = engine->copy(must("Tray"));
  EXPECT_FALSE(hidden->activeInHierarchy());
  EXPECT_TRUE(calls().empty());
}

TEST_F(ObjectsTest, CopiesOfAResourceTemplate) {
  // Written before open(), because that is where the project is read.
  folder.writeResources(
      {{{"name", "Onion"},
        {"tag", "Veg"},
        {"scale", {0.5, 0.5, 1}},
        {"components", {{{"type", "Holder"}, {"count", 2}, {"target", "Skin"}, {"peer", "Skin"}}}},
        {"children", {{{"name", "Skin"}, {"components", {{{"type", "Holder"}}}}}}}}});
  open({{"objects", {{{"name", "Basket"}}}}});
  EXPECT_EQ(engine->find("Onion"), nullptr);  // templates are not in the scene
  EXPECT_TRUE(calls().empty());               // nor woken

  Object* first = engine->copyTemplate("Onion");
  Object* second = engine->copyTemplate("Onion", engine->find("Basket"));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Only the two copies are counted: the template itself never shows up in a search by name.
  EXPECT_EQ(engine->findAll("Onion").size(), 2u);
  EXPECT_EQ(second->parent(), engine->find("Basket"));
  for (Object* onion : {first, second}) {
    EXPECT_EQ(onion->tag(), "Veg");
    expectNear(onion->localScale(), {0.5f, 0.5f, 1}, "scale");
    Holder* h = onion->get<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->count, 2);
    ASSERT_EQ(onion->childCount(), 1u);
    EXPECT_EQ(h->target.get(), onion->child(0));  // its own skin
    EXPECT_EQ(h->peer.get(), onion->child(0)->get<Holder>());
    EXPECT_EQ(onion->child(0)->get<Holder>()->count, 3);  // the class default
  }
  // The log also holds entries from the Skins and other hooks, so the Onions' awake calls are
  // counted instead of comparing the whole list.
  EXPECT_EQ(std::count(calls().begin(), calls().end(), "Onion:awake"), 2);

  // Changing one copy leaves the template as it was.
  first->get<Holder>()->count = 40;
  // A third copy made after the change still gets the template's 2, so the copies share no field
  // storage with it.
  EXPECT_EQ(engine->copyTemplate("Onion")->get<Holder>()->count, 2);

  // An unknown name gives null and a warning that carries the name. As exactly one warning is
  // expected, the successful copies before it must have raised none.
  EXPECT_EQ(engine->copyTemplate("Garlic"), nullptr);
  EXPECT_EQ(testing_support::eventsOf(*engine, "warning").size(), 1u);
  EXPECT_EQ(testing_support::eventsOf(*engine, "warning").at(0).fields.value("text", ""),
            "no resource template \"Garlic\"");
}

}  // namespace
