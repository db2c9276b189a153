// Scene files and resource templates: what a file builds, and how a bad
// file fails as a whole with one message while the running scene goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "tests/support/scene_folder.h"

namespace {

using engine::Object;
using nlohmann::json;
using testing_support::eventsOf;
using testing_support::SceneFolder;

// Something for component references to point at.
class Marker : public engine::Behaviour {
 public:
  // Tells markers apart in the tests: the scene or template that places a marker gives it its own
  // number, so a reference bound to the wrong one shows up.
  int id = 0;
  void fields(engine::FieldVisitor& v) override { v("id", id); }
};

// One field of every kind a scene file can fill.
class AllFields : public engine::Behaviour {
 public:
  // The texts a file may use for "mode". The field holds the position in this list, so "jump" is
  // stored as 2. The order matters twice: one test expects that 2, and the unknown-choice case
  // expects the message to read "idle, run, jump".
  static constexpr std::string_view kModes[] = {"idle", "run", "jump"};
  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string title;
  engine::Vec2 size{};
  engine::Vec3 offset{};
  engine::Color tint{}, shade{};
  engine::ObjectRef other;
  engine::ComponentRef<Marker> marker;
  engine::SpriteRef sprite;
  // An index into kModes, not a free number; a file writes the text instead.
  int mode = 0;
  std::vector<int> numbers;
  std::vector<float> weights;
  std::vector<std::string> words;
  std::vector<engine::Vec3> points;
  std::vector<engine::Color> colours;
  std::vector<engine::ObjectRef> others;
  std::vector<engine::ComponentRef<Marker>> markers;
  std::vector<engine::SpriteRef> sprites;
  // Counts frame calls. It is left out of fields(), so a scene file cannot set it and it starts at
  // 0 in a newly built component.
  int updates = 0;

  // The texts here are the keys the scene files use and the names that error messages show after
  // "AllFields.". Renaming one breaks the JSON in the tests below, and a key that is not passed
  // here is refused as an unknown field, as "bogus" is.
  void fields(engine::FieldVisitor& v) override {
    v("flag", flag);
    v("count", count);
    v("speed", speed);
    v("title", title);
    v("size", size);
    v("offset", offset);
    v("tint", tint);
    v("shade", shade);
    v("other", other);
    v("marker", marker);
    v("sprite", sprite);
    v("mode", mode, kModes);
    v("numbers", numbers);
    v("weights", weights);
    v("words", words);
    v("points", points);
    v("colours", colours);
    v("others", others);
    v("markers", markers);
    v("sprites", sprites);
  }
  // A check on the value after its type was accepted: -1 is a fine whole number, yet the file must
  // still fail. The first part names the field for the message, the second says what is wrong, and
  // an empty result means the fields are good.
  FieldError checkFields() const override {
    if (count < 0) return {"count", "must not be negative"};
    return {};
  }
  void update() override { ++updates; }
};

// Each test gets a fresh folder and engine. A test writes its files into folder_, calls start(),
// then opens scenes by name.
class SceneFiles : public ::testing::Test {
 protected:
  // Call once the folder holds everything: the test types must be known
  // before resources.json is read.
  engine::Engine& start() {
    engine_ = testing_support::makeEngine(folder_);
    engine_->registry().add<Marker>("Marker");
    engine_->registry().add<AllFields>("AllFields");
    std::string err = engine_->readProject();
    // Not an ASSERT: those return without a value, so they do not compile in a function that
    // returns a reference. After a failure here the test therefore runs on with an engine whose
    // project did not load.
    EXPECT_EQ(err, "");
    return *engine_;
  }
  // The path as error messages are expected to spell it, for example the folder, a slash and
  // "Bad0.json".
  std::string file(const std::string& scene) const { return folder_.path() + "/" + scene + ".json"; }

  // Declared before engine_, so it is destroyed after it: the engine never outlives the folder it
  // was made for.
  SceneFolder folder_;
  std::unique_ptr<engine::Engine> engine_;
};

// The tolerance is far below one step of an 8-bit channel (1/255, about 0.0039), so a colour that
// is off by a single step still fails.
void expectColor(engine::Color c, float r, float g, float b, float a) {
  EXPECT_NEAR(c.r, r, 1e-6);
  EXPECT_NEAR(c.g, g, 1e-6);
  EXPECT_NEAR(c.b, b, 1e-6);
  EXPECT_NEAR(c.a, a, 1e-6);
}

// Compares with a tolerance because rotated positions are not exact: the cosine of a quarter turn
// does not come out as exactly 0 in floating point.
void expectVec(engine::Vec3 v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-5);
  EXPECT_NEAR(v.y, y, 1e-5);
  EXPECT_NEAR(v.z, z, 1e-5);
}

TEST_F(SceneFiles, FillsFieldsOfEveryKind) {
  // The picture has to exist before the scene is opened, since a sprite field that names a missing
  // file makes the whole load fail.
  folder_.writeSvg("art/a.svg", 10, 10);
  folder_.addScene("Fields", json::parse(R"({"objects": [
    {"name": "Holder", "components": [{"type": "AllFields",
      "flag": true, "count": 3, "speed": 2.5, "title": "hello", "size": [1, 2], "offset": [1, 2, 3],
      "tint": "#ff8000", "shade": [0.1, 0.2, 0.3, 0.4], "other": "Later", "marker": "Later",
      "sprite": "art/a.svg", "mode": "jump", "numbers": [1, 2, 3], "weights": [0.5], "words": ["a", "b"],
      "points": [[1, 2], [3, 4, 5]], "colours": ["#000000", [1, 1, 1]], "others": ["Holder", "Later"],
      "markers": ["Later"], "sprites": ["art/a.svg#frame2"]}]},
    {"name": "Later", "components": [{"type": "Marker", "id": 9}, {"type": "AllFields", "enabled": false}]}
  ]})"));
  engine::Engine& e = start();
  ASSERT_EQ(e.openScene("Fields"), "");

  auto* f = e.find("Holder")->get<AllFields>();
  Object* later = e.find("Later");
  ASSERT_TRUE(f && later);
  EXPECT_TRUE(f->flag);
  EXPECT_EQ(f->count, 3);
  EXPECT_FLOAT_EQ(f->speed, 2.5f);
  EXPECT_EQ(f->title, "hello");
  EXPECT_FLOAT_EQ(f->size.x, 1);
  EXPECT_FLOAT_EQ(f->size.y, 2);
  expectVec(f->offset, 1, 2, 3);
  // Two hex digits per channel: ff is 255/255 = 1, 80 is 128/255 (about 0.502) and 00 is 0. With
  // no alpha in the text, alpha is 1.
  expectColor(f->tint, 1, 128 / 255.f, 0, 1);
  expectColor(f->shade, 0.1f, 0.2f, 0.3f, 0.4f);
  // References may name objects further down the file.
  EXPECT_EQ(f->other.get(), later);
  EXPECT_EQ(f->marker.get(), later->get<Marker>());
  EXPECT_EQ(f->sprite.path, "art/a.svg");
  // "jump" is the third entry of kModes, counted from 0.
  EXPECT_EQ(f->mode, 2);
  EXPECT_EQ(f->numbers, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(f->weights, (std::vector<float>{0.5f}));
  EXPECT_EQ(f->words, (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(f->points.size(), 2u);
  // A point given as two numbers gets z = 0.
  expectVec(f->points[0], 1, 2, 0);
  expectVec(f->points[1], 3, 4, 5);
  ASSERT_EQ(f->colours.size(), 2u);
  expectColor(f->colours[0], 0, 0, 0, 1);
  // Three numbers are enough for a colour; the missing alpha becomes 1.
  expectColor(f->colours[1], 1, 1, 1, 1);
  ASSERT_EQ(f->others.size(), 2u);
  // An object may also refer to itself.
  EXPECT_EQ(f->others[0].get(), e.find("Holder"));
  EXPECT_EQ(f->others[1].get(), later);
  ASSERT_EQ(f->markers.size(), 1u);
  EXPECT_EQ(f->markers[0].get(), later->get<Marker>());
  ASSERT_EQ(f->sprites.size(), 1u);
  // The part after # stays in the stored path, although the file on disk is just art/a.svg.
  EXPECT_EQ(f->sprites[0].path, "art/a.svg#frame2");
  EXPECT_EQ(later->get<Marker>()->id, 9);

  // A component switched off in the file gets no frame calls.
  auto* off = later->get<AllFields>();
  EXPECT_FALSE(off->enabled());
  e.step();
  e.step();
  EXPECT_EQ(f->updates, 2);
  EXPECT_EQ(off->updates, 0);
}

TEST_F(SceneFiles, BuildsObjectsTransformsAndChildren) {
  // The position in this list is the layer's number: Default 0, Gas 1, UI 2. The scene uses both
  // forms, "Gas" by name and 2 by number.
  folder_.writeProject({{"layers", {"Default", "Gas", "UI"}}});
  folder_.addScene("Tree", json::parse(R"({"objects": [
    {"name": "Root", "tag": "Pan", "layer": "Gas", "position": [1, 2, 3], "rotation": [0, 0, 90], "scale": [2, 2, 1],
     "children": [
       {"name": "C1", "position": [1, 0, 0]},
       {"name": "C2", "layer": 2, "active": false, "children": [{"name": "G"}]}
     ]},
    {"name": "Plain"}
  ]})"));
  engine::Engine& e = start();
  ASSERT_EQ(e.openScene("Tree"), "");

  Object* root = e.find("Root");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->tag(), "Pan");
  EXPECT_EQ(root->layer(), 1);
  expectVec(root->localEuler(), 0, 0, 90);
  expectVec(root->localScale(), 2, 2, 1);
  ASSERT_EQ(root->childCount(), 2u);
  EXPECT_EQ(root->child(0)->name(), "C1");
  EXPECT_EQ(root->child(1)->name(), "C2");
  // (1, 0, 0) scaled by 2, turned a quarter, moved by (1, 2, 3).
  expectVec(root->child(0)->position(), 1, 4, 3);
  Object* c2 = root->child(1);
  EXPECT_EQ(c2->layer(), 2);
  EXPECT_FALSE(c2->activeSelf());
  // G's own flag stays true; it is inactive only through its parent C2. The two lines together
  // keep the own flag and the inherited state apart.
  EXPECT_FALSE(e.find("G")->activeInHierarchy());
  EXPECT_TRUE(e.find("G")->activeSelf());
  EXPECT_EQ(e.find("G")->parent(), c2);

  Object* plain = e.find("Plain");
  // From here on, the values an object gets when the file names nothing but the object.
  EXPECT_EQ(plain->tag(), "Untagged");
  EXPECT_EQ(plain->layer(), 0);
  expectVec(plain->localScale(), 1, 1, 1);
  EXPECT_TRUE(plain->activeInHierarchy());
}

TEST_F(SceneFiles, CameraSetsTheView) {
  folder_.addScene("Cam", json::parse(R"({"camera": {"position": [2, 1, -10], "halfHeight": 4,
                                          "background": "#102030"}})"));
  folder_.addScene("NoCam", json::parse(R"({"objects": []})"));
  engine::Engine& e = start();
  ASSERT_EQ(e.openScene("Cam"), "");
  // The file has no "objects" list at all; the "camera" block alone creates this object, with its
  // name and tag.
  Object* cam = e.find("Main Camera");
  ASSERT_TRUE(cam && cam->get<engine::Camera>());
  EXPECT_EQ(cam->tag(), "MainCamera");
  expectColor(cam->get<engine::Camera>()->background, 0x10 / 255.f, 0x20 / 255.f, 0x30 / 255.f, 1);
  engine::View v = e.view();
  EXPECT_FLOAT_EQ(v.halfHeight, 4);
  // The middle of a 1920 by 1080 screen lands on the camera's x and y. The z is 0, not the
  // camera's -10.
  expectVec(v.screenToWorld({960, 540}), 2, 1, 0);
  // Half the width is 4 * 16 / 9, about 7.11, so the left edge is at 2 - 7.11 = -5.11. Screen y
  // grows downwards and world y upwards, so the top edge is at 1 + 4 = 5.
  expectVec(v.screenToWorld({0, 0}), 2 - 4 * 16.f / 9, 5, 0);  // top left

  ASSERT_EQ(e.openScene("NoCam"), "");
  // Without a camera the view is centred on the origin with a half height of 5. Nothing of the
  // previous scene's camera may remain: its 4 would show here.
  EXPECT_FLOAT_EQ(e.view().halfHeight, 5);
  expectVec(e.view().screenToWorld({1920, 1080}), 5 * 16.f / 9, -5, 0);
}

TEST_F(SceneFiles, TemplatesAreCopiedWithOverrides) {
  folder_.addScene("Shop", json::parse(R"({"objects": [
    {"template": "Coin"},
    {"template": "Coin", "name": "BigCoin", "tag": "Big", "position": [3, 0, 0], "scale": [2, 2, 1],
     "components": [{"type": "AllFields", "count": 7}, {"type": "Marker", "id": 1}],
     "children": [{"name": "Extra"}]},
    {"name": "Pointer", "components": [{"type": "AllFields", "other": "BigCoin"}]}
  ]})"));
  engine::Engine& e = start();
  // The templates use AllFields and Marker, so they are written only after start() has registered
  // both types. That is why the project is read a second time below.
  folder_.writeResources(json::parse(R"([
    {"name": "Coin", "tag": "Gold", "scale": [0.5, 0.5, 1],
     "components": [{"type": "AllFields", "count": 2, "title": "coin", "other": "Shine", "marker": "Shine"}],
     "children": [{"name": "Shine", "components": [{"type": "Marker", "id": 4}]}]}
  ])"));
  ASSERT_EQ(e.readProject(), "");
  ASSERT_EQ(e.openScene("Shop"), "");

  // The template itself is not in the scene.
  ASSERT_EQ(e.findAll("Coin").size(), 1u);
  Object* coin = e.find("Coin");
  EXPECT_EQ(coin->tag(), "Gold");
  expectVec(coin->localScale(), 0.5f, 0.5f, 1);
  auto* f = coin->get<AllFields>();
  EXPECT_EQ(f->count, 2);
  // References inside the template point into the copy.
  ASSERT_EQ(coin->childCount(), 1u);
  EXPECT_EQ(f->other.get(), coin->child(0));
  EXPECT_EQ(f->marker.get(), coin->child(0)->get<Marker>());

  Object* big = e.find("BigCoin");
  ASSERT_TRUE(big);
  EXPECT_EQ(big->tag(), "Big");
  expectVec(big->position(), 3, 0, 0);
  // The override replaces the template's scale and does not multiply it: 0.5 times 2 would give 1.
  expectVec(big->localScale(), 2, 2, 1);
  // A component of a type the template has overrides the named fields only.
  ASSERT_EQ(big->getAll<AllFields>().size(), 1u);
  auto* bf = big->get<AllFields>();
  EXPECT_EQ(bf->count, 7);
  EXPECT_EQ(bf->title, "coin");
  // The copy's own Shine, not the one under the first coin, even though both have the same name.
  EXPECT_EQ(bf->other.get(), big->child(0));
  // The template has a Marker only on its child Shine, so this one is added to the root instead of
  // overriding anything.
  ASSERT_TRUE(big->get<Marker>());
  EXPECT_EQ(big->get<Marker>()->id, 1);
  // Children from the scene entry come after those of the template, so the template's child keeps
  // index 0.
  ASSERT_EQ(big->childCount(), 2u);
  EXPECT_EQ(big->child(0)->name(), "Shine");
  EXPECT_EQ(big->child(1)->name(), "Extra");
  EXPECT_EQ(e.find("Pointer")->get<AllFields>()->other.get(), big);

  // Copies at run time work the same way, and take part in frames.
  Object* third = e.copyTemplate("Coin");
  ASSERT_TRUE(third);
  EXPECT_EQ(third->get<AllFields>()->other.get(), third->child(0));
  e.step();
  EXPECT_EQ(third->get<AllFields>()->updates, 1);
  // An unknown name at run time is no load error: the call returns null and leaves one warning in
  // the log.
  EXPECT_EQ(e.copyTemplate("Nothing"), nullptr);
  auto warnings = eventsOf(e, "warning");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].fields["text"], "no resource template \"Nothing\"");
}

TEST_F(SceneFiles, BadTemplateFileNamesTheTemplateAndField) {
  engine::Engine& e = start();
  // No object called Ghost exists in the template, and reading the project already reports it,
  // before any scene is opened or any copy made.
  folder_.writeResources(
      json::parse(R"([{"name": "Coin", "components": [{"type": "AllFields", "other": "Ghost"}]}])"));
  std::string err = e.readProject();
  EXPECT_NE(err.find(folder_.path() + "/resources.json"), std::string::npos) << err;
  EXPECT_NE(err.find("object \"Coin\""), std::string::npos) << err;
  EXPECT_NE(err.find("AllFields.other"), std::string::npos) << err;
  EXPECT_NE(err.find("Ghost"), std::string::npos) << err;
}

// Every bad file fails with one message that names the file and, where
// there is one, the object and the field; the running scene stays.
TEST_F(SceneFiles, BadFilesFailAsAWholeWithOneMessage) {
  // The text of one bad file and the pieces its message must contain, in any order; "what" only
  // labels a failure.
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> expected;
  };
  // Wraps the given fields in an AllFields component on object A, so the fault under test is the
  // only one in the file.
  auto obj = [](const std::string& fields) {
    return R"({"objects": [{"name": "A", "components": [{"type": "AllFields", )" + fields + "}]}]}";
  };
  // Wraps one tween in group "g". Object A is there so that the target is found and the load fails
  // on the tween's own fault.
  auto tween = [](const std::string& t) {
    return R"({"objects": [{"name": "A"}], "groups": [{"id": "g", "tweens": [)" + t + "]}]}";
  };
  // Some faults depend on what does exist. Keeper lives in the running scene, so it must not be
  // found from the new one. In the list of others, A is valid, so the message has to point at
  // index 1. The marker case names A, which exists but has no Marker.
  const std::vector<Case> cases = {
      {"invalid JSON", R"({"objects": [{"name": "A",, }]})", {"not valid JSON", "line 1"}},
      {"truncated", R"({"objects": [{"name": )", {"not valid JSON"}},
      {"number too large for a double",
       R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})",
       {"not valid JSON", "1e999"}},
      {"not an object", "[1, 2]", {"JSON object"}},
      {"unknown top-level key", R"({"objetcs": []})", {"field \"objetcs\"", "unknown top-level key"}},
      {"unknown object key",
       R"({"objects": [{"name": "A", "postion": [1, 2]}]})",
       {"object \"A\"", "field \"postion\""}},
      {"object without a name", R"({"objects": [{"tag": "x"}]})", {"field \"name\""}},
      {"child without a name",
       R"({"objects": [{"name": "A", "children": [{"tag": "x"}]}]})",
       {"field \"name\""}},
      {"unknown component type",
       R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       {"object \"A\"", "field \"type\"", "\"Nope\""}},
      {"component enabled not a flag",
       R"({"objects": [{"name": "A", "components": [{"type": "AllFields", "enabled": 1}]}]})",
       {"object \"A\"", "AllFields.enabled"}},
      {"unknown field", obj(R"("bogus": 1)"), {"object \"A\"", "field \"AllFields.bogus\"", "unknown field"}},
      {"int as text", obj(R"("count": "3")"), {"object \"A\"", "field \"AllFields.count\"", "whole number"}},
      {"int as fraction", obj(R"("count": 1.5)"), {"field \"AllFields.count\"", "whole number"}},
      {"bool as number", obj(R"("flag": 1)"), {"field \"AllFields.flag\"", "true or false"}},
      {"float as text", obj(R"("speed": "fast")"), {"field \"AllFields.speed\"", "number"}},
      {"text as number", obj(R"("title": 5)"), {"field \"AllFields.title\"", "text"}},
      {"vector too short", obj(R"("offset": [1])"), {"field \"AllFields.offset\""}},
      {"vector of texts", obj(R"("size": ["a", "b"])"), {"field \"AllFields.size\""}},
      {"bad colour text", obj(R"("tint": "#12345")"), {"field \"AllFields.tint\"", "#rrggbb"}},
      {"colour not hex", obj(R"("tint": "#gg0000")"), {"field \"AllFields.tint\""}},
      {"list element of the wrong type", obj(R"("numbers": [1, "two"])"), {"field \"AllFields.numbers[1]\""}},
      {"list that is not a list", obj(R"("words": "a")"), {"field \"AllFields.words\"", "list"}},
      {"unknown choice", obj(R"("mode": "fly")"), {"field \"AllFields.mode\"", "idle, run, jump"}},
      {"unknown referenced object",
       obj(R"("other": "Ghost")"),
       {"object \"A\"", "field \"AllFields.other\"", "\"Ghost\""}},
      {"unknown object in a list",
       obj(R"("others": ["A", "Ghost"])"),
       {"field \"AllFields.others[1]\"", "\"Ghost\""}},
      {"object of the scene being replaced",
       obj(R"("other": "Keeper")"),
       {"field \"AllFields.other\"", "\"Keeper\""}},
      {"component reference to an object without it",
       obj(R"("marker": "A")"),
       {"field \"AllFields.marker\"", "no component"}},
      {"missing sprite file",
       obj(R"("sprite": "art/none.svg")"),
       {"field \"AllFields.sprite\"", "art/none.svg"}},
      {"missing sprite file of a frame",
       obj(R"("sprites": ["art/none.svg#f1"])"),
       {"field \"AllFields.sprites[0]\"", "art/none.svg"}},
      {"a field's own check", obj(R"("count": -1)"), {"field \"AllFields.count\"", "must not be negative"}},
      {"unknown layer",
       R"({"objects": [{"name": "A", "layer": "Water"}]})",
       {"object \"A\"", "field \"layer\"", "\"Water\""}},
      {"layer index past the list",
       R"({"objects": [{"name": "A", "layer": 7}]})",
       {"object \"A\"", "field \"layer\""}},
      {"unknown template",
       R"({"objects": [{"name": "A", "template": "Nothing"}]})",
       {"object \"A\"", "field \"template\"", "\"Nothing\""}},
      {"children not a list",
       R"({"objects": [{"name": "A", "children": {}}]})",
       {"object \"A\"", "field \"children\""}},
      {"unknown camera field", R"({"camera": {"zoom": 2}})", {"Main Camera", "field \"zoom\""}},
      {"camera without height", R"({"camera": {"halfHeight": 0}})", {"Main Camera", "field \"halfHeight\""}},
      {"unknown tween kind",
       tween(R"({"target": "A", "kind": "spin", "to": [0, 0, 1]})"),
       {"\"g\"", "field \"kind\"", "\"spin\""}},
      {"unknown easing",
       tween(R"({"target": "A", "kind": "move", "to": [1, 1], "ease": "wobble"})"),
       {"\"g\"", "field \"ease\"", "\"wobble\""}},
      {"single-axis tween to a vector",
       tween(R"({"target": "A", "kind": "moveX", "to": [1, 2]})"),
       {"\"g\"", "field \"to\""}},
      {"vector tween to a number",
       tween(R"({"target": "A", "kind": "scale", "to": 3})"),
       {"\"g\"", "field \"to\""}},
      {"tween without a value", tween(R"({"target": "A", "kind": "move"})"), {"\"g\"", "field \"to\""}},
      {"unknown tween key",
       tween(R"({"target": "A", "kind": "move", "to": [1, 1], "speed": 2})"),
       {"\"g\"", "field \"speed\""}},
      {"negative duration",
       tween(R"({"target": "A", "kind": "move", "to": [1, 1], "duration": -1})"),
       {"\"g\"", "field \"duration\""}},
      {"two groups with one id",
       R"({"objects": [{"name": "A"}], "groups": [{"id": "g", "tweens": []}, {"id": "g", "tweens": []}]})",
       {"\"g\"", "field \"id\""}},
  };

  folder_.writeSvg("art/a.svg", 4, 4);
  folder_.addScene(
      "Good", json::parse(R"({"objects": [{"name": "Keeper", "components": [{"type": "AllFields"}]}]})"));
  // Written as raw text, because several cases are not valid JSON and json::parse would throw on
  // them here in the test. The index in the file name leads back to the case.
  for (std::size_t i = 0; i < cases.size(); ++i)
    folder_.writeFile("Bad" + std::to_string(i) + ".json", cases[i].text);
  engine::Engine& e = start();
  ASSERT_EQ(e.openScene("Good"), "");
  Object* keeper = e.find("Keeper");

  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    std::string scene = "Bad" + std::to_string(i);
    std::string err = e.openScene(scene);
    // Searching backwards from position 0 can only match at the very start; a path found later in
    // the message gives npos and fails.
    EXPECT_EQ(err.rfind(file(scene), 0), 0u) << err;  // starts with the file
    EXPECT_EQ(err.find('\n'), std::string::npos) << err;
    for (const std::string& part : cases[i].expected) EXPECT_NE(err.find(part), std::string::npos) << err;
    EXPECT_EQ(e.sceneName(), "Good");
    // Compares the pointer, not just the name: a scene that had been torn down and built again
    // would normally give another object.
    EXPECT_EQ(e.find("Keeper"), keeper);
    // Keeper alone. A half-built A from the bad file would raise the count.
    EXPECT_EQ(e.roots().size(), 1u);
  }
  // The one start is that of Good, after all the failed loads together.
  EXPECT_EQ(eventsOf(e, "scene-start").size(), 1u);
}

TEST_F(SceneFiles, FailedLoadAtFrameEndKeepsTheSceneRunning) {
  folder_.addScene(
      "Good", json::parse(R"({"objects": [{"name": "Keeper", "components": [{"type": "AllFields"}]}]})"));
  folder_.addScene(
      "Broken",
      json::parse(R"({"objects": [{"name": "Box", "components": [{"type": "AllFields", "count": "x"}]}]})"));
  engine::Engine& e = start();
  ASSERT_EQ(e.openScene("Good"), "");
  auto* keeper = e.find("Keeper")->get<AllFields>();
  e.step();
  // Unlike openScene, this returns no error to the caller, so the failure can only be seen in the
  // log after the next step.
  e.loadScene("Broken");
  EXPECT_TRUE(eventsOf(e, "warning").empty());  // a request: nothing happens before the frame ends
  e.step();

  auto warnings = eventsOf(e, "warning");
  ASSERT_EQ(warnings.size(), 1u);
  std::string text = warnings[0].fields.value("text", "");
  EXPECT_NE(text.find(file("Broken")), std::string::npos) << text;
  EXPECT_NE(text.find("object \"Box\""), std::string::npos) << text;
  EXPECT_NE(text.find("AllFields.count"), std::string::npos) << text;
  // The first step is frame 1, so the warning belongs to the frame at whose end the load was
  // tried.
  EXPECT_EQ(warnings[0].frame, 2);
  EXPECT_EQ(e.sceneName(), "Good");
  EXPECT_EQ(e.find("Box"), nullptr);
  EXPECT_EQ(eventsOf(e, "scene-start").size(), 1u);
  // Must stop the test if it fails: the lines below read through keeper, which would dangle if the
  // scene had been replaced.
  ASSERT_EQ(e.find("Keeper")->get<AllFields>(), keeper);
  e.step();
  e.step();
  // One update for each of the four steps, including the one whose load failed: that frame ran in
  // full and the next ones went on.
  EXPECT_EQ(keeper->updates, 4);
}

}  // namespace
