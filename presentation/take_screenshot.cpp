/*
 * Flies an object by held keys and writes numbered pictures of the frame. awake() loads the stored
 * counter into index, and shoot() moves index on and stores it only once a capture has succeeded,
 * so a failed press warns and leaves the count alone. Movement runs in update() and the shot in
 * lateUpdate(), so a picture follows the object's own move of that frame.
 */
#include "presentation/take_screenshot.h"

#include <climits>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "platform/core/engine.h"
#include "platform/core/screen_capture.h"

namespace game {

namespace {

namespace fs = std::filesystem;

constexpr const char* kIndexKey = "ScreenshotIndex";
constexpr std::size_t kMaxNameBytes = 64;
constexpr int kMaxWidth = 8192;
constexpr int kLookAhead = 1000;  // taken names skipped before a press gives up

bool hasControl(const std::string& s) {
  // The bytes are read as unsigned because a signed char would make UTF-8 bytes from 0x80 up
  // negative, and so below 0x20.
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

// Compares whole path parts, so "a/../b" is caught while "a..b" passes.
bool hasDotDotPart(const std::string& s) {
  for (const fs::path& part : fs::path(s))
    if (part == "..") return true;
  return false;
}

// Makes the folder with its parents; the reason it cannot, or empty.
std::string makeFolder(const fs::path& folder) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return {};
  // Success is judged by looking again for the folder, not by this call's result, so a folder that
  // something else made meanwhile also counts.
  fs::create_directories(folder, ec);
  if (fs::is_directory(folder, ec)) return {};
  // An empty return means success to the callers, so a failure without an error code is given one
  // here.
  if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
  return ec.message();
}

}  // namespace

void TakeScreenshot::fields(engine::FieldVisitor& v) {
  v("controlable", controlable);
  v("moveSpeed", moveSpeed);
  v("resolution", resolution);
  v("imageName", imageName);
  v("customPath", customPath);
  v("resetIndex", resetIndex);
}

void TakeScreenshot::observe(engine::FieldVisitor& v) {
  fields(v);
  v("index", index);
}

// A scene file never makes the game write outside its data folder.
engine::Component::FieldError TakeScreenshot::checkFields() const {
  if (!std::isfinite(moveSpeed)) return {"moveSpeed", "must be a number"};
  if (resolution < 1 || resolution > 4) return {"resolution", "must be a whole number from 1 to 4"};
  if (!customPath.empty() && (customPath[0] == '/' || fs::path(customPath).has_root_name()))
    return {"customPath", "must be a folder inside the data folder, not an absolute path"};
  if (hasDotDotPart(customPath)) return {"customPath", "must not have a \"..\" part"};
  // A backslash separates folders on Windows but is an ordinary character elsewhere, where the
  // ".." test above would not split at it.
  if (customPath.find('\\') != std::string::npos) return {"customPath", "must not have a backslash"};
  if (hasControl(customPath)) return {"customPath", "must not have control characters"};
  if (imageName.find_first_of("/\\") != std::string::npos)
    return {"imageName", "must be a name, without \"/\" or \"\\\""};
  if (imageName == "..") return {"imageName", "must not be \"..\""};
  if (hasControl(imageName)) return {"imageName", "must not have control characters"};
  // Counts bytes, so a UTF-8 letter outside ASCII uses two or more. The message spells out 64 and
  // must change with kMaxNameBytes.
  if (imageName.size() > kMaxNameBytes) return {"imageName", "must be at most 64 bytes long"};
  return {};
}

std::string TakeScreenshot::shotFolder() const {
  if (engine().prefs().path().empty()) return {};  // a store in memory: no data folder
  fs::path data = fs::path(engine().prefs().path()).parent_path();
  // A bare file name has an empty parent path, which here means the current folder.
  if (data.empty()) data = ".";
  return customPath.empty() ? data.string() : (data / customPath).string();
}

void TakeScreenshot::awake() {
  // Must come before the counter is read below, so that a reset is treated like a stored 0.
  if (resetIndex) prefs().set(kIndexKey, 0);
  if (std::string folder = shotFolder(); !customPath.empty() && !folder.empty())
    if (std::string err = makeFolder(folder); !err.empty())
      warn("Screenshot folder not made: " + folder + ": " + err);
  int stored = prefs().get(kIndexKey);
  if (stored < 0) {
    warn(std::string(kIndexKey) + " holds " + std::to_string(stored) + ", below 0: the shots count from 1");
    stored = 0;
  }
  // A stored 0 becomes 1, and shoot() adds one before naming, so the next picture is number 2 if
  // that name is free.
  index = stored != 0 ? stored : 1;
}

void TakeScreenshot::update() {
  if (!controlable) return;
  const engine::Input& in = input();
  float d = moveSpeed * clock().deltaTime();
  bool fast = in.keyHeld(engine::Key::LeftShift);
  engine::Vec3 move{};
  // W and S cancel out when held together, while A wins over D. Shift multiplies only the forward
  // and back step by 4.
  if (in.keyHeld(engine::Key::W)) move.z += fast ? 4 * d : d;
  if (in.keyHeld(engine::Key::S)) move.z -= fast ? 4 * d : d;
  if (in.keyHeld(engine::Key::A))
    move.x -= d;
  else if (in.keyHeld(engine::Key::D))
    move.x += d;
  // Along the object's own axes.
  object().setPosition(object().position() + object().rotation().rotate(move));
}

void TakeScreenshot::lateUpdate() {
  // Does not look at controlable, so L takes pictures even when the fly keys are off.
  if (input().keyDown(engine::Key::L)) shoot();
}

void TakeScreenshot::shoot() {
  std::string notSaved = "Screenshot not saved: " + customPath + " --- " + imageName;
  // Stops before index + 1 below could overflow, which is why the message spells the next number
  // out as text.
  if (index == INT_MAX) {
    warn(notSaved + "2147483648: the counter is at its limit");
    return;
  }
  fs::path folder = shotFolder();
  int first = index + 1;
  if (folder.empty()) {
    warn(notSaved + std::to_string(first) + ": this run keeps no files (its preferences are in memory)");
    return;
  }
  if (std::string err = makeFolder(folder); !err.empty()) {
    warn(notSaved + std::to_string(first) + ": the folder " + folder.string() + " cannot be made: " + err);
    return;
  }
  // A shot never replaces a file: the next free number is used.
  int number = first;
  std::error_code ec;
  // The link itself is tested, not its target, so a dangling link also counts as taken. With index
  // 4 and number 5 taken, the shot becomes 6.
  while (fs::exists(fs::symlink_status(folder / (imageName + std::to_string(number) + ".png"), ec))) {
    // Tested before the increment, so number cannot pass INT_MAX. Starting at 5, the search gives
    // up once 1005 is found taken too.
    if (number - first >= kLookAhead || number == INT_MAX) {
      warn(notSaved + std::to_string(first) + ": every name from " + std::to_string(first) + " to " +
           std::to_string(number) + " is taken");
      return;
    }
    ++number;
  }
  auto* capture = engine().system<engine::ScreenCapture>();
  engine::ScreenSize screen = capture ? capture->screenSize() : engine::ScreenSize{1920, 1080};
  engine::CaptureRequest request;
  request.path = (folder / (imageName + std::to_string(number) + ".png")).string();
  request.width = screen.width * resolution;
  request.height = screen.height * resolution;
  if (request.width > kMaxWidth) {  // the largest picture a renderer takes, keeping the shape
    // The height is scaled while request.width still holds the uncapped width: 10240 x 5760
    // becomes 8192 x 4608.
    request.height =
        static_cast<int>(std::lround(request.height * static_cast<double>(kMaxWidth) / request.width));
    request.width = kMaxWidth;
  }
  std::string err = capture ? capture->take(request) : "this run cannot take pictures";
  if (!err.empty()) {
    warn(notSaved + std::to_string(number) + ": " + err);
    return;
  }
  index = number;
  // The count goes to disk with the shot (the store may write behind the
  // frame), so a crash or a kill right after it loses neither.
  prefs().set(kIndexKey, index);
  prefs().flush();
  warn("Screenshot saved: " + customPath + " --- " + imageName + std::to_string(index));
}

// Runs even when no shot was taken, so a stored value of 0 or less is replaced by 1.
void TakeScreenshot::onApplicationQuit() { prefs().set(kIndexKey, index); }

}  // namespace game
