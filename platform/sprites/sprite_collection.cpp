/*
 * Reads a collection from JSON and answers lookups by id or name with a linear search. load()
 * checks and stores the frames first, then resolves the clips against them, so ranges and names in
 * a clip end up as plain frame ids. The helpers report a fault by throwing, and load() turns that
 * into the returned message. Lookups return pointers into the collection's own vectors, so they
 * last no longer than those do.
 */
#include "platform/sprites/sprite_collection.h"

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

using nlohmann::json;

// Thrown while reading one file; load() turns it into its message.
struct CollectionError {
  // Where is the entry at fault, such as frames[2], and is empty when the fault concerns the whole
  // document.
  std::string where, message;
};

[[noreturn]] void fail(std::string where, std::string message) {
  throw CollectionError{std::move(where), std::move(message)};
}

// Makes a misspelt key an error: "lop" for "loop" is reported instead of leaving the default in
// force unnoticed.
void onlyKeys(const json& j, const std::string& where, std::initializer_list<std::string_view> keys) {
  for (auto& [key, value] : j.items()) {
    bool known = false;
    for (auto k : keys) known = known || key == k;
    if (!known) fail(where, "unknown key \"" + key + "\"");
  }
}

// A missing key, a value that is not text and an empty text all fail alike, so callers get a
// non-empty string.
std::string text(const json& j, const char* key, const std::string& where) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_string() || it->get<std::string>().empty())
    fail(where, std::string("needs a text \"") + key + "\"");
  return it->get<std::string>();
}

}  // namespace

const SpriteFrame* SpriteCollection::frame(int id) const {
  for (auto& f : frames_)
    if (f.id == id) return &f;
  return nullptr;
}

const SpriteFrame* SpriteCollection::frameNamed(std::string_view name) const {
  for (auto& f : frames_)
    if (f.name == name) return &f;
  return nullptr;
}

int SpriteCollection::idOf(std::string_view name) const {
  const SpriteFrame* f = frameNamed(name);
  return f ? f->id : -1;
}

const SpriteClip* SpriteCollection::clip(std::string_view name) const {
  for (auto& c : clips_)
    if (c.name == name) return &c;
  return nullptr;
}

// Everything is built in a local collection and moved to out at the very end, so a failure after
// any step leaves out as it was.
std::string SpriteCollection::load(const std::string& scenesDir, const std::string& path,
                                   const SizeOf& sizeOf, SpriteCollection& out) {
  std::ifstream in(std::filesystem::path(scenesDir) / path);
  if (!in) return path + ": cannot open the collection file";
  // The last argument turns off parse exceptions; bad JSON comes back as a discarded value, tested
  // next.
  json doc = json::parse(in, nullptr, false);
  if (doc.is_discarded()) return path + ": not valid JSON";
  SpriteCollection c;
  c.path_ = path;
  try {
    if (!doc.is_object()) fail("", "a collection file is a JSON object");
    onlyKeys(doc, "", {"frames", "clips"});
    if (!doc.contains("frames") || !doc["frames"].is_array() || doc["frames"].empty())
      fail("", "needs a list of \"frames\"");

    std::set<int> ids;
    std::set<std::string, std::less<>> names;
    int nextId = 0;
    for (std::size_t i = 0; i < doc["frames"].size(); ++i) {
      const json& f = doc["frames"][i];
      std::string where = "frames[" + std::to_string(i) + "]";
      if (!f.is_object()) fail(where, "a frame is {\"id\", \"name\", \"sprite\"}");
      onlyKeys(f, where, {"id", "name", "sprite"});
      SpriteFrame frame;
      // A frame without an id takes the one after the previous frame's: ids 5, none, none become
      // 5, 6, 7. The first defaults to 0. A default can still clash with an id given earlier,
      // which the set below catches.
      frame.id = nextId;
      if (f.contains("id")) {
        if (!f["id"].is_number_integer() || f["id"].get<int>() < 0)
          fail(where, "\"id\" must be a whole number >= 0");
        frame.id = f["id"].get<int>();
      }
      frame.name = text(f, "name", where);
      where += " \"" + frame.name + "\"";
      frame.image.file = text(f, "sprite", where);
      if (!ids.insert(frame.id).second) fail(where, "another frame has the id " + std::to_string(frame.id));
      if (!names.insert(frame.name).second) fail(where, "another frame has this name");
      // The size is needed while loading, so one unreadable picture fails the whole collection.
      SizeResult size = sizeOf(frame.image.file);
      if (!size.ok()) fail(where, "sprite \"" + frame.image.file + "\": " + size.error);
      frame.image.pixels = size.size;
      nextId = frame.id + 1;
      c.frames_.push_back(std::move(frame));
    }

    // Clips are optional. They come after the frames because frameOf hands out references into
    // frames_, which must not grow from here on.
    if (doc.contains("clips")) {
      if (!doc["clips"].is_array()) fail("clips", "expected a list of clips");
      // A clip entry names a frame by name or id.
      auto frameOf = [&c](const json& ref, const std::string& where) -> const SpriteFrame& {
        const SpriteFrame* f = nullptr;
        if (ref.is_string())
          f = c.frameNamed(ref.get<std::string>());
        else if (ref.is_number_integer())
          f = c.frame(ref.get<int>());
        else
          fail(where, "a clip frame is a frame name, an id, {\"frame\", \"event\"} or {\"from\", \"to\"}");
        if (!f) fail(where, "no frame " + ref.dump() + " in the collection");
        return *f;
      };
      for (std::size_t i = 0; i < doc["clips"].size(); ++i) {
        const json& j = doc["clips"][i];
        std::string where = "clips[" + std::to_string(i) + "]";
        if (!j.is_object()) fail(where, "a clip is {\"name\", \"frames\", \"fps\", \"loop\"}");
        onlyKeys(j, where, {"name", "frames", "fps", "loop"});
        SpriteClip clip;
        clip.name = text(j, "name", where);
        where += " \"" + clip.name + "\"";
        // The clip being read is not in the list yet, so a match is an earlier one.
        if (c.clip(clip.name)) fail(where, "another clip has this name");
        if (j.contains("fps")) {
          // At 0 fps the animator's step would stay at 0 and the clip would never move or end.
          if (!j["fps"].is_number() || j["fps"].get<float>() <= 0)
            fail(where, "\"fps\" must be a number > 0");
          clip.fps = j["fps"].get<float>();
        }
        if (j.contains("loop")) {
          if (!j["loop"].is_boolean()) fail(where, "\"loop\" must be true or false");
          clip.loop = j["loop"].get<bool>();
        }
        if (!j.contains("frames") || !j["frames"].is_array()) fail(where, "needs a list of \"frames\"");
        for (std::size_t k = 0; k < j["frames"].size(); ++k) {
          const json& e = j["frames"][k];
          std::string at = where + ": frames[" + std::to_string(k) + "]";
          if (e.is_object() && e.contains("from")) {
            onlyKeys(e, at, {"from", "to"});
            if (!e.contains("to")) fail(at, "a range needs \"from\" and \"to\"");
            // A range runs in the collection's order, either way round.
            auto index = [&c](const SpriteFrame& f) { return static_cast<long>(&f - c.frames_.data()); };
            long a = index(frameOf(e["from"], at)), b = index(frameOf(e["to"], at));
            // Both ends are included, so the test comes after the push: positions 4 to 2 give 4,
            // 3, 2, and equal ends give one frame. Frames from a range carry no event.
            for (long x = a;; x += a <= b ? 1 : -1) {
              clip.frames.push_back({c.frames_[static_cast<std::size_t>(x)].id, {}});
              if (x == b) break;
            }
          } else if (e.is_object()) {
            onlyKeys(e, at, {"frame", "event"});
            if (!e.contains("frame")) fail(at, "needs a \"frame\"");
            ClipFrame cf{frameOf(e["frame"], at).id, {}};
            if (e.contains("event")) {
              if (!e["event"].is_string()) fail(at, "\"event\" must be an operation name");
              cf.event = e["event"].get<std::string>();
            }
            clip.frames.push_back(std::move(cf));
          } else {
            clip.frames.push_back({frameOf(e, at).id, {}});
          }
        }
        // An empty list or none at all would break SpriteAnimator, which takes the first frame and
        // divides by the frame count.
        if (clip.frames.empty()) fail(where, "a clip needs at least one frame");
        c.clips_.push_back(std::move(clip));
      }
    }
  } catch (const CollectionError& e) {
    // The parts join as path, place and message, for example: sprites/pan.json: clips[0] "stir":
    // another clip has this name.
    return path + (e.where.empty() ? "" : ": " + e.where) + ": " + e.message;
  }
  out = std::move(c);
  return {};
}

}  // namespace engine
