// The preference store: integers by text key, persisted in a JSON file.
//
// Saving writes a temporary file in the same folder, flushes it to disk and
// renames it over the old one, then flushes the folder, so a crash or a
// killed process leaves either the old file or the new one, never a torn one.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Log;

class PrefStore {
 public:
  PrefStore() = default;  // in memory only until open()

  // Reads the file at path (a missing file is an empty store). A file that
  // does not parse is moved aside, with a warning naming both paths, and the
  // store starts empty; it is never overwritten in place.
  void open(std::string path, Log* log);

  int get(std::string_view key) const;  // a missing key reads 0
  void set(std::string_view key, int value);
  bool has(std::string_view key) const;
  void deleteAll();
  const std::map<std::string, int, std::less<>>& values() const { return values_; }

  bool dirty() const { return dirty_; }
  // Writes the file when something changed since the last save.
  bool save();
  // Called after each save that wrote the file (a browser copies it to its
  // own storage then).
  void onSaved(std::function<void()> hook) { onSaved_ = std::move(hook); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  Log* log_ = nullptr;
  std::map<std::string, int, std::less<>> values_;
  bool dirty_ = false;
  bool saveFailing_ = false;  // the last save failed and said so
  std::function<void()> onSaved_;
};

}  // namespace engine
