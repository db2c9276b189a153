// The preference store: its values, its file, when it is saved, what
// happens to a file that does not parse, and a writer killed mid-save.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/engine.h"
#include "platform/driver/driver.h"
#include "tests/support/scene_folder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::eventsOf;
using testing_support::SceneFolder;

using testing_support::slurp;

void spit(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// Stores values in chosen frames and as the game quits.
class Storer : public engine::Behaviour {
 public:
  std::int64_t inFrame = -1;
  void update() override {
    if (engine().clock().frame() == inFrame) prefs().set("x", 5);
  }
  void onApplicationQuit() override { prefs().set("bye", 1); }
};

TEST(Prefs, GetSetHasDeleteAll) {
  engine::PrefStore store;
  EXPECT_EQ(store.get("missing"), 0);
  EXPECT_FALSE(store.has("missing"));
  store.set("a", 3);
  store.set("b", -2);
  store.set("zero", 0);
  EXPECT_EQ(store.get("a"), 3);
  EXPECT_EQ(store.get("b"), -2);
  EXPECT_TRUE(store.has("zero"));  // stored 0 is not the same as missing
  EXPECT_EQ(store.get("zero"), 0);
  store.set("a", 4);
  EXPECT_EQ(store.get("a"), 4);
  EXPECT_EQ(store.values().size(), 3u);
  store.deleteAll();
  EXPECT_FALSE(store.has("a"));
  EXPECT_EQ(store.get("a"), 0);
  EXPECT_TRUE(store.values().empty());
  EXPECT_TRUE(store.save());  // no file yet: nothing to write, and no harm
}

TEST(Prefs, PersistInTheirFile) {
  SceneFolder dir;
  fs::path path = fs::path(dir.path()) / "save" / "prefs.json";  // the folder is made on saving
  engine::Clock clock;
  engine::Log log(clock);
  log.setEcho(nullptr);
  {
    engine::PrefStore store;
    store.open(path.string(), &log);
    EXPECT_TRUE(store.values().empty());
    EXPECT_FALSE(fs::exists(path));  // a missing file is an empty store and stays missing
    store.set("level", 7);
    store.set("coins", -12);
    store.set("max", 2147483647);
    EXPECT_TRUE(store.dirty());
    ASSERT_TRUE(store.save());
    EXPECT_FALSE(store.dirty());
  }
  EXPECT_EQ(json::parse(slurp(path)), json({{"level", 7}, {"coins", -12}, {"max", 2147483647}}));
  engine::PrefStore again;
  again.open(path.string(), &log);
  EXPECT_EQ(again.get("level"), 7);
  EXPECT_EQ(again.get("coins"), -12);
  EXPECT_EQ(again.get("max"), 2147483647);
  again.set("level", 7);
  EXPECT_FALSE(again.dirty());  // the same value is no change
  again.deleteAll();
  ASSERT_TRUE(again.save());
  EXPECT_EQ(json::parse(slurp(path)), json::object());
  EXPECT_TRUE(log.events().empty());
}

TEST(Prefs, SavedAtTheEndOfAFrameThatChangedThemAndAtQuit) {
  SceneFolder folder;
  folder.addScene("S",
                  json::parse(R"({"objects": [{"name": "Store", "components": [{"type": "Storer"}]}]})"));
  auto e = testing_support::makeEngine(folder);
  e->registry().add<Storer>("Storer");
  fs::path path = fs::path(folder.path()) / "prefs.json";
  e->prefs().open(path.string(), &e->log());
  int saves = 0;  // each written save is reported (a browser copies the file then)
  e->prefs().onSaved([&] { ++saves; });
  ASSERT_EQ(e->openScene("S"), "");
  e->find("Store")->get<Storer>()->inFrame = 2;
  e->step();
  EXPECT_FALSE(fs::exists(path));
  e->step();
  ASSERT_TRUE(fs::exists(path));
  EXPECT_EQ(json::parse(slurp(path)), json({{"x", 5}}));
  EXPECT_EQ(saves, 1);
  // Frames that change nothing write nothing.
  fs::remove(path);
  e->step();
  e->step();
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(saves, 1);
  e->quit();
  EXPECT_EQ(json::parse(slurp(path)), json({{"x", 5}, {"bye", 1}}));
  EXPECT_EQ(saves, 2);
}

TEST(Prefs, AFailedSaveWarnsOnceAndIsTriedAgain) {
  SceneFolder folder;
  folder.addScene("S",
                  json::parse(R"({"objects": [{"name": "Store", "components": [{"type": "Storer"}]}]})"));
  fs::path blocker = fs::path(folder.path()) / "blocker";
  spit(blocker, "a file where the folder should be");
  fs::path path = blocker / "prefs.json";
  auto e = testing_support::makeEngine(folder);
  e->registry().add<Storer>("Storer");
  e->prefs().open(path.string(), &e->log());
  ASSERT_EQ(e->openScene("S"), "");
  e->find("Store")->get<Storer>()->inFrame = 1;
  for (int i = 0; i < 10; ++i) e->step();
  auto warnings = eventsOf(*e, "warning");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].fields["text"].get<std::string>().find(path.string()), std::string::npos);
  EXPECT_TRUE(e->prefs().dirty());

  fs::remove(blocker);
  fs::create_directories(blocker);
  e->step();
  EXPECT_EQ(json::parse(slurp(path)), json({{"x", 5}}));
  EXPECT_FALSE(e->prefs().dirty());
  EXPECT_EQ(eventsOf(*e, "warning").size(), 1u);
}

TEST(Prefs, AFileThatDoesNotParseIsMovedAside) {
  struct Case {
    const char* what;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"garbage", "hello world\n"},
      {"an array", "[1, 2, 3]"},
      {"null", "null"},
      {"truncated", "{\n \"a\": 1,\n \"b"},
      {"empty", ""},
      {"binary", std::string("\0\xff\x01{", 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneFolder dir;
    fs::path path = fs::path(dir.path()) / "prefs.json";
    std::string aside = path.string() + ".bad";
    spit(path, c.text);
    engine::Clock clock;
    engine::Log log(clock);
    log.setEcho(nullptr);
    engine::PrefStore store;
    store.open(path.string(), &log);

    EXPECT_TRUE(store.values().empty());
    ASSERT_EQ(log.events().size(), 1u);
    EXPECT_EQ(log.events()[0].event, "warning");
    std::string text = log.events()[0].fields["text"];
    EXPECT_NE(text.find(path.string() + " "), std::string::npos) << text;
    EXPECT_NE(text.find(aside), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(slurp(aside), c.text);  // the original bytes

    // The game goes on with a fresh file; the moved-aside one is kept.
    store.set("a", 1);
    ASSERT_TRUE(store.save());
    EXPECT_EQ(json::parse(slurp(path)), json({{"a", 1}}));
    EXPECT_EQ(slurp(aside), c.text);

    // A second bad file does not overwrite the first one.
    spit(path, "oops");
    engine::PrefStore later;
    later.open(path.string(), &log);
    EXPECT_EQ(slurp(aside), c.text);
    EXPECT_EQ(slurp(path.string() + ".bad1"), "oops");
    EXPECT_NE(log.events().back().fields["text"].get<std::string>().find(".bad1"), std::string::npos);
  }
}

TEST(Prefs, TheGameStartsWithAnEmptyStoreAfterABadFile) {
  SceneFolder dir;
  fs::path path = fs::path(dir.path()) / "prefs.json";
  spit(path, "{\"level\": 3,");
  std::string out;
  int code = testing_support::runBiryani(
      "--headless --driver --scenes " BIRYANI_SOURCE_DIR "/tests/fixtures/engine --scene Empty --prefs " +
          path.string(),
      "{\"cmd\":\"prefs\"}\n{\"cmd\":\"trace\"}\n{\"cmd\":\"setpref\",\"key\":\"a\","
      "\"value\":1}\n{\"cmd\":\"quit\"}\n",
      out);
  EXPECT_EQ(code, 0);
  std::istringstream lines(out);
  std::string prefs, trace;
  std::getline(lines, prefs);
  std::getline(lines, trace);
  EXPECT_EQ(json::parse(prefs)["values"], json::object());
  bool warned = false;
  json reply = json::parse(trace);
  for (auto& l : reply["lines"]) {
    std::string text = l.value("text", "");
    if (l["event"] == "warning" && text.find(path.string() + " ") != std::string::npos &&
        text.find(path.string() + ".bad") != std::string::npos)
      warned = true;
  }
  EXPECT_TRUE(warned) << trace;
  EXPECT_EQ(slurp(path.string() + ".bad"), "{\"level\": 3,");
  EXPECT_EQ(json::parse(slurp(path)), json({{"a", 1}}));
}

TEST(Prefs, GoodFilesLoadUntouched) {
  for (std::string text :
       {std::string("{}"), std::string(" {\"a\": -5, \"b\": 2147483647, \"c\": -2147483648}\n")}) {
    SCOPED_TRACE(text);
    SceneFolder dir;
    fs::path path = fs::path(dir.path()) / "prefs.json";
    spit(path, text);
    engine::Clock clock;
    engine::Log log(clock);
    log.setEcho(nullptr);
    engine::PrefStore store;
    store.open(path.string(), &log);
    EXPECT_TRUE(log.events().empty());
    EXPECT_EQ(slurp(path), text);
    EXPECT_FALSE(fs::exists(path.string() + ".bad"));
    if (text != "{}") {
      EXPECT_EQ(store.get("a"), -5);
      EXPECT_EQ(store.get("b"), 2147483647);
      EXPECT_EQ(store.get("c"), -2147483648);
    }
  }
}

// Starts tests/tools/prefs_writer.cpp on path; out[0] reads its "ready".
// As "nobody", it runs as user and group 65534 (only root can ask that).
// The process id, or -1.
pid_t startWriter(const fs::path& path, bool behind, int out[2], bool asNobody = false) {
  if (pipe(out) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    int null = ::open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    if (asNobody && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
    if (behind)
      execl(BIRYANI_PREFS_WRITER, BIRYANI_PREFS_WRITER, path.c_str(), "--behind",
            static_cast<char*>(nullptr));
    else
      execl(BIRYANI_PREFS_WRITER, BIRYANI_PREFS_WRITER, path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  return pid;
}

// The writer (tests/tools/prefs_writer.cpp) stores a new snapshot every
// frame: every "keyN" equal to "count", one more than the last saved count.
// Killed at random moments, it must leave a file that loads, holds one whole
// snapshot and never goes back.
void killTheWriter(int runs, int maxDelayMs, bool behind) {
  SceneFolder dir;
  fs::path path = fs::path(dir.path()) / "prefs.json";
  std::random_device device;
  unsigned seed = device();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayMs(0, maxDelayMs);
  auto began = std::chrono::steady_clock::now();
  int last = 0, advanced = 0;

  for (int run = 0; run < runs; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    int out[2];
    pid_t pid = startWriter(path, behind, out);
    ASSERT_GT(pid, 0);
    // Most runs are killed while saving; a few while starting up.
    if (run % 6 != 5) {
      pollfd ready{out[0], POLLIN, 0};
      ASSERT_EQ(poll(&ready, 1, 10000), 1) << "the writer did not start";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(out[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own: " << status;

    if (!fs::exists(path)) {
      EXPECT_EQ(last, 0) << "the file went away after a save";
      continue;
    }
    std::string text = slurp(path);
    json j = json::parse(text, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << text;
    ASSERT_TRUE(j.is_object()) << text;
    ASSERT_TRUE(j.contains("count")) << text;
    int count = j["count"].get<int>();
    EXPECT_EQ(j.size(), 41u) << text;
    for (auto& [key, value] : j.items()) {
      ASSERT_TRUE(value.is_number_integer()) << key;
      EXPECT_EQ(value.get<int>(), count) << key << " is from another snapshot";
    }
    EXPECT_GE(count, last) << "a saved snapshot was lost";
    if (count > last) ++advanced;
    last = count;

    // The store itself reads it without complaint.
    engine::Clock clock;
    engine::Log log(clock);
    log.setEcho(nullptr);
    engine::PrefStore store;
    store.open(path.string(), &log);
    EXPECT_TRUE(log.events().empty());
    EXPECT_EQ(store.get("count"), count);
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf("[ kill test ] %s: %d runs, %d advanced the store to count %d, in %.2f s\n",
              behind ? "writer thread" : "frame end", runs, advanced, last, seconds);
  EXPECT_GE(advanced, 5) << "the writer rarely got to save: the kills missed the saves";
  EXPECT_FALSE(fs::exists(path.string() + ".bad"));
}

TEST(Prefs, SurviveTheWriterBeingKilled) { killTheWriter(30, 50, false); }

// The same with saves on the store's writer thread: the kill lands anywhere
// in its write, rename or folder flush while frames go on handing it copies.
TEST(Prefs, SurviveTheWriterThreadBeingKilled) { killTheWriter(1000, 8, true); }

// Two games on one store (the game started twice): whatever either saves,
// the file always holds one whole snapshot of one of them.
TEST(Prefs, TwoGamesSavingToOneStoreNeverTearIt) {
  SceneFolder dir;
  fs::path path = fs::path(dir.path()) / "prefs.json";
  int first[2], second[2];
  pid_t a = startWriter(path, false, first), b = startWriter(path, true, second);
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  for (int fd : {first[0], second[0]}) {
    pollfd ready{fd, POLLIN, 0};
    EXPECT_EQ(poll(&ready, 1, 10000), 1) << "a writer did not start";
  }
  int reads = 0, torn = 0;
  std::string example;
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1000);
  while (std::chrono::steady_clock::now() < until) {
    if (!fs::exists(path)) continue;
    std::string text = slurp(path);
    ++reads;
    json j = json::parse(text, nullptr, false);
    bool whole = j.is_object() && j.size() == 41u && j.contains("count");
    if (whole)
      for (auto& [key, value] : j.items()) whole = whole && value == j["count"];
    if (!whole && torn++ == 0) example = text;
  }
  for (pid_t pid : {a, b}) {
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "a writer ended by itself, status " << status;
  }
  close(first[0]);
  close(second[0]);
  EXPECT_GT(reads, 100);
  EXPECT_EQ(torn, 0) << "of " << reads << " reads, for example:\n" << example.substr(0, 300);
}

// A bad value costs only its own key: the rest of the store is kept, the
// original file is copied aside, and the next save writes the good keys.
TEST(Prefs, AValueThatIsNotA32BitIntegerIsDroppedAlone) {
  struct Case {
    const char* what;
    std::string value;
  };
  const std::vector<Case> cases = {
      {"a fraction", "1.5"},
      {"a text", R"("1")"},
      {"a flag", "true"},
      {"a nested object", R"({"b": 1})"},
      {"null", "null"},
      {"past 32 bits", "3000000000"},
      {"below 32 bits", "-2147483649"},
      {"the largest unsigned 64 bits", "18446744073709551615"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneFolder dir;
    fs::path path = fs::path(dir.path()) / "prefs.json";
    std::string text = R"({"level": 4, "bad": )" + c.value + R"(, "coins": -7})";
    spit(path, text);
    engine::Clock clock;
    engine::Log log(clock);
    log.setEcho(nullptr);
    engine::PrefStore store;
    store.open(path.string(), &log);

    EXPECT_EQ(store.values(), (std::map<std::string, int, std::less<>>{{"level", 4}, {"coins", -7}}));
    ASSERT_EQ(log.events().size(), 1u);
    EXPECT_EQ(log.events()[0].event, "warning");
    std::string warning = log.events()[0].fields["text"];
    EXPECT_NE(warning.find("\"bad\""), std::string::npos) << warning;
    EXPECT_NE(warning.find(path.string() + ".bad"), std::string::npos) << warning;
    EXPECT_EQ(slurp(path.string() + ".bad"), text);
    EXPECT_TRUE(store.dirty());
    ASSERT_TRUE(store.save());
    EXPECT_EQ(json::parse(slurp(path)), json({{"level", 4}, {"coins", -7}}));
  }
}

TEST(Prefs, AFileOverOneMegabyteIsMovedAside) {
  SceneFolder dir;
  fs::path path = fs::path(dir.path()) / "prefs.json";
  std::string text = "{\"a\": 1, \"pad\": " + std::string(engine::PrefStore::kMaxFileBytes, ' ') + "2}";
  spit(path, text);
  engine::Clock clock;
  engine::Log log(clock);
  log.setEcho(nullptr);
  engine::PrefStore store;
  store.open(path.string(), &log);
  EXPECT_TRUE(store.values().empty());
  ASSERT_EQ(log.events().size(), 1u);
  std::string warning = log.events()[0].fields["text"];
  EXPECT_NE(warning.find("larger than"), std::string::npos) << warning;
  EXPECT_NE(warning.find(path.string() + ".bad"), std::string::npos) << warning;
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(fs::file_size(path.string() + ".bad"), text.size());
}

TEST(Prefs, AFolderAtThePathIsLeftAloneAndNothingIsSaved) {
  SceneFolder dir;
  fs::path path = fs::path(dir.path()) / "prefs.json";
  spit(path / "inside.txt", "mine");
  engine::Clock clock;
  engine::Log log(clock);
  log.setEcho(nullptr);
  engine::PrefStore store;
  store.open(path.string(), &log);
  ASSERT_EQ(log.events().size(), 1u);
  EXPECT_NE(log.events()[0].fields["text"].get<std::string>().find(path.string()), std::string::npos);
  store.set("a", 1);
  EXPECT_EQ(store.get("a"), 1);
  EXPECT_FALSE(store.flush()) << "nothing is saved, and the store says so";
  EXPECT_EQ(store.pending(), std::vector<std::string>{"a"});
  EXPECT_TRUE(fs::is_directory(path));
  EXPECT_EQ(slurp(path / "inside.txt"), "mine");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()),
            2);  // build.json too
  EXPECT_EQ(log.events().size(), 1u);
}

// A store file the game may not read (made by another user, say) is left
// alone: the game runs on without it and saves nothing over it.
TEST(Prefs, AFileTheGameCannotReadIsNeverSavedOver) {
  SceneFolder dir;
  fs::path folder = fs::path(dir.path()) / "user";
  fs::path path = folder / "prefs.json";
  const std::string mine = R"({"level": 7})";
  spit(path, mine);
  fs::permissions(path, fs::perms::none);
  bool root = geteuid() == 0;  // root reads anything: the writer then runs as "nobody"
  if (root) {
    fs::permissions(dir.path(), fs::perms::others_exec, fs::perm_options::add);
    ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
  }
  int out[2];
  pid_t pid = startWriter(path, false, out, root);
  ASSERT_GE(pid, 0);
  pollfd ready{out[0], POLLIN, 0};
  EXPECT_EQ(poll(&ready, 1, 10000), 1) << "the writer did not start";
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // many frames, each one a save
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself, status " << status;
  close(out[0]);
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(slurp(path), mine);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST(Prefs, ATemporaryFileAKillLeftIsRemovedAtStart) {
  SceneFolder dir;
  fs::path path = fs::path(dir.path()) / "prefs.json";
  spit(path, R"({"a": 2})");
  // An older build's name and another run's; what was moved aside stays.
  for (const char* left : {".tmp", ".tmp-12345"}) spit(path.string() + left, R"({"a": 3, "b)");
  spit(path.string() + ".bad", "kept");
  engine::PrefStore store;
  store.open(path.string(), nullptr);
  EXPECT_FALSE(fs::exists(path.string() + ".tmp"));
  EXPECT_FALSE(fs::exists(path.string() + ".tmp-12345"));
  EXPECT_EQ(slurp(path.string() + ".bad"), "kept");
  EXPECT_EQ(store.get("a"), 2);
  EXPECT_EQ(slurp(path), R"({"a": 2})");
}

// The store's file kept while saves fail: the temporary file cannot be made
// (a folder in its place) or the disk is full (it points at /dev/full).
TEST(Prefs, AFailingSaveNeverTouchesTheLastGoodFile) {
  for (bool full : {false, true}) {
    SCOPED_TRACE(full ? "full disk" : "no temporary file");
    for (bool behind : {false, true}) {
      SCOPED_TRACE(behind ? "writer thread" : "at once");
      SceneFolder dir;
      fs::path path = fs::path(dir.path()) / "prefs.json";
      spit(path, R"({"a": 1})");
      engine::Clock clock;
      engine::Log log(clock);
      log.setEcho(nullptr);
      engine::PrefStore store;
      store.open(path.string(), &log);
      store.setWriteBehind(behind);
      fs::path temp = store.temporaryPath();
      if (full)
        fs::create_symlink("/dev/full", temp);
      else
        spit(temp / "x", "");
      store.set("a", 2);
      EXPECT_FALSE(store.flush());
      EXPECT_EQ(store.get("a"), 2);
      EXPECT_FALSE(store.lastError().empty());
      EXPECT_EQ(slurp(path), R"({"a": 1})");
      ASSERT_EQ(log.events().size(), 1u);
      EXPECT_NE(log.events()[0].fields["text"].get<std::string>().find(store.lastError()), std::string::npos);
      fs::remove_all(temp);
      EXPECT_TRUE(store.flush());
      EXPECT_EQ(json::parse(slurp(path)), json({{"a", 2}}));
    }
  }
}

// With the writer thread the frame only hands the values over; the file
// holds the newest values once flushed, at quit, and when the store goes.
TEST(Prefs, WriteBehindSavesTheNewestValues) {
  SceneFolder folder;
  folder.addScene("S",
                  json::parse(R"({"objects": [{"name": "Store", "components": [{"type": "Storer"}]}]})"));
  fs::path path = fs::path(folder.path()) / "prefs.json";
  {
    auto e = testing_support::makeEngine(folder);
    e->registry().add<Storer>("Storer");
    e->prefs().open(path.string(), &e->log());
    e->prefs().setWriteBehind(true);
    ASSERT_TRUE(e->prefs().writeBehind());
    ASSERT_EQ(e->openScene("S"), "");
    e->find("Store")->get<Storer>()->inFrame = 1;
    e->step();
    EXPECT_FALSE(e->prefs().dirty());  // handed over
    ASSERT_TRUE(e->prefs().flush());
    EXPECT_EQ(json::parse(slurp(path)), json({{"x", 5}}));
    for (int i = 0; i < 200; ++i) {
      e->prefs().set("n", i);
      e->step();
    }
    ASSERT_TRUE(e->prefs().flush());
    EXPECT_EQ(json::parse(slurp(path)), json({{"x", 5}, {"n", 199}}));
    e->quit();
    EXPECT_EQ(json::parse(slurp(path)), json({{"x", 5}, {"n", 199}, {"bye", 1}}));
    e->prefs().set("last", 3);
    e->prefs().save();
    EXPECT_TRUE(eventsOf(*e, "warning").empty());
  }
  EXPECT_EQ(json::parse(slurp(path)), json({{"x", 5}, {"n", 199}, {"bye", 1}, {"last", 3}}));
}

// setpref reports a save that failed, keeps the value, warns once in the
// trace, and the value reaches the file once saving works again. Meanwhile
// prefs shows what is on disk and names the unsaved keys as pending.
TEST(Prefs, SetprefSaysWhenTheSaveFailed) {
  SceneFolder folder;
  folder.addScene("S", json::parse(R"({"objects": []})"));
  fs::path blocker = fs::path(folder.path()) / "blocker";
  spit(blocker, "a file where the folder should be");
  fs::path path = blocker / "prefs.json";
  auto e = testing_support::makeEngine(folder);
  ASSERT_EQ(e->openScene("S"), "");
  e->prefs().open(path.string(), &e->log());
  engine::Driver driver(*e);
  json r = driver.handle(R"({"cmd": "setpref", "key": "a", "value": 3})");
  EXPECT_EQ(r["ok"], false) << r;
  EXPECT_NE(r["error"].get<std::string>().find(e->prefs().lastError()), std::string::npos) << r;
  json shown = driver.handle(R"({"cmd": "prefs"})");
  EXPECT_EQ(shown["values"], json::object()) << shown;
  EXPECT_EQ(shown["pending"], json({"a"})) << shown;
  EXPECT_EQ(e->prefs().get("a"), 3);  // the game still reads what it set
  EXPECT_EQ(driver.handle(R"({"cmd": "setpref", "key": "b", "value": 4})")["ok"], false);
  EXPECT_EQ(driver.handle(R"({"cmd": "prefs"})")["pending"], json({"a", "b"}));
  EXPECT_EQ(eventsOf(*e, "warning").size(), 1u);

  fs::remove(blocker);
  fs::create_directories(blocker);
  EXPECT_EQ(driver.handle(R"({"cmd": "setpref", "key": "b", "value": 5})")["ok"], true);
  EXPECT_EQ(json::parse(slurp(path)), json({{"a", 3}, {"b", 5}}));
  shown = driver.handle(R"({"cmd": "prefs"})");
  EXPECT_EQ(shown["values"], json({{"a", 3}, {"b", 5}})) << shown;
  EXPECT_EQ(shown["pending"], json::array()) << shown;
  EXPECT_EQ(eventsOf(*e, "warning").size(), 1u);
}

}  // namespace
