/*
 * Writes a water level made from the shipped level 1, plays it in the engine, and rebuilds the
 * same world with direct Box2D calls so that the two can be compared drop by drop. writeLevelWith
 * leaves a folder with Bench.json; openLevel loads it into an engine, and BareLevel reads the same
 * file and makes bodies in the order of its objects. Each side then needs its drawLine once, which
 * releases the glass, before any pouring frame. Results agree only while both sides make the same
 * Box2D calls in the same order with the same float arithmetic, so a change to one side needs its
 * match on the other.
 */
#include "bench/liquid_level.h"

#include <chrono>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "game/game.h"
#include "platform/core/camera.h"
#include "platform/core/math.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/resting_islands.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/platform.h"
#include "puzzle/game_manager.h"
#include "puzzle/particle_generator.h"

namespace liquid {

namespace fs = std::filesystem;
using engine::Affine;
using engine::kPi;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;
using nlohmann::json;

namespace {

constexpr float kForceX = 40, kForceY = 0;
constexpr float kTapY = 1.8f;
constexpr float kGlassX = 2.0f, kGlassY = -3.025f;
// The stroke runs from x = -8.0 in 60 segments of 0.1, so it ends at x = -2.0, level at y = -2.0.
constexpr float kLineY = -2.0f, kLineStart = -8.0f, kSegment = 0.1f;
constexpr int kSegments = 60;

// Tap 0 pours straight above the glass at x = 2.0; the others start at -7.5 and stand 0.75 apart,
// so tap 1 is at -7.5 and tap 19 at 6.0, inside the side walls.
float tapX(int i) { return i == 0 ? 2.0f : -7.5f + 0.75f * static_cast<float>(i - 1); }

struct Side {
  float x, y, w, h;
};
// Side walls keep every drop in the world, so both runs keep all their contacts.
constexpr Side kSides[] = {{-9.3f, 1, 0.4f, 12}, {9.3f, 1, 0.4f, 12}};

// The pointer positions of the stroke, in world units as the level reads them back.
float strokeX(int i) { return kLineStart + kSegment * static_cast<float>(i); }

// By x, then y: both worlds' drops listed in one order to be compared.
void sortByPlace(std::vector<b2Vec2>& places) {
  // Floats are compared exactly, with y breaking ties in x. Two drops that still tie share one
  // place, so their order cannot change a comparison of the lists.
  std::sort(places.begin(), places.end(),
            [](b2Vec2 a, b2Vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
}

}  // namespace

// ---- the game -------------------------------------------------------------

void copySceneFolders(const fs::path& scenes, const fs::path& dir) {
  // Takes the folders directly under scenes; loose files such as project.json are left to the
  // caller.
  for (auto& entry : fs::directory_iterator(scenes)) {
    if (!entry.is_directory()) continue;
    fs::path to = dir / entry.path().filename();
    if (fs::is_symlink(to)) fs::remove(to);  // left by an earlier version of the benchmark
    // With update_existing, a file already in the target is replaced only when the source is
    // newer, so a second run over the same folder copies little.
    fs::copy(entry.path(), to, fs::copy_options::recursive | fs::copy_options::update_existing);
  }
}

namespace {

struct TapPlace {
  float x, y;
};
using TapPlaces = std::vector<TapPlace>;

TapPlaces inOneRow(int taps) {
  TapPlaces places;
  for (int i = 0; i < taps; ++i) places.push_back({tapX(i), kTapY});
  return places;
}

// Fills rows of 20 from the bottom up, reusing the columns of tapX. Tap 25 falls in column 5 of
// row 1: x = -7.5 + 0.75 * 4 = -4.5 and y = 3.0 + 0.7 = 3.7.
TapPlaces inRows(int taps) {
  constexpr int kPerRow = 20;
  constexpr float kFirstRowY = 3.0f, kRowStep = 0.7f;
  TapPlaces places;
  for (int i = 0; i < taps; ++i)
    places.push_back({tapX(i % kPerRow), kFirstRowY + kRowStep * static_cast<float>(i / kPerRow)});
  return places;
}

void writeLevelWith(const fs::path& dir, const TapPlaces& places);

}  // namespace

void writeLevel(const fs::path& dir, int taps) { writeLevelWith(dir, inOneRow(taps)); }
void writeRowsLevel(const fs::path& dir, int taps) { writeLevelWith(dir, inRows(taps)); }

namespace {

// Starts from level 1, drops the objects that belong to its puzzle, moves the glass, and adds two
// side walls and one tap for each place. The order of the objects array matters, since BareLevel
// creates bodies and spawns drops in that order.
void writeLevelWith(const fs::path& dir, const TapPlaces& places) {
  fs::create_directories(dir);
  fs::path scenes = BIRYANI_SOURCE_DIR "/scenes";
  copySceneFolders(scenes, dir);  // art, sounds, sprite collections
  fs::copy_file(scenes / "project.json", dir / "project.json", fs::copy_options::overwrite_existing);
  fs::copy_file(scenes / "resources.json", dir / "resources.json", fs::copy_options::overwrite_existing);
  std::ofstream(dir / "build.json") << json({{"scenes", {"Bench"}}}).dump();
  json level = json::parse(std::ifstream(scenes / "1.json"));
  json objects = json::array();
  json tap;
  for (json& o : level["objects"]) {
    std::string name = o.value("name", std::string());  // template places have no name
    // The tap is kept as a pattern before the next line filters out every object whose name starts
    // with Tap.
    if (name == "Tap1") tap = o;
    if (name.rfind("Tap", 0) == 0 || name.rfind("Wall", 0) == 0 || name.rfind("Hint", 0) == 0) continue;
    // Level 1 lends its frame, not its puzzle: no first-time hand, edges or
    // music, and the glass where this world was measured.
    if (name == "TutorialHand" || name == "LevelRules" || name == "bg") continue;
    if (name == "Glass") o["position"] = {kGlassX, kGlassY};
    objects.push_back(o);
  }
  for (const Side& side : kSides)
    objects.push_back({{"name", side.x < 0 ? "LeftSide" : "RightSide"},
                       {"position", {side.x, side.y}},
                       {"components", {{{"type", "BoxCollider2D"}, {"size", {side.w, side.h}}}}}});
  for (std::size_t i = 0; i < places.size(); ++i) {
    json t = tap;
    // Each tap needs its own name, because the name seeds its jitter: two taps with one name would
    // scatter their drops alike.
    t["name"] = "Tap" + std::to_string(i + 1);
    t["position"] = {places[i].x, places[i].y};
    for (json& c : t["components"])
      if (c["type"] == "ParticleGenerator") c["particleForce"] = {kForceX, kForceY, 0};
    objects.push_back(t);
  }
  level["objects"] = objects;
  // The temporary stream closes at the end of this statement, so the file is complete before
  // openLevel or BareLevel reads it.
  std::ofstream(dir / "Bench.json") << level.dump();
}

}  // namespace

// Loads Bench.json from a folder that writeLevel or writeRowsLevel has filled. The engine is
// returned even when loading fails, so callers must look at error, which is empty on success,
// before they step it.
std::unique_ptr<engine::Engine> openLevel(const fs::path& dir, std::string& error) {
  engine::EngineSettings settings;
  settings.scenesDir = dir.string();
  // BareLevel adds the same kFrameTime to its accumulator for each frame, which keeps the physics
  // steps of both sides in the same frames.
  settings.fixedDelta = kFrameTime;
  auto e = std::make_unique<engine::Engine>(settings);
  e->log().setEcho(nullptr);
  engine::installPlatform(*e);
  game::registerGame(*e);
  error = e->readProject();
  if (error.empty()) error = e->openScene("Bench");
  return e;
}

// Takes 64 frames: one before the touch, one with the finger down, 61 pointer positions and one
// after the release. BareLevel's drawLine runs its physics stage 64 times to match; a frame added
// here must be added there too.
void drawLine(engine::Engine& e) {
  engine::View view = e.view();
  auto at = [&](float x) { return view.worldToScreen({x, kLineY, 0}); };
  e.step();
  e.input().setPointer(true, at(kLineStart));
  e.step();
  for (int i = 0; i <= kSegments; ++i) {
    e.input().setPointer(true, at(strokeX(i)));
    e.step();
  }
  // The finger lifts at the last position it already had, so the release adds no length to the
  // stroke.
  e.input().setPointer(false, at(strokeX(kSegments)));
  e.step();
}

// A drop carries one tag while it falls and the other once it counts as in the glass, so both tags
// are gathered for the positions and the second alone gives inGlass.
Drops dropsOf(engine::Engine& e) {
  Drops d;
  for (const char* tag : {"DynamicParticle", "InGlassWater"})
    for (engine::Object* o : e.findWithTag(tag))
      if (auto* body = o->get<engine::RigidBody2D>()) {
        Vec2 p = body->position();
        d.positions.push_back({p.x, p.y});
      }
  sortByPlace(d.positions);
  d.inGlass = static_cast<int>(e.findWithTag("InGlassWater").size());
  return d;
}

// ---- how the engine turns transforms into Box2D poses and shapes -------------

namespace {

// A quaternion holds half the angle: a quarter turn gives z = w = 0.707, which angleOf turns back
// into pi / 2.
Quat turnZ(float radians) { return {0, 0, std::sin(radians / 2), std::cos(radians / 2)}; }
float angleOf(Quat q) { return std::atan2(2 * (q.w * q.z + q.x * q.y), 1 - 2 * (q.y * q.y + q.z * q.z)); }
// Ignores z. A vector along one axis returns its exact absolute value without going through a
// square and a root.
float planeLength(Vec3 v) {
  if (v.y == 0) return std::fabs(v.x);
  if (v.x == 0) return std::fabs(v.y);
  return std::sqrt(v.x * v.x + v.y * v.y);
}

// An object's transform: its world frame, and its world rotation.
struct Frame {
  Affine world;
  // Kept beside the matrix because the matrix also holds scale; the body's angle is read from
  // here, so scaling cannot disturb it.
  Quat rotation;
};

Frame rootFrame(Vec3 position, Quat rotation, Vec3 scale) {
  return {Affine::trs(position, rotation, scale), rotation};
}

Frame childFrame(const Frame& parent, Vec3 position, Quat rotation, Vec3 scale) {
  return {parent.world * Affine::trs(position, rotation, scale), parent.rotation * rotation};
}

// Leaves the type at Box2D's default, static, along with the other fields; callers set what
// differs before they create the body.
b2BodyDef bodyAt(const Frame& f) {
  b2BodyDef def;
  def.position = {f.world.t.x, f.world.t.y};
  def.angle = angleOf(f.rotation);
  return def;
}

// The collider's frame in its body's: the body keeps position and angle, the
// shape takes scale and any tilt. relative is the collider's frame below the
// body's object (none when on it).
Affine shapeFrame(const Frame& body, const Affine& relative) {
  // The translation is cleared because the body already carries it, and the body's angle is turned
  // back for the same reason. What stays is scale and the collider's own place: a child at x = 0.5
  // under an upright body scaled by 2 gets its shape at x = 1.
  Affine world = body.world;
  world.t = {};
  return Affine::trs({}, turnZ(-angleOf(body.rotation)), {1, 1, 1}) * world * relative;
}

// The defaults matter beyond parsing: segmentCollider sets just the size and takes density,
// friction and the rest from here.
struct Collider {
  bool circle = false;
  Vec2 size{1, 1};
  float radius = 0.5f;
  Vec2 offset{};
  float density = 1, friction = 0.4f, bounciness = 0;
  bool trigger = false;
};

// Creating a fixture with density makes Box2D recompute the body's mass, so a body with a set mass
// needs refreshMass afterwards. Box2D clones the shape, which is why locals are enough here.
b2Fixture* addFixture(b2Body* body, const Frame& bodyFrame, const Affine& relative, const Collider& c) {
  Affine k = shapeFrame(bodyFrame, relative);
  Vec3 centre = k.point({c.offset.x, c.offset.y, 0});
  b2FixtureDef def;
  def.density = std::max(c.density, 0.f);
  def.friction = c.friction;
  def.restitution = c.bounciness;
  def.isSensor = c.trigger;
  b2PolygonShape box;
  b2CircleShape round;
  if (c.circle) {
    round.m_p = {centre.x, centre.y};
    // A circle cannot be stretched, so it takes the larger of the two scales: radius 0.5 under a
    // scale of 2 by 1 becomes 1.
    round.m_radius = std::fabs(c.radius) * std::max(planeLength(k.m[0]), planeLength(k.m[1]));
    def.shape = &round;
  } else {
    // SetAsBox wants half extents, hence the halves; scale is applied to each edge vector, so a
    // width of 2 under an x scale of 3 gives a half width of 3. A negative size counts as
    // positive.
    Vec3 ex = k.vector({std::fabs(c.size.x) / 2, 0, 0}), ey = k.vector({0, std::fabs(c.size.y) / 2, 0});
    box.SetAsBox(planeLength(ex), planeLength(ey), {centre.x, centre.y}, std::atan2(ex.y, ex.x));
    def.shape = &box;
  }
  return body->CreateFixture(&def);
}

// A set mass keeps the centre and the spread of mass of the shapes.
void refreshMass(b2Body* body, float mass) {
  // Box2D gives inertia about the body's origin, so the part due to the centre's offset is
  // removed, the rest scaled with the mass, and the offset part added again. With mass 2, centre
  // at distance 1 and I = 3, the spread is 1; a target of 4 gives I = 1 * 4 / 2 + 4 * 1 = 6.
  // Bodies that are not dynamic are left as they are, and shapes without mass contribute no
  // spread.
  if (body->GetType() != b2_dynamicBody) return;
  b2MassData md;
  body->GetMassData(&md);
  // The floor keeps the mass above zero, since Box2D would replace a mass of zero with 1.
  float target = std::max(mass, 1e-4f);
  float centreSq = b2Dot(md.center, md.center);
  float spread = md.I - md.mass * centreSq;
  md.I = (md.mass > 0 ? spread * target / md.mass : 0) + target * centreSq;
  md.mass = target;
  body->SetMassData(&md);
}

// What a gravity change does through the engine: it also wakes the body.
void setGravityScale(b2Body* body, float scale) {
  // Box2D does not wake a body when its gravity scale changes, and a sleeping body would not feel
  // the new value.
  body->SetGravityScale(scale);
  body->SetAwake(true);
}

// ---- reading the level file --------------------------------------------------

float number(const json& o, const char* key, float otherwise) {
  // A missing key or a value of another type gives the fallback instead of an exception.
  auto it = o.find(key);
  return it != o.end() && it->is_number() ? it->get<float>() : otherwise;
}

Vec3 vec3(const json& o, const char* key, Vec3 otherwise) {
  // Fewer than two entries give the whole fallback; with two, only z comes from it, so a scale of
  // [2, 2] reads as (2, 2, 1).
  auto it = o.find(key);
  if (it == o.end() || !it->is_array() || it->size() < 2) return otherwise;
  return {(*it)[0].get<float>(), (*it)[1].get<float>(), it->size() > 2 ? (*it)[2].get<float>() : otherwise.z};
}

const json* component(const json& o, std::string_view type) {
  // Returns the first match as a pointer into o, so it holds only as long as that JSON lives
  // unchanged.
  if (!o.contains("components")) return nullptr;
  for (const json& c : o["components"])
    if (c.value("type", std::string()) == type) return &c;
  return nullptr;
}

std::optional<Collider> colliderOf(const json& o) {
  // A box wins when an object has both kinds of collider; with neither the result is empty, which
  // callers also use as the test for having a collider.
  const json* c = component(o, "BoxCollider2D");
  bool circle = false;
  if (!c) {
    c = component(o, "CircleCollider2D");
    circle = true;
  }
  if (!c) return std::nullopt;
  Collider out;
  out.circle = circle;
  Vec3 size = vec3(*c, "size", {1, 1, 0}), offset = vec3(*c, "offset", {0, 0, 0});
  out.size = {size.x, size.y};
  out.offset = {offset.x, offset.y};
  out.radius = number(*c, "radius", 0.5f);
  out.density = number(*c, "density", 1);
  out.friction = number(*c, "friction", 0.4f);
  out.bounciness = number(*c, "bounciness", 0);
  out.trigger = c->value("isTrigger", false);
  return out;
}

// Rotations are left out of the copy: the level's bodies stand upright.
bool upright(const json& o) {
  Vec3 r = vec3(o, "rotation", {0, 0, 0});
  return r.x == 0 && r.y == 0 && r.z == 0;
}

Vec3 positionOf(const json& o) { return vec3(o, "position", {0, 0, 0}); }
Vec3 scaleOf(const json& o) { return vec3(o, "scale", {1, 1, 1}); }

struct BodyFields {
  b2BodyType type = b2_dynamicBody;
  float gravityScale = 1, mass = 1, linearDrag = 0, angularDrag = 0.05f;
  bool autoMass = false, fixedRotation = false, continuous = false;
};

BodyFields bodyFieldsOf(const json& rb) {
  BodyFields f;
  std::string type = rb.value("bodyType", std::string("dynamic"));
  // Any other word, or none, means dynamic.
  f.type = type == "static" ? b2_staticBody : type == "kinematic" ? b2_kinematicBody : b2_dynamicBody;
  f.gravityScale = number(rb, "gravityScale", 1);
  f.mass = number(rb, "mass", 1);
  f.linearDrag = number(rb, "linearDrag", 0);
  f.angularDrag = number(rb, "angularDrag", 0.05f);
  f.autoMass = rb.value("useAutoMass", false);
  f.fixedRotation = rb.value("fixedRotation", false);
  f.continuous = rb.value("collisionDetection", std::string()) == "continuous";
  return f;
}

b2BodyDef bodyDef(const Frame& f, const BodyFields& fields) {
  b2BodyDef def = bodyAt(f);
  def.type = fields.type;
  def.gravityScale = fields.gravityScale;
  def.bullet = fields.continuous;
  def.fixedRotation = fields.fixedRotation;
  // Box2D requires damping of zero or more, so negative values from the file are clamped.
  def.linearDamping = std::max(fields.linearDrag, 0.f);
  def.angularDamping = std::max(fields.angularDrag, 0.f);
  return def;
}

}  // namespace

// ---- the bare copy ----------------------------------------------------------

namespace {

// Built from name, position and force, leaving jitter to its initialiser. That initialiser reads
// name, so name must stay declared before jitter.
struct Tap {
  std::string name;
  Vec3 position;
  Vec2 force;
  // The tap's own stream, as the tap draws it: the engine's seed (0) and the tap's name.
  game::TapJitter jitter{0, name};
};

// Box2D user data points into this object: the body's at rest, the fixture's at the whole Drop. It
// must therefore not move in memory while its body lives.
struct Drop {
  b2Body* body = nullptr;
  b2Vec2 made{};  // the pose it was made at
  float madeAngle = 0;
  b2Vec2 target{};  // where its tap put it
  float targetAngle = 0;
  // Set at the first touch of the fill trigger and kept from then on, so a drop is counted once.
  bool counted = false;
  engine::physics2d::RestState rest;
};

// One segment of the stroke: an object under the line, turned along it.
struct Segment {
  // Position and rotation are relative to lineFrame, so the same values serve the segment's own
  // body and its fixture on the line.
  Vec3 localPosition;
  Quat localRotation;
  Vec2 size;
  b2Body* own = nullptr;  // the static body it has while it stands alone
  // Belongs to own while the segment stands alone and to the line's body after the release; null
  // between the two.
  b2Fixture* fixture = nullptr;
};

struct Events : b2ContactListener {
  // Contacts are only noted during a Box2D step and handled by step() afterwards, so what a
  // trigger does to a drop's speed or gravity counts from the next step.
  std::vector<std::pair<b2Fixture*, b2Fixture*>> begun;
  void BeginContact(b2Contact* c) override { begun.emplace_back(c->GetFixtureA(), c->GetFixtureB()); }
};

}  // namespace

struct BareLevel::World {
  std::string error;
  b2World world{b2Vec2(0, -9.81f)};
  Events events;
  std::int64_t steps = 0;
  double accumulator = 0;

  engine::View view;
  Frame particles = rootFrame({}, {}, {1, 1, 1});
  Vec3 dropPosition{}, dropScale{1, 1, 1};
  BodyFields dropBody;
  Collider dropCollider;
  std::vector<Tap> taps;
  // Held by pointer so that the addresses stored in Box2D user data and in moving survive growth
  // of the vector.
  std::vector<std::unique_ptr<Drop>> drops;
  std::vector<Drop*> moving;  // made since the last step: they reach their tap in the next one
  int pourFrames = 0;
  int inGlass = 0;
  int cap = 2000;
  // Once true it stays true. With a cap of 5 and 3 taps, the first frame makes 3 drops and the
  // second 2 more; the third tap then finds 5 and sets it.
  bool full = false;  // a tap met the cap: they all close as they come to spawn

  engine::physics2d::RestingIslands resting;
  // The glass and the line keep their rest state here, as each drop keeps its own; their bodies'
  // user data points at it.
  engine::physics2d::RestState glassRest, lineRest;
  b2Body* glass = nullptr;
  float glassMass = 1;
  b2Fixture* fill = nullptr;
  std::vector<b2Fixture*> outs;
  b2Body* line = nullptr;
  Frame lineFrame = rootFrame({}, {}, {1, 1, 1});
  std::vector<Segment> segments;

  void fail(const std::string& why) {
    // The first reason is kept, since later ones often follow from it.
    if (error.empty()) error = why;
  }

  // -- the load: bodies in the order the scene's objects wake

  void read(const fs::path& levelFile, const fs::path& resourcesFile) {
    // Parsing is told not to throw, so a missing or broken file shows up as a value that is no
    // object and is caught by the checks. Anything this copy cannot reproduce ends in fail()
    // rather than in a world that quietly differs. After a failure the glass may still be null, so
    // error must be checked before the stroke or a frame.
    json project = json::parse(std::ifstream(levelFile.parent_path() / "project.json"), nullptr, false);
    if (project.is_object() && project.contains("physics2d")) {
      const json& p = project["physics2d"];
      if (p.contains("gravity"))
        world.SetGravity({p["gravity"][0].get<float>(), p["gravity"][1].get<float>()});
      // No collision filters are set on the fixtures, so ignored pairs cannot be reproduced. Gas
      // with gas is accepted because only water is poured here.
      if (p.contains("ignoredCollisions") && p["ignoredCollisions"] != json::parse(R"([["Gas","Gas"]])"))
        fail("project.json: layers that do not collide, besides gas with gas");
    }
    json resources = json::parse(std::ifstream(resourcesFile), nullptr, false);
    const json* drop = nullptr;
    if (resources.contains("templates"))
      for (const json& t : resources["templates"])
        if (t.value("name", std::string()) == "DynamicParticle") drop = &t;
    if (!drop) return fail("no template \"DynamicParticle\"");
    readDrop(*drop);
    json level = json::parse(std::ifstream(levelFile), nullptr, false);
    if (!level.contains("objects")) return fail(levelFile.string() + ": no objects");
    // File order becomes the order in which Box2D bodies are created, and that order influences
    // how contacts are found and solved.
    for (const json& o : level["objects"]) readObject(o);
    if (!glass || !fill) fail("no glass with a GlassFill trigger");
    if (taps.empty()) fail("no tap");
  }

  void readDrop(const json& t) {
    const json* rb = component(t, "RigidBody2D");
    std::optional<Collider> c = colliderOf(t);
    if (!rb || !c || !c->circle || !upright(t))
      return fail("the drop template is not an upright body with a circle");
    dropBody = bodyFieldsOf(*rb);
    // spawn sets the mass from the template after adding the circle, so a mass computed from
    // density has no place here.
    if (dropBody.autoMass || dropBody.type != b2_dynamicBody) fail("the drop template's mass is not set");
    dropCollider = *c;
    dropPosition = positionOf(t);
    dropScale = scaleOf(t);
  }

  // Handles one top-level object. The camera, the drops' parent and the taps give only values to
  // remember; a body must be the glass, and a collider without a body becomes a static body.
  void readObject(const json& o) {
    std::string name = o.value("name", std::string()), tag = o.value("tag", std::string());
    if (tag == "Hot" || tag == "Obstacle")
      return fail("\"" + name + "\": hot objects and obstacles are not copied");
    if (name == "Main Camera") {
      view.position = positionOf(o);
      // The camera's half height is needed because the stroke's points go through screen
      // coordinates and back.
      if (const json* cam = component(o, "Camera")) view.halfHeight = number(*cam, "halfHeight", 5);
    }
    if (name == "Particles") {
      if (!upright(o) || scaleOf(o).x != 1 || scaleOf(o).y != 1)
        fail("the drops' parent is turned or scaled");
      particles = rootFrame(positionOf(o), {}, scaleOf(o));
    }
    if (const json* g = component(o, "ParticleGenerator")) {
      if (g->value("particlesState", std::string("WATER")) != "WATER")
        fail("a tap of something else than water");
      if (g->value("particlesParent", std::string("Particles")) != "Particles")
        fail("drops under another parent");
      Vec3 f = vec3(*g, "particleForce", {0, 0, 0});
      // The taps' order in the file is also their order of spawning within each frame.
      taps.push_back({name, positionOf(o), {f.x, f.y}});
    }
    if (!upright(o) && (component(o, "RigidBody2D") || colliderOf(o)))
      return fail("\"" + name + "\": turned bodies are not copied");
    Frame frame = rootFrame(positionOf(o), {}, scaleOf(o));
    if (const json* rb = component(o, "RigidBody2D")) return readGlass(o, *rb, frame);
    if (std::optional<Collider> c = colliderOf(o)) {
      b2BodyDef def = bodyAt(frame);
      def.type = b2_staticBody;
      addFixture(world.CreateBody(&def), frame, Affine{}, *c);
    }
    // Only the glass may have colliders on its children; elsewhere they are refused instead of
    // being left out unnoticed.
    if (o.contains("children"))
      for (const json& child : o["children"])
        if (colliderOf(child) || component(child, "RigidBody2D"))
          fail("\"" + child.value("name", std::string()) +
               "\": colliders below other objects are not copied");
  }

  // The glass: a static body at the load with its walls and triggers below it.
  void readGlass(const json& o, const json& rb, const Frame& frame) {
    // Accepts a single body, tagged GlassParent, and turns each child with a collider into a
    // fixture on it. Children without a collider are passed over.
    if (glass || o.value("tag", std::string()) != "GlassParent") return fail("a body other than the glass");
    BodyFields fields = bodyFieldsOf(rb);
    if (fields.autoMass) fail("the glass's mass is not set");
    glassMass = fields.mass;
    b2BodyDef def = bodyDef(frame, fields);
    glass = world.CreateBody(&def);
    glass->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(&glassRest);
    if (colliderOf(o)) fail("a collider on the glass's own object");
    if (!o.contains("children")) return;
    for (const json& child : o["children"]) {
      std::optional<Collider> c = colliderOf(child);
      if (!c) continue;
      if (!upright(child)) fail("a turned part of the glass");
      Affine relative = Affine::trs(positionOf(child), {}, scaleOf(child)) * Affine{};
      b2Fixture* f = addFixture(glass, frame, relative, *c);
      // Has no effect while the glass is static; release() sets the mass once more when it makes
      // the glass dynamic.
      refreshMass(glass, glassMass);
      if (component(child, "GlassFill")) fill = f;
      if (component(child, "GlassOut")) outs.push_back(f);
    }
  }

  // -- the stroke

  Vec2 pointerAt(float x) const {
    // The engine's stroke gets its points in screen coordinates, so each point makes the same trip
    // to the screen and back here and picks up the same rounding.
    Vec3 w = view.screenToWorld(view.worldToScreen({x, kLineY, 0}));
    return {w.x, w.y};
  }

  Frame segmentFrame(const Segment& s) const {
    return childFrame(lineFrame, s.localPosition, s.localRotation, {1, 1, 1});
  }

  Collider segmentCollider(Vec2 size) const {
    Collider c;
    c.size = size;
    return c;
  }

  // The segment stands alone: a static body of its own, at its object.
  void standAlone(Segment& s) {
    // Must be paired with leaveAlone before the segment is given a body again, or the old body
    // would stay in the world with nothing pointing to it.
    Frame f = segmentFrame(s);
    b2BodyDef def = bodyAt(f);
    def.type = b2_staticBody;
    s.own = world.CreateBody(&def);
    s.fixture = addFixture(s.own, f, Affine{}, segmentCollider(s.size));
  }

  void leaveAlone(Segment& s) {
    // Needs a segment that stands alone; both pointers are cleared so that none is left to a
    // destroyed object.
    s.own->DestroyFixture(s.fixture);
    world.DestroyBody(s.own);
    s.own = nullptr;
    s.fixture = nullptr;
  }

  Affine relativeOf(const Segment& s) const {
    return Affine::trs(s.localPosition, s.localRotation, {1, 1, 1}) * Affine{};
  }

  void drawLine() {
    std::vector<Vec2> points;
    physics();  // the level's first frame
    physics();  // the finger comes down
    for (int i = 0; i <= kSegments; ++i) {
      Vec2 p = pointerAt(strokeX(i));
      points.push_back(p);
      // The first point has no partner, so 61 points make 60 segments.
      if (points.size() >= 2) addSegment(points[points.size() - 2], p);
      physics();
    }
    release();
    physics();
  }

  void addSegment(Vec2 a, Vec2 b) {
    // The segment sits at the midpoint and turns along a to b: from (0, 0) to (0, 0.1) its centre
    // is (0, 0.05), its turn 90 degrees and its length 0.1.
    Vec3 ab{b.x - a.x, b.y - a.y, 0};
    Vec3 world{(a.x + b.x) / 2, (a.y + b.y) / 2, 0};
    Quat turn = Quat::fromEuler({0, 0, std::atan2(ab.y, ab.x) * 180 / kPi});
    Segment s;
    s.localPosition = lineFrame.world.inverse().point(world);
    s.localRotation = lineFrame.rotation.inverse() * turn;
    // Added, the collider stands alone at its default size; then it takes its
    // size, and is switched off until the stroke ends.
    s.size = {1, 1};
    // This body is gone again before any step runs, but making and destroying it still changes
    // Box2D's broad-phase tree, which can alter the order in which later contacts are found.
    standAlone(s);
    s.own->DestroyFixture(s.fixture);
    s.size = {engine::length(ab), game::GameManager::kSegmentHeight};
    s.fixture = addFixture(s.own, segmentFrame(s), Affine{}, segmentCollider(s.size));
    leaveAlone(s);
    segments.push_back(s);
  }

  void release() {
    // All segments get their own static bodies back before the line's body exists, then hand them
    // over one at a time. The order of these calls is part of what must match the engine.
    for (Segment& s : segments) standAlone(s);
    // The line's body takes the segments over from their own bodies.
    b2BodyDef def = bodyAt(lineFrame);
    def.type = b2_dynamicBody;
    def.angularDamping = 0.05f;
    line = world.CreateBody(&def);
    line->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(&lineRest);
    float lineMass = 1;
    for (Segment& s : segments) {
      leaveAlone(s);
      s.fixture = addFixture(line, lineFrame, relativeOf(s), segmentCollider(s.size));
      refreshMass(line, lineMass);
    }
    refreshMass(line, lineMass);  // made dynamic, which it already is
    // Computes the mass from the fixtures' density, undoing the set mass of 1, so that the next
    // line can read it.
    line->ResetMassData();        // automatic mass, read
    lineMass = line->GetMass();
    refreshMass(line, lineMass);  // and set again
    lineMass = lineMass * game::GameManager::kLineMassFactor;
    refreshMass(line, lineMass);
    // The level starts.
    glass->SetType(b2_dynamicBody);
    // Changing the type makes Box2D recompute the mass from density, so the glass's set mass has
    // to be put back.
    refreshMass(glass, glassMass);
    // The finished line is thinner.
    for (Segment& s : segments) {
      // Destroying and creating a fixture each recompute the mass, so it is set again in every
      // round; the thinner line keeps the mass it had when thick. Swapping one segment at a time
      // leaves the others on the body meanwhile.
      line->DestroyFixture(s.fixture);
      s.size.y = game::GameManager::kLineWidth;
      s.fixture = addFixture(line, lineFrame, relativeOf(s), segmentCollider(s.size));
      refreshMass(line, lineMass);
      line->SetBullet(true);
    }
  }

  // -- the pour

  void frame() {
    ++pourFrames;
    // A tap opens for 2 s and spawns once a frame, from the frame after the release.
    if (pourFrames <= std::lround(game::ParticleGenerator::kOpenSeconds / kFrameTime))
      for (Tap& tap : taps) {
        full = full || static_cast<int>(drops.size()) >= cap;
        if (!full) spawn(tap);
      }
    physics();
  }

  // Makes the body at the template's own position and notes the tap's place as a target; step()
  // moves it there just before the next Box2D step.
  void spawn(Tap& tap) {
    auto d = std::make_unique<Drop>();
    Frame made = rootFrame(dropPosition, {}, dropScale);
    b2BodyDef def = bodyDef(made, dropBody);
    d->body = world.CreateBody(&def);
    d->body->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(&d->rest);
    d->made = d->body->GetPosition();
    d->madeAngle = d->body->GetAngle();
    // The circle's density sets a mass first, which the next line replaces with the template's.
    addFixture(d->body, made, Affine{}, dropCollider);
    refreshMass(d->body, dropBody.mass);
    // Only drops put a pointer on their fixture, which is how touched() tells them from walls and
    // glass.
    d->body->GetFixtureList()->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(d.get());
    // Water: full gravity, at rest; then the tap's push.
    setGravityScale(d->body, 1.0f);
    d->body->SetLinearVelocity({0, 0});
    // Box2D stores the force until its next step, so the push acts once, in that step, and is then
    // cleared.
    d->body->ApplyForceToCenter({tap.force.x, tap.force.y}, true);
    // Put at the tap and then under the drops' parent, keeping its place.
    float x = tap.position.x + tap.jitter.next();
    float y = tap.position.y + tap.jitter.next();
    // Going into the parent's frame and out again looks redundant, but it repeats the arithmetic
    // of placing an object under a parent, rounding included.
    Vec3 local = particles.world.inverse().point({x, y, 0});
    Quat turn = particles.rotation.inverse() * Quat{};
    Vec3 at = particles.world.point(local);
    d->target = {at.x, at.y};
    d->targetAngle = angleOf(particles.rotation * turn);
    // The raw pointer is taken before the next line moves ownership into drops.
    moving.push_back(d.get());
    drops.push_back(std::move(d));
  }

  // -- the physics stage of a frame

  void physics() {
    // Frame time is saved up and spent in fixed steps, so a frame may run none, one or several. If
    // the step were 0.02 s, six frames of 1/60 s would run 0, 1, 1, 1, 1 and 1 steps. The small
    // tolerance lets a sum that rounding left just under a full step still count.
    accumulator += static_cast<float>(kFrameTime);
    for (int n = 0; accumulator >= engine::Physics2D::kFixedStep - 1e-9; ++n) {
      if (n == engine::Physics2D::kMaxStepsPerFrame) {
        // At the limit the whole steps still owed are dropped and only the fraction is kept, so a
        // backlog cannot grow from frame to frame.
        accumulator = std::fmod(accumulator, engine::Physics2D::kFixedStep);
        break;
      }
      step();
      accumulator -= engine::Physics2D::kFixedStep;
    }
  }

  void step() {
    // Drops move to their taps first, so that they never collide at the place where they were
    // made. The Box2D step, the resting check and the triggers follow in that order.
    for (Drop* d : moving) {
      // Folds the difference into half a turn either way, so that a full turn counts as no change.
      float turn = std::remainder(d->targetAngle - d->madeAngle, 2 * kPi);
      if (b2DistanceSquared(d->target, d->made) > 1e-12f || std::fabs(turn) > 1e-6f) {
        d->body->SetTransform(d->target, d->targetAngle);
        d->body->SetAwake(true);
      }
    }
    moving.clear();
    world.Step(static_cast<float>(engine::Physics2D::kFixedStep), engine::Physics2D::kVelocityIterations,
               engine::Physics2D::kPositionIterations);
    ++steps;
    resting.afterStep(world, static_cast<float>(engine::Physics2D::kFixedStep),
                      [](b2Body& b) -> engine::physics2d::RestState& {
                        // Read without a null test: each dynamic body made here, whether glass,
                        // line or drop, has a RestState behind its user data, and a new kind of
                        // dynamic body needs one as well.
                        return *reinterpret_cast<engine::physics2d::RestState*>(b.GetUserData().pointer);
                      });
    std::vector<std::pair<b2Fixture*, b2Fixture*>> begun;
    // Takes the noted contacts and leaves the listener's list empty for the next step.
    begun.swap(events.begun);
    for (auto [a, b] : begun) {
      // Box2D may name the trigger as either fixture, so each pair is tried both ways round.
      touched(a, b);
      touched(b, a);
    }
  }

  static Drop* dropOf(b2Fixture* f) { return reinterpret_cast<Drop*>(f->GetUserData().pointer); }

  // What the glass's triggers do to a drop that touches them.
  void touched(b2Fixture* self, b2Fixture* other) {
    Drop* d = dropOf(other);
    // Fixtures that are not drops have no user data and end here.
    if (!d) return;
    if (self == fill && !d->counted) {
      d->counted = true;
      ++inGlass;
      // In the glass a drop falls with 0.3 of gravity and a quarter of its speed: (4, -8) becomes
      // (1, -2).
      setGravityScale(d->body, 0.3f);
      b2Vec2 v = d->body->GetLinearVelocity();
      d->body->SetLinearVelocity({v.x / 4, v.y / 4});
    } else if (d->counted && std::find(outs.begin(), outs.end(), self) != outs.end()) {
      // Leaving restores full gravity but not the speed, and the drop stays counted, so inGlass
      // does not go down and touching the fill again changes nothing.
      setGravityScale(d->body, 1.0f);
    }
  }
};

BareLevel::BareLevel(const fs::path& levelFile, const fs::path& resourcesFile)
    : w_(std::make_unique<World>()) {
  // The world keeps only a pointer to the listener; both live in the same World object, so it
  // stays valid for as long as the world is used.
  w_->world.SetContactListener(&w_->events);
  w_->read(levelFile, resourcesFile);
}

// Defined here, where World is a complete type, as the unique_ptr needs that to delete it.
BareLevel::~BareLevel() = default;

const std::string& BareLevel::error() const { return w_->error; }
void BareLevel::drawLine() { w_->drawLine(); }
void BareLevel::frame() { w_->frame(); }
void BareLevel::setCap(int drops) { w_->cap = drops; }
std::int64_t BareLevel::stepCount() const { return w_->steps; }
int BareLevel::bodyCount() const { return w_->world.GetBodyCount(); }
int BareLevel::contactCount() const { return w_->world.GetContactCount(); }

Drops BareLevel::drops() const {
  Drops d;
  // Positions come from the bodies, so a drop spawned since the last step would still show the
  // template's place; frame() ends with physics, which normally moves it.
  for (auto& drop : w_->drops) d.positions.push_back(drop->body->GetPosition());
  sortByPlace(d.positions);
  d.inGlass = w_->inGlass;
  return d;
}

SideBySide stepSideBySide(engine::Engine& e, BareLevel& bare, int frames) {
  using Clock = std::chrono::steady_clock;
  SideBySide spent;
  for (int f = 0; f < frames; ++f) {
    for (int turn = 0; turn < 2; ++turn) {
      auto start = Clock::now();
      // Frame 0 runs the engine first, frame 1 the bare world, and so on, so neither side keeps
      // the advantage of going second. Each clock reading spans one call.
      if ((f + turn) % 2 == 0) {
        e.step();
        spent.engine += Clock::now() - start;
      } else {
        bare.frame();
        spent.box2d += Clock::now() - start;
      }
    }
  }
  return spent;
}

BothLevels openBoth(const std::filesystem::path& dir, std::string& error) {
  BothLevels both;
  both.engine = openLevel(dir, error);
  // The bare level is built even if the engine failed to load, so both pointers are set in any
  // case; the engine's error takes precedence over the bare level's.
  both.bare = std::make_unique<BareLevel>(dir / "Bench.json", dir / "resources.json");
  if (error.empty()) error = both.bare->error();
  return both;
}

}  // namespace liquid
