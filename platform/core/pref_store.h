// The preference store: integers by text key, persisted in a JSON file.
//
// Saving writes a temporary file in the same folder, flushes it to disk and
// renames it over the old one, then flushes the folder, so a crash or a
// killed process leaves either the old file or the new one, never a torn one.
//
// With write-behind on, save() only hands a copy of the values to a writer
// thread, so a frame that changes a preference never waits for the disk;
// flush() waits for the writer. Without it (the default, as tests want
// files on disk when save() returns) save() writes at once.
#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

class Log;

class PrefStore {
 public:
  static constexpr long long kMaxFileBytes = 1 << 20;

  PrefStore() = default;  // in memory only until open()
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  // Reads the file at path (a missing file is an empty store). A file that
  // does not parse, or is larger than kMaxFileBytes, is moved aside with a
  // warning naming both paths, and the store starts empty; it is never
  // overwritten in place. A value that is not a 32-bit integer is dropped
  // with a warning naming its key (the file is copied aside first) and the
  // other keys are kept. A folder at the path, or a file it may not read, is
  // left alone: the store then lives in memory only. So is anything that is
  // not a regular file (a FIFO, a device, a socket): it is never read or
  // written, and opening it never blocks. At most kMaxFileBytes are read,
  // whatever the file claims its size is. A temporary file left by a killed
  // save is removed.
  void open(std::string path, Log* log);

  int get(std::string_view key) const;  // a missing key reads 0
  void set(std::string_view key, int value);
  bool has(std::string_view key) const;
  void deleteAll();
  // What the game reads: every value set this run, saved or not.
  const std::map<std::string, int, std::less<>>& values() const { return values_; }
  // What is on disk as far as this store knows: the values of the file as
  // read and as last written (the values themselves when there is no file).
  const std::map<std::string, int, std::less<>>& stored() const;
  // The keys whose value in memory is not on disk (set, changed or deleted
  // since the last save that succeeded), in key order.
  std::vector<std::string> pending() const;

  // Saves on a writer thread from now on (until the store is destroyed).
  void setWriteBehind(bool on);
  bool writeBehind() const { return writer_.joinable(); }

  bool dirty() const { return dirty_; }
  // Writes the file when something changed since the last save: at once,
  // or handed to the writer thread. False when the write failed (at once)
  // or an earlier one on the writer did.
  bool save();
  // Saves what changed and waits until it is on disk; false when it could
  // not be written (the values stay in memory and are tried again). With the
  // path left alone (see open) false once anything changed: nothing is.
  bool flush();
  // Why the last failed write failed.
  const std::string& lastError() const { return lastError_; }
  // Called on the game's thread after each save that reached the file (a
  // browser copies it to its own storage then).
  void onSaved(std::function<void()> hook) { onSaved_ = std::move(hook); }
  const std::string& path() const { return path_; }
  // The file a save writes before renaming it over path().
  std::string temporaryPath() const;

 private:
  using Snapshot = std::vector<std::pair<std::string, int>>;

  bool write(const Snapshot& values, std::string& error) const;
  bool writeNow();
  void writerLoop();
  void collect();  // takes the writer's outcome on the main thread
  void failed(const std::string& error);
  void succeeded(const Snapshot& written);
  void noteWritten(const Snapshot& written);
  void leaveAlone(const std::string& why);
  void dropAside(const std::string& problem);
  void removeStaleTemporaries() const;
  Snapshot snapshot() const;

  std::string path_;
  Log* log_ = nullptr;
  std::map<std::string, int, std::less<>> values_;
  std::map<std::string, int, std::less<>> stored_;
  bool dirty_ = false;
  bool memoryOnly_ = false;
  bool saveFailing_ = false;  // the last save failed and said so
  std::string lastError_;
  std::function<void()> onSaved_;

  // Write-behind: the newest snapshot waits for the writer, older ones are dropped.
  std::thread writer_;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::optional<Snapshot> pending_;
  bool writing_ = false;
  bool stopping_ = false;
  std::optional<std::string> outcome_;  // the writer's last result: empty text when it succeeded
  std::optional<Snapshot> written_;     // what the writer's last success put on disk
};

}  // namespace engine
