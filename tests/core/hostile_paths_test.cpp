// Paths the file system cannot look at, and files that are not files: a
// path part of 256 bytes and a loop of symbolic links in a scene's art and
// sound fields, at the start and mid-game; FIFOs and devices as the
// preference file, the trace and the script.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/engine.h"
#include "platform/driver/driver.h"
#include "tests/support/child_process.h"
#include "tests/support/scene_folder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::eventsOf;
using testing_support::SceneFolder;
using testing_support::slurp;

const std::string kFixtures = BIRYANI_SOURCE_DIR "/tests/fixtures/engine";

// biryani with its standard error kept; the exit code.
int run(const std::string& flags, const std::string& input, std::string& out, std::string& err) {
  return testing_support::runGame(flags, input, out, err, 60);
}

std::vector<json> replies(const std::string& out) { return testing_support::replyLines(out); }

std::string fixtureFlags(const std::string& prefs) {
  return "--headless --driver --scenes " + kFixtures + " --scene Probe --prefs " + prefs;
}

// A scenes folder whose art holds a loop of links (art/a -> art/b -> art/a),
// and scenes that name a part of 256 bytes or go through the loop, in a
// sprite and in a sound; "Start" can load any of them by its TraceProbe.
struct HostileFolder {
  SceneFolder folder;
  std::string longPart = std::string(256, 'x');
  std::vector<std::pair<std::string, std::string>> scenes;  // name, field the refusal names

  HostileFolder() {
    fs::create_directories(fs::path(folder.path()) / "art");
    fs::create_symlink("b", fs::path(folder.path()) / "art" / "a");
    fs::create_symlink("a", fs::path(folder.path()) / "art" / "b");
    auto sprite = [](const std::string& path) { return json{{"type", "SpriteRenderer"}, {"sprite", path}}; };
    auto sound = [](const std::string& path) { return json{{"type", "AudioSource"}, {"clip", path}}; };
    const std::vector<std::tuple<std::string, json, std::string>> cases = {
        {"LongSprite", sprite("art/" + longPart + ".svg"), "SpriteRenderer.sprite"},
        {"LoopSprite", sprite("art/a/pic.svg"), "SpriteRenderer.sprite"},
        {"LongSound", sound("sounds/" + longPart + ".wav"), "AudioSource.clip"},
        {"LoopSound", sound("art/a/pop.wav"), "AudioSource.clip"},
    };
    for (auto& [name, component, field] : cases) {
      folder.addScene(name, {{"objects", {{{"name", "Thing"}, {"components", {component}}}}}});
      scenes.push_back({name, field});
    }
    folder.addScene(
        "Start", json::parse(R"({"objects": [{"name": "Main", "components": [{"type": "TraceProbe"}]}]})"));
  }
};

TEST(HostilePaths, ALongPartOrALinkLoopIsRefusedAtTheStartNamingTheFileAndField) {
  HostileFolder h;
  for (auto& [scene, field] : h.scenes) {
    SCOPED_TRACE(scene);
    std::string out, err;
    EXPECT_EQ(run("--headless --driver --scenes " + h.folder.path() + " --scene " + scene + " --prefs " +
                      h.folder.path() + "/p.json",
                  "{\"cmd\":\"quit\"}\n", out, err),
              2);
    EXPECT_NE(err.find(scene + ".json: object \"Thing\": field \"" + field + "\""), std::string::npos) << err;
    EXPECT_TRUE(out.empty()) << out;
  }
}

TEST(HostilePaths, ALongPartOrALinkLoopMidGameIsRefusedAndTheSceneStays) {
  HostileFolder h;
  auto e = testing_support::makeEngine(h.folder);
  ASSERT_EQ(e->openScene("Start"), "");
  engine::Driver d(*e);
  for (auto& [scene, field] : h.scenes) {
    SCOPED_TRACE(scene);
    std::size_t before = eventsOf(*e, "warning").size();
    e->loadScene(scene);
    json r = d.handle(R"({"cmd":"step","frames":2})");
    EXPECT_EQ(r["ok"], true) << r;
    EXPECT_EQ(e->sceneName(), "Start");
    ASSERT_EQ(eventsOf(*e, "warning").size(), before + 1);
    std::string text = eventsOf(*e, "warning").back().fields["text"];
    EXPECT_NE(text.find(scene + ".json: object \"Thing\": field \"" + field + "\""), std::string::npos)
        << text;
    EXPECT_NE(e->find("Main"), nullptr);
  }
}

// ---- the preference path ----------------------------------------------------

TEST(HostilePaths, AFifoOrADeviceAsThePreferenceFileIsLeftAloneForTheRun) {
  SceneFolder tmp;
  std::string fifo = tmp.path() + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string zero = tmp.path() + "/zero.json";
  fs::create_symlink("/dev/zero", zero);
  for (const auto& [path, kind] :
       {std::pair{fifo, "a FIFO"}, {zero, "a device"}, {std::string("/dev/zero"), "a device"}}) {
    SCOPED_TRACE(path);
    std::string out, err;
    // No read that blocks (the FIFO has no writer) or never ends (/dev/zero):
    // every reply comes, and the quit says nothing was saved.
    int code = run(
        fixtureFlags(path),
        "{\"cmd\":\"trace\"}\n{\"cmd\":\"setpref\",\"key\":\"a\",\"value\":1}\n{\"cmd\":\"prefs\"}\n{\"cmd\":"
        "\"quit\"}\n",
        out, err);
    auto r = replies(out);
    ASSERT_EQ(r.size(), 4u) << out << err;
    std::string warning = r[0]["lines"].dump();
    EXPECT_NE(
        warning.find("preference path " + path + " is " + kind + ", not a regular file; it is left alone"),
        std::string::npos)
        << warning;
    EXPECT_EQ(r[1]["ok"], false) << r[1];
    EXPECT_EQ(r[2]["values"], json::object()) << r[2];
    EXPECT_EQ(r[2]["pending"], json({"a"})) << r[2];
    EXPECT_EQ(r[3]["ok"], false) << r[3];
    EXPECT_EQ(code, 3);
  }
  EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo) << "the FIFO is still there, untouched";
  EXPECT_TRUE(fs::is_symlink(zero));
}

TEST(HostilePaths, AGrowingFileIsReadOnlyUpToTheCap) {
  // A regular file that claims one size and holds more: at most the cap is
  // read, and the file is moved aside like any file over it.
  SceneFolder tmp;
  std::string path = tmp.path() + "/prefs.json";
  std::ofstream(path) << "{\"a\": 1, \"pad\": \"" << std::string(3 << 20, 'x') << "\"}";
  std::string out, err;
  int code = run(fixtureFlags(path), "{\"cmd\":\"prefs\"}\n{\"cmd\":\"stats\"}\n", out, err);
  EXPECT_EQ(code, 0) << err;
  auto r = replies(out);
  ASSERT_EQ(r.size(), 2u) << out;
  EXPECT_EQ(r[0]["values"], json::object());
  EXPECT_TRUE(fs::exists(path + ".bad"));
}

// ---- the trace and the script ------------------------------------------------

TEST(HostilePaths, ATraceThatTakesNoBytesStopsTheStart) {
  SceneFolder tmp;
  std::string out, err;
  EXPECT_EQ(
      run(fixtureFlags(tmp.path() + "/p.json") + " --trace /dev/full", "{\"cmd\":\"quit\"}\n", out, err), 2);
  EXPECT_NE(err.find("cannot write trace file /dev/full (No space left on device)"), std::string::npos)
      << err;
  EXPECT_TRUE(out.empty()) << out;
  EXPECT_EQ(run(fixtureFlags(tmp.path() + "/p.json") + " --trace " + tmp.path(), "", out, err), 2);
  EXPECT_NE(err.find("cannot write trace file " + tmp.path()), std::string::npos) << err;
  // A FIFO nobody reads would block: refused at once.
  std::string fifo = tmp.path() + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(run(fixtureFlags(tmp.path() + "/p.json") + " --trace " + fifo, "", out, err), 2);
  EXPECT_NE(err.find("cannot write trace file " + fifo), std::string::npos) << err;
}

TEST(HostilePaths, ATraceWriteThatFailsLaterWarnsOnceAndTheRunFails) {
  // A file-size limit: the first lines fit, later ones do not.
  SceneFolder tmp;
  std::string trace = tmp.path() + "/trace.jsonl";
  std::string lines;
  for (int i = 0; i < 200; ++i) lines += "{\"cmd\":\"step\",\"frames\":10}\n";
  std::ofstream(tmp.path() + "/in.txt") << lines;
  // The limit holds for the game only; its replies leave through a pipe.
  std::string game = std::string(BIRYANI_BINARY) + " --headless --driver --scenes " + kFixtures +
                     " --scene Probe --prefs " + tmp.path() + "/p.json --trace " + trace;
  std::string script = "( ulimit -f 2; exec " + game + " < " + tmp.path() + "/in.txt 2> " + tmp.path() +
                       "/err.txt ) | cat > " + tmp.path() + "/out.txt; exit ${PIPESTATUS[0]}";
  std::ofstream(tmp.path() + "/limited.sh") << script;
  int status = std::system(("bash " + tmp.path() + "/limited.sh").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 4);
  std::string err = slurp(tmp.path() + "/err.txt");
  std::size_t first = err.find("writing the trace file " + trace + " failed");
  EXPECT_NE(first, std::string::npos) << err;
  EXPECT_EQ(err.find("writing the trace file", first + 1), std::string::npos) << "one warning: " << err;
  EXPECT_EQ(replies(slurp(tmp.path() + "/out.txt")).size(), 200u) << "the game itself went on";
  EXPECT_LE(fs::file_size(trace), 2048u);
}

TEST(HostilePaths, AScriptMustBeARegularFile) {
  SceneFolder tmp;
  std::string fifo = tmp.path() + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const auto& [path, says] : {std::pair{std::string("/dev/zero"), "is not a regular file"},
                                   {fifo, "is not a regular file"},
                                   {tmp.path(), "is a folder"},
                                   {tmp.path() + "/none.txt", "cannot read script"}}) {
    SCOPED_TRACE(path);
    std::string out, err;
    EXPECT_EQ(
        run("--headless --script " + path + " --scenes " + kFixtures + " --prefs " + tmp.path() + "/p.json",
            "", out, err),
        2);
    EXPECT_NE(err.find(path), std::string::npos) << err;
    EXPECT_NE(err.find(says), std::string::npos) << err;
  }
}

}  // namespace
