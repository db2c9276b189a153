// The automation driver: in process through Driver::handle, and end to end
// through the biryani binary with the scenes of tests/fixtures/engine.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/driver/driver.h"
#include "tests/support/scene_folder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::SceneFolder;

const std::string kFixtures = BIRYANI_SOURCE_DIR "/tests/fixtures/engine";

using testing_support::slurp;

// One entry per output line, blank ones included. Parsing does not throw: a line that is not JSON
// becomes a discarded value, so it still counts and fails the caller's checks.
std::vector<json> replies(const std::string& out) {
  std::vector<json> list;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) list.push_back(json::parse(line, nullptr, false));
  return list;
}

// True if one line has both this event and this value under key. contains comes before the lookup
// because operator[] on a const json must not be given an absent key.
bool traceHas(const json& lines, const std::string& event, const std::string& key, const json& value) {
  for (auto& l : lines)
    if (l.value("event", "") == event && l.contains(key) && l[key] == value) return true;
  return false;
}

// biryani with its standard error kept, for the messages of failed starts.
int runCapturing(const std::string& flags, const std::string& input, std::string& out, std::string& err) {
  SceneFolder tmp;
  fs::path in = fs::path(tmp.path()) / "in.txt", o = fs::path(tmp.path()) / "out.txt",
           e = fs::path(tmp.path()) / "err.txt";
  // The temporary stream is closed at the end of this statement, so the input is complete on disk
  // before the shell starts the program.
  std::ofstream(in) << input;
  // The shell splits this string, so flags may hold several arguments, but a path with a space in
  // it would fall apart.
  std::string command = std::string(BIRYANI_BINARY) + " " + flags + " < " + in.string() + " > " + o.string() +
                        " 2> " + e.string();
  int status = std::system(command.c_str());
  out = slurp(o);
  err = slurp(e);
  EXPECT_EQ(err.find("Sanitizer"), std::string::npos) << err;  // sanitizer builds report here
  EXPECT_EQ(err.find("runtime error"), std::string::npos) << err;
  // -1 stands for an end by signal; it cannot be confused with a real exit status, which lies
  // between 0 and 255.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A running biryani --driver, one command and one reply at a time.
class Session {
 public:
  explicit Session(const std::vector<std::string>& args) {
    // Two one-way pipes: in carries commands to the child, out brings its replies back. In each
    // pair, index 0 is read and index 1 is written.
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], STDIN_FILENO);
      dup2(out[1], STDOUT_FILENO);
      int null = ::open("/dev/null", O_WRONLY);
      dup2(null, STDERR_FILENO);
      // The child now has its copies on the standard descriptors. If it kept in[1], it would hold
      // its own input open and never see the end of it when the test closes its side.
      for (int fd : {in[0], in[1], out[0], out[1], null}) close(fd);
      std::vector<char*> argv;
      std::string binary = BIRYANI_BINARY;
      argv.push_back(binary.data());
      // execv wants pointers to writable characters, ended by a null pointer. binary and copy own
      // those characters and must live until the call.
      std::vector<std::string> copy = args;
      for (auto& a : copy) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(binary.c_str(), argv.data());
      // Reached only if execv fails. _exit skips the exit handlers and buffered output inherited
      // from the test process, which would otherwise run or be printed twice.
      _exit(127);
    }
    // The parent drops the child's ends. While it held out[1], a read from a dead child would wait
    // for the timeout instead of reporting the end of the pipe.
    close(in[0]);
    close(out[1]);
    toChild_ = in[1];
    fromChild_ = out[0];
  }
  ~Session() {
    if (toChild_ >= 0) close(toChild_);
    if (fromChild_ >= 0) close(fromChild_);
    // The pid check matters: after a failed pipe or fork it is -1, and kill(-1, ...) would signal
    // every process the user may signal. waitpid then clears the killed child away.
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // Sends one line and waits for one line back. A failed write, a timeout or a closed pipe gives a
  // null json, which fails the caller's check of "ok".
  json send(const std::string& line) {
    std::string text = line + "\n";
    if (write(toChild_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return nullptr;
    std::string reply;
    char c;
    while (true) {
      // The ten seconds apply to each byte, not to the whole reply, so a long reply that keeps
      // coming is not cut off while a stuck child is.
      pollfd p{fromChild_, POLLIN, 0};
      if (poll(&p, 1, 10000) != 1 || read(fromChild_, &c, 1) != 1) return nullptr;
      if (c == '\n') break;
      reply += c;
    }
    return json::parse(reply, nullptr, false);
  }
  int wait() {
    // Closing the input first lets a child that is still reading see its end; waiting with the
    // pipe open could block for good. The -1 keeps the destructor from closing the descriptor
    // again.
    close(toChild_);
    toChild_ = -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    // Once waited for, the pid may be reused by the system, so the destructor must not send a
    // signal to it.
    exited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int toChild_ = -1, fromChild_ = -1;
  bool exited_ = false;
};

// What a behaviour saw of the input, frame by frame.
class InputProbe : public engine::Behaviour {
 public:
  struct Seen {
    std::int64_t frame;
    bool down, held, up;
    engine::Vec2 pointer;
    std::vector<engine::Touch> touches;
    bool wHeld, wDown;
  };
  // One entry per frame run, so seen.size() counts the frames and seen[n] is frame n + 1.
  std::vector<Seen> seen;
  int total = 0;

  static void describe(engine::TypeBuilder<InputProbe>& t) {
    // The names that a "call" command can use. Add takes a number and Bump takes none, so both
    // kinds of operation are covered.
    t.op("Add", &InputProbe::Add).op("Bump", &InputProbe::Bump).op("HideCursor", &InputProbe::HideCursor);
  }
  // Makes total part of the "object" reply, where the tests read it back under the component.
  void fields(engine::FieldVisitor& v) override { v("total", total); }
  void update() override {
    const engine::Input& in = input();
    seen.push_back({clock().frame(), in.pointerDown(), in.pointerHeld(), in.pointerUp(), in.pointerPosition(),
                    in.touches(), in.keyHeld(engine::Key::W), in.keyDown(engine::Key::W)});
  }
  void Add(int n) { total += n; }
  void Bump() { total += 100; }
  void HideCursor() { engine().input().setCursorVisible(false); }
};

class Driver : public ::testing::Test {
 protected:
  void SetUp() override {
    // Declares the layer "Gas", which the crate in scene D uses.
    folder_.writeProject({{"layers", {"Default", "Gas"}}});
    // Crate is scaled by 2 and turned by 30 degrees so that its child Lid has different local and
    // world values; the Twins share a name, and one of them is inactive.
    folder_.addScene("D", json::parse(R"({"objects": [
      {"name": "Probe", "components": [{"type": "InputProbe"},
                                       {"type": "TraceProbe", "label": "probe", "nextScene": "E", "tick": 0.5}]},
      {"name": "Crate", "tag": "Box", "layer": "Gas", "position": [2, 1, 0], "rotation": [0, 0, 30],
       "scale": [2, 2, 1], "children": [{"name": "Lid", "position": [0, 1, 0]}]},
      {"name": "Twin", "position": [1, 0, 0]},
      {"name": "Twin", "position": [-1, 0, 0], "active": false}
    ]})"));
    // Added second, so E has index 1 in the build order.
    folder_.addScene("E", json::parse(R"({"objects": [{"name": "Elsewhere"}]})"));
    engine_ = testing_support::makeEngine(folder_);
    // Scene D names this type, so it has to be registered before the scene is opened.
    engine_->registry().add<InputProbe>("InputProbe");
    ASSERT_EQ(engine_->openScene("D"), "");
    driver_ = std::make_unique<engine::Driver>(*engine_);
  }

  json cmd(std::string_view line) { return driver_->handle(line); }
  // Only valid while scene D is open: the probe is gone once E has replaced it, and the result of
  // find is used unchecked.
  InputProbe& probe() { return *engine_->find("Probe")->get<InputProbe>(); }
  // Needs at least one frame to have run, since back() on an empty list is undefined.
  const InputProbe::Seen& last() { return probe().seen.back(); }

  SceneFolder folder_;
  std::unique_ptr<engine::Engine> engine_;
  // Declared after the engine it refers to, so it is destroyed first.
  std::unique_ptr<engine::Driver> driver_;
};

void expectPoint(engine::Vec2 p, float x, float y) {
  EXPECT_NEAR(p.x, x, 1e-3);
  EXPECT_NEAR(p.y, y, 1e-3);
}

void expectList(const json& j, std::vector<float> values) {
  ASSERT_TRUE(j.is_array()) << j;
  // The size is asserted before any element is read. A fatal failure here leaves only this helper;
  // the calling test goes on.
  ASSERT_EQ(j.size(), values.size()) << j;
  for (std::size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(j[i].get<double>(), values[i], 1e-4) << j;
}

// ---- through the binary ----------------------------------------------------

TEST(DriverBinary, DoneWhenExample) {
  SceneFolder tmp;
  std::string out;
  int code = testing_support::runBiryani(
      "--headless --driver --scenes " + kFixtures + " --scene Probe --prefs " + tmp.path() + "/prefs.json",
      "{\"cmd\":\"step\",\"frames\":3}\n{\"cmd\":\"nope\"}\n{\"cmd\":\"quit\"}\n", out);
  EXPECT_EQ(code, 0);
  auto r = replies(out);
  ASSERT_EQ(r.size(), 3u) << out;
  EXPECT_EQ(r[0]["ok"], true);
  EXPECT_EQ(r[0]["frame"], 3);
  EXPECT_EQ(r[0]["scene"], "Probe");
  EXPECT_EQ(r[1]["ok"], false);
  EXPECT_NE(r[1]["error"].get<std::string>().find("nope"), std::string::npos) << r[1];
  // The unknown command ran no frame and did not end the session: the count stays at 3 and the
  // quit after it is still answered.
  EXPECT_EQ(r[1]["frame"], 3);
  EXPECT_EQ(r[2]["ok"], true);
}

TEST(DriverBinary, FlagsAndFailedStarts) {
  std::string out, err;
  EXPECT_NE(runCapturing("--headless --driver --scenes " + kFixtures + " --scene Nowhere", "", out, err), 0);
  EXPECT_NE(err.find("Nowhere"), std::string::npos) << err;
  // A failed start keeps its message on standard error, so a program reading the replies never
  // finds anything else among them.
  EXPECT_TRUE(out.empty()) << out;

  EXPECT_NE(runCapturing("--headless --driver --bogus", "", out, err), 0);
  EXPECT_NE(err.find("--bogus"), std::string::npos) << err;
  EXPECT_NE(runCapturing("--headless --driver --dt 0", "", out, err), 0);
  EXPECT_NE(err.find("--dt"), std::string::npos) << err;
  EXPECT_NE(runCapturing("--headless --script /nonexistent/script.txt --scenes " + kFixtures, "", out, err),
            0);
  EXPECT_NE(err.find("/nonexistent/script.txt"), std::string::npos) << err;

  // --dt sets the frame time; --script reads the same lines from a file.
  SceneFolder tmp;
  fs::path script = fs::path(tmp.path()) / "script.txt";
  std::ofstream(script) << "{\"cmd\":\"step\",\"frames\":2}\n\n{\"cmd\":\"run\",\"seconds\":0.25}\n";
  ASSERT_EQ(runCapturing("--headless --script " + script.string() + " --dt 0.1 --scenes " + kFixtures +
                             " --scene Empty --prefs " + tmp.path() + "/p.json",
                         "{\"cmd\":\"quit\"}\n", out, err),
            0)
      << err;
  auto r = replies(out);
  ASSERT_EQ(r.size(), 2u) << out;  // the blank line is skipped; stdin is not read
  // Two frames of 0.1 s. The run below needs 2.5 frames for 0.25 s and rounds up to 3, which gives
  // frame 5 and time 0.5.
  EXPECT_NEAR(r[0]["time"].get<double>(), 0.2, 1e-9);
  EXPECT_EQ(r[1]["frame"], 5);  // 0.25 s at 0.1 s a frame: at least 0.25 s
  EXPECT_NEAR(r[1]["time"].get<double>(), 0.5, 1e-9);

  // With no scene named, the first of the build order.
  ASSERT_EQ(runCapturing("--headless --driver --scenes " + kFixtures + " --prefs " + tmp.path() + "/p.json",
                         "{\"cmd\":\"step\"}\n", out, err),
            0);
  EXPECT_EQ(replies(out).at(0)["scene"], "Empty");
  EXPECT_EQ(replies(out).at(0)["index"], 0);
}

// The fixture game: a behaviour that logs, its sequence, a tween group with
// a completion, a scene change, and nothing before the first stepping command.
TEST(DriverBinary, DrivesTheFixtureGame) {
  SceneFolder tmp;
  fs::path trace = fs::path(tmp.path()) / "trace.jsonl";
  // A line already in the file, to show further down that the trace is added to it and does not
  // replace it.
  std::ofstream(trace) << "{\"earlier\":true}\n";
  Session s({"--headless", "--driver", "--scenes", kFixtures, "--scene", "Probe", "--prefs",
             tmp.path() + "/prefs.json", "--trace", trace.string()});

  json r = s.send(R"({"cmd":"trace"})");
  ASSERT_EQ(r["ok"], true) << r;
  EXPECT_EQ(r["frame"], 0);
  EXPECT_TRUE(traceHas(r["lines"], "scene-start", "scene", "Probe"));
  EXPECT_FALSE(traceHas(r["lines"], "log", "text", "main started"));  // no frame has run
  // The position after the last line returned. Passing it back as "since" gives only what was
  // written in between.
  std::size_t next = r["next"];

  r = s.send(R"({"cmd":"step"})");
  EXPECT_EQ(r["frame"], 1);
  r = s.send(R"({"cmd":"trace","since":)" + std::to_string(next) + "}");
  EXPECT_TRUE(traceHas(r["lines"], "log", "text", "main started"));
  EXPECT_TRUE(traceHas(r["lines"], "log", "text", "box started"));
  // The trace file has them already, after what was there before.
  std::string file = slurp(trace);
  // rfind with position 0 can match only at the start, so this is a prefix test: the older line
  // must still come first.
  EXPECT_EQ(file.rfind("{\"earlier\":true}\n", 0), 0u) << file;
  EXPECT_NE(file.find("main started"), std::string::npos) << file;

  r = s.send(R"({"cmd":"until","trace":"main tick 2"})");
  EXPECT_EQ(r["ok"], true) << r;
  // 0.5 s is 30 frames at 60 a second, so the second tick comes in frame 1 + 30 + 30 = 61.
  EXPECT_EQ(r["frame"], 61);  // the sequence started in frame 1 and waits 0.5 s twice

  r = s.send(R"({"cmd":"call","name":"Main","op":"StartGroup"})");
  EXPECT_EQ(r["ok"], true) << r;
  r = s.send(R"({"cmd":"trace","since":0})");
  EXPECT_TRUE(traceHas(r["lines"], "group", "id", "slide"));
  // Thirty frames of a slide that takes sixty, so the box should be at the midpoint of -4 and 4,
  // which is 0.
  r = s.send(R"({"cmd":"run","seconds":0.5})");
  r = s.send(R"({"cmd":"object","name":"Box"})");
  expectList(r["position"], {0, 1, 0});  // halfway from -4 to 4
  r = s.send(R"({"cmd":"until","trace":"box echo 0"})");
  EXPECT_EQ(r["ok"], true) << r;
  // Sixty frames after the call at frame 61: the completion, which logs the echo, comes when the
  // slide ends.
  EXPECT_EQ(r["frame"], 121);
  r = s.send(R"({"cmd":"object","name":"Box"})");
  expectList(r["position"], {4, 1, 0});

  r = s.send(R"({"cmd":"call","name":"Main","op":"Next"})");
  r = s.send(R"({"cmd":"until","scene":"Second"})");
  EXPECT_EQ(r["ok"], true) << r;
  EXPECT_EQ(r["scene"], "Second");
  EXPECT_EQ(r["index"], 1);
  // The call ran no frame itself; the change of scene took the single frame that the wait ran.
  EXPECT_EQ(r["frame"], 122);
  r = s.send(R"({"cmd":"step"})");
  r = s.send(R"({"cmd":"until","trace":"second started","timeout":0.1})");
  // A wait looks only at lines written after it begins. The start was logged during the step
  // before, so the wait times out, while the trace read from 0 still finds the line.
  EXPECT_EQ(r["ok"], false);  // it started in the frame before this command
  r = s.send(R"({"cmd":"trace","since":0})");
  EXPECT_TRUE(traceHas(r["lines"], "log", "text", "second started"));
  EXPECT_TRUE(traceHas(r["lines"], "scene-request", "scene", "Second"));

  r = s.send(R"({"cmd":"quit"})");
  EXPECT_EQ(r["ok"], true);
  EXPECT_EQ(s.wait(), 0);
  // Read after the process has ended, so the last event must have been written out before the
  // exit.
  EXPECT_NE(slurp(trace).find("\"event\":\"quit\""), std::string::npos);
}

TEST(DriverBinary, StoredValuesSurviveARestart) {
  SceneFolder tmp;
  std::string prefs = tmp.path() + "/prefs.json";
  std::string flags = "--headless --driver --scenes " + kFixtures + " --scene Probe --prefs " + prefs;
  std::string out;
  ASSERT_EQ(testing_support::runBiryani(flags,
                                        "{\"cmd\":\"setpref\",\"key\":\"level\",\"value\":3}\n"
                                        "{\"cmd\":\"call\",\"name\":\"Main\",\"op\":\"Store\",\"arg\":42}\n"
                                        "{\"cmd\":\"quit\"}\n",
                                        out),
            0);
  // setpref saves at once; the behaviour's value was saved at quit.
  EXPECT_EQ(json::parse(slurp(prefs)), json({{"level", 3}, {"stored", 42}}));
  // A second process with the same flags reads the same file, so the values can only have come
  // from disk.
  ASSERT_EQ(testing_support::runBiryani(flags, "{\"cmd\":\"prefs\"}\n", out), 0);  // input ends: a quit
  auto r = replies(out);
  // One command, one reply: the end of the input saves and quits like a quit command but answers
  // nothing.
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0]["values"], json({{"level", 3}, {"stored", 42}}));
}

// ---- in process ------------------------------------------------------------

TEST_F(Driver, SteppingCommands) {
  json r = cmd(R"({"cmd": "step"})");
  EXPECT_EQ(r["ok"], true);
  EXPECT_EQ(r["frame"], 1);
  // Zero frames is a valid request and leaves the count alone; only negative counts are refused.
  EXPECT_EQ(cmd(R"({"cmd": "step", "frames": 0})")["frame"], 1);
  EXPECT_EQ(cmd(R"({"cmd": "step", "frames": 4})")["frame"], 5);
  r = cmd(R"({"cmd": "run", "seconds": 0.25})");
  // 0.25 s is 15 frames, added to the 5 already run. The small allowance on the time below is for
  // rounding in the summed frame times.
  EXPECT_EQ(r["frame"], 20);
  EXPECT_GE(r["time"].get<double>(), 20 / 60.0 - 1e-9);

  // Waiting for a trace line or a scene; the timeout is in game seconds.
  r = cmd(R"({"cmd": "until", "trace": "probe tick 1"})");
  EXPECT_EQ(r["ok"], true);
  // The probe starts in frame 1 and ticks every 0.5 s, which is 30 frames, so its first tick is in
  // frame 31.
  EXPECT_EQ(r["frame"], 31);
  r = cmd(R"({"cmd": "until", "trace": "never said", "timeout": 0.5})");
  EXPECT_EQ(r["ok"], false);
  EXPECT_NE(r["error"].get<std::string>().find("never said"), std::string::npos) << r;
  // A wait that fails still runs its whole timeout: 30 frames for 0.5 s here, then 15 more for the
  // 0.25 s below, giving 76.
  EXPECT_EQ(r["frame"], 61);
  r = cmd(R"({"cmd": "until", "scene": "Nowhere", "timeout": 0.25})");
  EXPECT_EQ(r["ok"], false);
  EXPECT_NE(r["error"].get<std::string>().find("Nowhere"), std::string::npos) << r;
  EXPECT_EQ(r["frame"], 76);
  EXPECT_EQ(cmd(R"({"cmd": "until", "scene": "D"})")["frame"], 76);  // already there: no frame
  cmd(R"({"cmd": "call", "name": "Probe", "op": "Next"})");
  r = cmd(R"({"cmd": "until", "scene": "E"})");
  EXPECT_EQ(r["ok"], true);
  // The call only requests the scene; the next frame, run by the wait, puts it in place.
  EXPECT_EQ(r["frame"], 77);
  EXPECT_EQ(r["scene"], "E");
  EXPECT_EQ(r["index"], 1);
}

TEST_F(Driver, InputAppliesToTheNextFrameAndHolds) {
  json r = cmd(R"({"cmd": "pointer", "action": "down", "x": 100, "y": 200, "space": "screen"})");
  EXPECT_EQ(r["ok"], true);
  EXPECT_EQ(r["frame"], 0);
  // Sending input runs no frame, so no behaviour has seen the press yet; it waits for the step
  // below.
  EXPECT_TRUE(probe().seen.empty());
  cmd(R"({"cmd": "step"})");
  // down and up each last for one frame, while held stays true from the press until the release.
  EXPECT_TRUE(last().down && last().held);
  expectPoint(last().pointer, 100, 200);
  cmd(R"({"cmd": "step"})");
  EXPECT_TRUE(!last().down && last().held);
  cmd(R"({"cmd": "pointer", "action": "move", "x": 0, "y": 0})");  // world by default
  cmd(R"({"cmd": "step"})");
  // The world origin is the centre of a 1920 by 1080 screen.
  expectPoint(last().pointer, 960, 540);
  EXPECT_TRUE(last().held);
  cmd(R"({"cmd": "pointer", "action": "up", "x": -1, "y": 2})");
  cmd(R"({"cmd": "step"})");
  EXPECT_TRUE(last().up && !last().held);
  // One world unit is 108 pixels and y is flipped, so (-1, 2) lies 108 to the left of the centre
  // and 216 above it: (852, 324).
  expectPoint(last().pointer, 960 - 108, 540 - 216);
  cmd(R"({"cmd": "step"})");
  EXPECT_TRUE(!last().up && !last().held);

  cmd(R"({"cmd": "touch", "id": 3, "phase": "began", "x": 10, "y": 20, "space": "screen"})");
  cmd(R"({"cmd": "step", "frames": 2})");
  // A reference to the growing list, so it stays current after later steps. With two frames per
  // step, size() - 2 is the first of them, where the new phase shows.
  auto& seen = probe().seen;
  ASSERT_EQ(seen[seen.size() - 2].touches.size(), 1u);
  EXPECT_EQ(seen[seen.size() - 2].touches[0].fingerId, 3);
  EXPECT_EQ(seen[seen.size() - 2].touches[0].phase, engine::TouchPhase::Began);
  EXPECT_EQ(last().touches.at(0).phase, engine::TouchPhase::Stationary);  // held, no longer new
  cmd(R"({"cmd": "touch", "id": 3, "phase": "moved", "x": 30, "y": 20, "space": "screen"})");
  cmd(R"({"cmd": "step"})");
  EXPECT_EQ(last().touches.at(0).phase, engine::TouchPhase::Moved);
  expectPoint(last().touches[0].position, 30, 20);
  cmd(R"({"cmd": "touch", "id": 3, "phase": "ended", "x": 30, "y": 20, "space": "screen"})");
  cmd(R"({"cmd": "step", "frames": 2})");
  // An ended touch is reported for one frame, so that a behaviour can react to it, and is gone in
  // the next.
  EXPECT_EQ(seen[seen.size() - 2].touches.at(0).phase, engine::TouchPhase::Ended);
  EXPECT_TRUE(last().touches.empty());

  cmd(R"({"cmd": "key", "key": "w", "action": "down"})");
  cmd(R"({"cmd": "step"})");
  EXPECT_TRUE(last().wHeld && last().wDown);
  cmd(R"({"cmd": "step"})");
  EXPECT_TRUE(last().wHeld && !last().wDown);
  cmd(R"({"cmd": "key", "key": "w", "action": "up"})");
  cmd(R"({"cmd": "step"})");
  EXPECT_FALSE(last().wHeld);
}

TEST_F(Driver, TapDragAndClickRunTheirFrames) {
  cmd(R"({"cmd": "step"})");
  json r = cmd(R"({"cmd": "tap", "x": 300, "y": 400, "space": "screen"})");
  // A tap takes two frames, one for the press and one for the release, added to the single frame
  // run before it.
  EXPECT_EQ(r["frame"], 3);
  auto& seen = probe().seen;
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_TRUE(seen[1].down);
  expectPoint(seen[1].pointer, 300, 400);
  EXPECT_TRUE(seen[2].up);

  r = cmd(R"({"cmd": "drag", "from": [0, 0], "to": [2, 1], "frames": 4})");
  // Six frames on top of three. In the list, index 3 is the press, 4 to 7 are the moves and 8 is
  // the release.
  EXPECT_EQ(r["frame"], 9);  // down, four moves, up
  ASSERT_EQ(seen.size(), 9u);
  EXPECT_TRUE(seen[3].down);
  expectPoint(seen[3].pointer, 960, 540);
  // The second of four moves, so half of the way to (2, 1), which is (1, 0.5) in world units.
  expectPoint(seen[5].pointer, 960 + 108, 540 - 54);  // halfway
  EXPECT_TRUE(seen[7].held);
  // The last move already reaches the target, and the release below happens at that same place.
  expectPoint(seen[7].pointer, 1176, 432);
  EXPECT_TRUE(seen[8].up);
  expectPoint(seen[8].pointer, 1176, 432);
  // One press, ten moves and one release make 12 frames: 9 + 12 = 21.
  EXPECT_EQ(cmd(R"({"cmd": "drag", "from": [0, 0], "to": [1, 1]})")["frame"], 21);  // ten moves by default

  r = cmd(R"({"cmd": "click", "name": "Crate"})");
  EXPECT_EQ(r["frame"], 23);
  EXPECT_TRUE(seen[seen.size() - 2].down);
  // Crate stands at (2, 1), so the click lands at 960 + 216 = 1176 and 540 - 108 = 432.
  expectPoint(seen[seen.size() - 2].pointer, 1176, 432);  // the object's centre on the screen
  EXPECT_TRUE(seen.back().up);
}

TEST_F(Driver, ObjectAndObjectsReportWhatIsThere) {
  json r = cmd(R"({"cmd": "object", "name": "Crate"})");
  EXPECT_EQ(r["ok"], true);
  EXPECT_EQ(r["found"], true);
  EXPECT_EQ(r["name"], "Crate");
  EXPECT_EQ(r["tag"], "Box");
  EXPECT_EQ(r["layer"], "Gas");
  EXPECT_EQ(r["active"], true);
  EXPECT_EQ(r["activeInHierarchy"], true);
  expectList(r["position"], {2, 1, 0});
  expectList(r["localPosition"], {2, 1, 0});
  expectList(r["rotation"], {0, 0, 30});
  expectList(r["localRotation"], {0, 0, 30});
  expectList(r["scale"], {2, 2, 1});
  expectList(r["lossyScale"], {2, 2, 1});
  expectList(r["screen"], {1176, 432});
  EXPECT_EQ(r["parent"], nullptr);
  EXPECT_EQ(r["children"], json({"Lid"}));
  EXPECT_EQ(r["components"], json::array());

  r = cmd(R"({"cmd": "object", "name": "Lid"})");
  EXPECT_EQ(r["parent"], "Crate");
  expectList(r["localPosition"], {0, 1, 0});
  // Lid's offset (0, 1) doubles with the crate's scale to (0, 2), turns by 30 degrees to (-1, √3),
  // and is added to the crate's (2, 1).
  expectList(r["position"], {1, 1 + std::sqrt(3.f), 0});
  expectList(r["rotation"], {0, 0, 30});
  expectList(r["localRotation"], {0, 0, 0});
  expectList(r["scale"], {1, 1, 1});
  expectList(r["lossyScale"], {2, 2, 1});

  r = cmd(R"({"cmd": "object", "name": "Probe"})");
  // Components are listed in the order of the scene file, so InputProbe is at 0 and TraceProbe at
  // 1.
  ASSERT_EQ(r["components"].size(), 2u);
  json c = r["components"][0];
  EXPECT_EQ(c["type"], "Behaviour");
  EXPECT_EQ(c["name"], "InputProbe");
  EXPECT_EQ(c["enabled"], true);
  EXPECT_EQ(c["total"], 0);
  EXPECT_EQ(r["components"][1]["label"], "probe");
  EXPECT_EQ(r["components"][1]["echoes"], 0);

  r = cmd(R"({"cmd": "object", "name": "Nothing"})");
  // Asking for an object that is not there is a valid question: the command succeeds and "found"
  // carries the answer.
  EXPECT_EQ(r["ok"], true);
  EXPECT_EQ(r["found"], false);
  r = cmd(R"({"cmd": "object", "name": "Twin", "all": true})");
  EXPECT_EQ(r["found"], true);
  // With "all", every object of that name is reported in scene order, the inactive one included.
  ASSERT_EQ(r["objects"].size(), 2u);
  EXPECT_EQ(r["objects"][0]["active"], true);
  EXPECT_EQ(r["objects"][1]["active"], false);
  expectList(r["objects"][1]["position"], {-1, 0, 0});
  r = cmd(R"({"cmd": "object", "name": "Nothing", "all": true})");
  EXPECT_EQ(r["found"], false);
  EXPECT_EQ(r["objects"], json::array());

  r = cmd(R"({"cmd": "objects"})");
  std::vector<std::string> names;
  for (auto& o : r["objects"]) names.push_back(o["name"]);
  // The list follows the scene file, with a child directly after its parent.
  EXPECT_EQ(names, (std::vector<std::string>{"Probe", "Crate", "Lid", "Twin", "Twin"}));
  EXPECT_EQ(r["objects"][4]["active"], false);
  r = cmd(R"({"cmd": "objects", "tag": "Box"})");
  ASSERT_EQ(r["objects"].size(), 1u);
  EXPECT_EQ(r["objects"][0]["name"], "Crate");
  expectList(r["objects"][0]["position"], {2, 1, 0});
  EXPECT_EQ(cmd(R"({"cmd": "objects", "tag": "None"})")["objects"], json::array());
}

TEST_F(Driver, CallInvokesOperationsByName) {
  EXPECT_EQ(cmd(R"({"cmd": "call", "name": "Probe", "op": "Add", "arg": 5})")["ok"], true);
  EXPECT_EQ(cmd(R"({"cmd": "call", "name": "Probe", "op": "Bump"})")["ok"], true);
  EXPECT_EQ(cmd(R"({"cmd": "call", "name": "Probe", "op": "Bump", "arg": 9})")["ok"], true);  // ignored
  EXPECT_EQ(cmd(R"({"cmd": "call", "name": "Probe", "op": "Add"})")["ok"], true);             // reads 0
  // 5 from Add, 100 from each Bump, and 0 from the Add without an argument.
  EXPECT_EQ(probe().total, 205);
  EXPECT_EQ(cmd(R"({"cmd": "object", "name": "Probe"})")["components"][0]["total"], 205);
  // Echo belongs to the object's other component: an operation is looked for on the whole object,
  // not just its first behaviour.
  EXPECT_EQ(cmd(R"({"cmd": "call", "name": "Probe", "op": "Echo", "arg": 7})")["ok"], true);
  EXPECT_TRUE(testing_support::hasLog(*engine_, "probe echo 7"));

  json r = cmd(R"({"cmd": "call", "name": "Probe", "op": "Explode"})");
  EXPECT_EQ(r["ok"], false);
  EXPECT_NE(r["error"].get<std::string>().find("\"Explode\""), std::string::npos) << r;
  // An unknown operation is reported twice, as the command's error and as a warning in the game's
  // own trace.
  auto warnings = testing_support::eventsOf(*engine_, "warning");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].fields["text"].get<std::string>().find("Explode"), std::string::npos);
  r = cmd(R"({"cmd": "call", "name": "Ghost", "op": "Add"})");
  EXPECT_EQ(r["ok"], false);
  EXPECT_NE(r["error"].get<std::string>().find("\"Ghost\""), std::string::npos) << r;
  EXPECT_EQ(probe().total, 205);
}

TEST_F(Driver, PrefsAndTrace) {
  EXPECT_EQ(cmd(R"({"cmd": "prefs"})")["values"], json::object());
  EXPECT_EQ(cmd(R"({"cmd": "setpref", "key": "level", "value": 4})")["ok"], true);
  // The lowest value a 32-bit integer can hold, to check the edge of the accepted range.
  EXPECT_EQ(cmd(R"({"cmd": "setpref", "key": "low", "value": -2147483648})")["ok"], true);
  EXPECT_EQ(cmd(R"({"cmd": "prefs"})")["values"], json({{"level", 4}, {"low", -2147483648LL}}));
  EXPECT_EQ(engine_->prefs().get("level"), 4);
  cmd(R"({"cmd": "call", "name": "Probe", "op": "Store", "arg": 8})");
  EXPECT_EQ(cmd(R"({"cmd": "prefs"})")["values"]["probe"], 8);

  json r = cmd(R"({"cmd": "trace"})");
  std::size_t next = r["next"];
  // Nothing was skipped, so the next position equals the number of lines returned.
  EXPECT_EQ(next, r["lines"].size());
  EXPECT_EQ(r["lines"][0]["event"], "scene-start");
  EXPECT_EQ(r["lines"][0]["scene"], "D");
  EXPECT_EQ(r["lines"][0]["index"], 0);
  EXPECT_EQ(r["lines"][0]["frame"], 0);
  EXPECT_EQ(r["lines"][0]["t"], 0.0);
  r = cmd(R"({"cmd": "trace", "since": )" + std::to_string(next) + "}");
  EXPECT_EQ(r["lines"], json::array());
  EXPECT_EQ(r["next"], next);
  cmd(R"({"cmd": "step", "frames": 31})");
  r = cmd(R"({"cmd": "trace", "since": )" + std::to_string(next) + "}");
  // Exactly two lines in 31 frames: the start in frame 1 and the tick thirty frames later.
  // Stepping as such writes nothing to the trace.
  ASSERT_EQ(r["lines"].size(), 2u);
  // The whole object is compared, so an extra or a missing field fails as well.
  EXPECT_EQ(r["lines"][0],
            json({{"event", "log"}, {"text", "probe started"}, {"frame", 1}, {"t", 1 / 60.0}}));
  EXPECT_EQ(r["lines"][1]["text"], "probe tick 1");
  EXPECT_EQ(r["lines"][1]["frame"], 31);
  EXPECT_EQ(r["next"], next + 2);
  // A position past the end gives an empty list, not an error.
  EXPECT_EQ(cmd(R"({"cmd": "trace", "since": 100000})")["lines"], json::array());
}

TEST_F(Driver, CursorSaysWhetherThePointerIsShown) {
  // Any driver answers it, with or without the game; it takes no fields and ignores others.
  struct Case {
    const char* before;  // a command sent first, or none
    std::string line;
    bool visible;
  } cases[] = {
      {nullptr, R"({"cmd": "cursor"})", true},
      {nullptr, R"({"cmd": "cursor", "visible": false})", true},
      {R"({"cmd": "call", "name": "Probe", "op": "HideCursor"})", R"({"cmd": "cursor"})", false},
      {R"({"cmd": "step"})", R"({"cmd": "cursor"})", false},
  };
  // The rows run in order on one game, so the cursor hidden by the third must still be hidden in
  // the fourth, after a frame has run.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    if (c.before) {
      ASSERT_EQ(cmd(c.before)["ok"], true);
    }
    std::int64_t frameBefore = engine_->clock().frame();
    json r = cmd(c.line);
    EXPECT_EQ(r["ok"], true);
    EXPECT_EQ(r["visible"], c.visible);
    EXPECT_EQ(r["frame"], frameBefore) << "runs no frame";
  }
  // Only the step in the last row has run a frame so far, so this one is the second.
  EXPECT_EQ(cmd(R"({"cmd": "step"})")["frame"], 2);
}

TEST_F(Driver, BadCommandsGetAClearMessageAndTheGameGoesOn) {
  struct Case {
    std::string line;
    // Text that the error must contain. For a bad field it is mostly the field's name in quotes,
    // so that the sender can see which one to correct.
    std::string says;
  };
  const std::vector<Case> cases = {
      {"hello", "not a JSON object"},
      {"[1, 2]", "JSON object"},
      {"{}", "\"cmd\""},
      {R"({"cmd": 3})", "\"cmd\""},
      {R"({"cmd": "nope"})", "unknown command \"nope\""},
      {R"({"cmd": "step", "frames": "3"})", "\"frames\""},
      {R"({"cmd": "step", "frames": -1})", "\"frames\""},
      {R"({"cmd": "step", "frames": 1.5})", "\"frames\""},
      {R"({"cmd": "run"})", "\"seconds\""},
      {R"({"cmd": "run", "seconds": -1})", "\"seconds\""},
      {R"({"cmd": "until"})", "\"scene\" or \"trace\""},
      {R"({"cmd": "until", "scene": 2})", "\"scene\""},
      {R"({"cmd": "until", "trace": "x", "timeout": "soon"})", "\"timeout\""},
      {R"({"cmd": "pointer", "action": "down", "x": 1})", "\"y\""},
      {R"({"cmd": "pointer", "action": "press", "x": 1, "y": 1})", "\"action\""},
      {R"({"cmd": "pointer", "action": "down", "x": 1, "y": 1, "space": "galaxy"})", "\"space\""},
      {R"({"cmd": "touch", "id": 1.5, "phase": "began", "x": 1, "y": 1})", "\"id\""},
      {R"({"cmd": "touch", "id": 1, "phase": "wiggle", "x": 1, "y": 1})", "\"phase\""},
      {R"({"cmd": "key", "key": "f13", "action": "down"})", "\"f13\""},
      {R"({"cmd": "key", "key": "w", "action": "tap"})", "\"action\""},
      {R"({"cmd": "tap", "x": "1", "y": 1})", "\"x\""},
      {R"({"cmd": "drag", "from": [0, 0]})", "\"to\""},
      {R"({"cmd": "drag", "from": [0], "to": [1, 1]})", "[x, y]"},
      {R"({"cmd": "drag", "from": [0, 0], "to": [1, 1], "frames": 0})", "\"frames\""},
      {R"({"cmd": "click", "name": "Ghost"})", "\"Ghost\""},
      {R"({"cmd": "object"})", "\"name\""},
      {R"({"cmd": "object", "name": 5})", "\"name\""},
      {R"({"cmd": "object", "name": "Crate", "all": "yes"})", "\"all\""},
      {R"({"cmd": "objects", "tag": 1})", "\"tag\""},
      {R"({"cmd": "call", "name": "Probe"})", "\"op\""},
      {R"({"cmd": "call", "name": "Probe", "op": "Add", "arg": "5"})", "\"arg\""},
      {R"({"cmd": "setpref", "key": "a"})", "\"value\""},
      {R"({"cmd": "setpref", "key": "a", "value": 1.5})", "\"value\""},
      {R"({"cmd": "setpref", "key": "a", "value": 3000000000})", "\"value\""},
      {R"({"cmd": "setpref", "value": 1})", "\"key\""},
      {R"({"cmd": "trace", "since": "x"})", "\"since\""},
      {R"({"cmd": "trace", "since": -1})", "\"since\""},
  };
  // One game takes all the lines in turn, so the frame check in each pass also shows that none of
  // the earlier commands ran a frame.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    json r = cmd(c.line);
    EXPECT_EQ(r["ok"], false);
    ASSERT_TRUE(r["error"].is_string()) << r;
    EXPECT_NE(r["error"].get<std::string>().find(c.says), std::string::npos) << r["error"];
    EXPECT_EQ(r["frame"], 0);  // a refused command runs no frame
    EXPECT_EQ(r["scene"], "D");
  }
  // Refused commands must also leave no effect behind: nothing was added to the probe, and no
  // refused "setpref" stored its key.
  EXPECT_EQ(probe().total, 0);
  EXPECT_EQ(engine_->prefs().values().size(), 0u);
  json r = cmd(R"({"cmd": "step"})");
  EXPECT_EQ(r["ok"], true);
  EXPECT_EQ(r["frame"], 1);
}

TEST_F(Driver, QuitEndsTheSessionAndSavesTheStore) {
  fs::path path = fs::path(folder_.path()) / "prefs.json";
  engine_->prefs().open(path.string(), &engine_->log());
  cmd(R"({"cmd": "call", "name": "Probe", "op": "Store", "arg": 11})");
  EXPECT_FALSE(fs::exists(path));  // saved at a frame's end or at quit
  // The step after the quit is there to be ignored; if it were read, a second reply would appear.
  std::istringstream in(R"({"cmd": "quit"})"
                        "\n"
                        R"({"cmd": "step"})"
                        "\n");
  std::ostringstream out;
  EXPECT_EQ(driver_->run(in, out), 0);
  auto r = replies(out.str());
  ASSERT_EQ(r.size(), 1u) << out.str();  // nothing after the quit is read
  EXPECT_EQ(r[0]["ok"], true);
  EXPECT_TRUE(driver_->quitting());
  EXPECT_TRUE(engine_->quitRequested());
  // No frame has run since the value was stored, so it is the quit itself that wrote the file.
  EXPECT_EQ(json::parse(slurp(path)), json({{"probe", 11}}));
  EXPECT_EQ(testing_support::eventsOf(*engine_, "quit").size(), 1u);
}

}  // namespace
