#include "platform/core/scene_path.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <unordered_map>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string check(const std::string& scenesDir, std::string_view relative) {
  std::string quoted = "\"" + std::string(relative) + "\"";
  if (relative.empty()) return "an empty path";
  if (relative.find('\0') != std::string_view::npos) return quoted + " holds a NUL byte";
  fs::path p{std::string(relative)};
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory())
    return quoted + " must be a path under the scenes folder";
  for (const fs::path& part : p)
    if (part == "..") return quoted + " must not leave the scenes folder";
  // Symbolic links are followed: where the path really leads must still be inside.
  std::error_code ec;
  fs::path root = fs::weakly_canonical(fs::path(scenesDir), ec);
  if (ec) return {};  // no folder to leave: the file will not be found either
  fs::path target = fs::weakly_canonical(root / p, ec);
  if (ec) return {};
  auto [end, at] = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
  if (end != root.end()) return quoted + " leads out of the scenes folder";
  return {};
}

}  // namespace

std::string whyOutsideScenes(const std::string& scenesDir, std::string_view relative) {
  // Following the links costs a walk of the file system; a scene names the
  // same few files many times (a menu of 100 buttons), and the shipped folder
  // does not change while the game runs.
  static std::mutex mutex;
  static std::unordered_map<std::string, std::string> answers;
  std::string key = scenesDir;
  key.push_back('\0');
  key.append(relative);
  std::lock_guard<std::mutex> lock(mutex);
  if (auto it = answers.find(key); it != answers.end()) return it->second;
  if (answers.size() >= 4096) answers.clear();  // bounded, whatever a file names
  return answers[key] = check(scenesDir, relative);
}

}  // namespace engine
