/*
 * Holds integer preferences in memory and saves them as one JSON file, either on the caller's
 * thread or, once setWriteBehind has started it, on a writer thread. open loads the file, set and
 * deleteAll mark the store dirty, and save writes a dirty store or hands the writer a snapshot of
 * it. The writer's result comes back through collect, which save and flush call, so logging and
 * onSaved_ stay on the caller's thread. pending_, writing_, outcome_ and stopping_ are shared and
 * guarded by mutex_; values_ and dirty_ belong to the caller's side and have no lock.
 */
#include "platform/core/pref_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

bool writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  // write may take only part of the text, so the loop goes on from the bytes done; a call
  // interrupted by a signal is simply repeated.
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Syncing the folder helps the rename itself last through a power loss; failure here is ignored,
// as the new file is already in place.
void syncFolder(const fs::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

bool fitsInt32(const nlohmann::json& v) {
  // Unsigned values are compared as unsigned: 18446744073709551615 read as a long long would
  // become -1 and pass.
  if (v.is_number_unsigned())
    return v.get<unsigned long long>() <= static_cast<unsigned long long>(INT32_MAX);
  if (!v.is_number_integer()) return false;
  long long n = v.get<long long>();
  return n >= INT32_MIN && n <= INT32_MAX;
}

std::string asidePath(const std::string& path) {
  std::string aside = path + ".bad";
  // Takes the first free name, .bad, then .bad1, then .bad2, so files set aside earlier are kept.
  for (int n = 1; fs::exists(aside); ++n) aside = path + ".bad" + std::to_string(n);
  return aside;
}

}  // namespace

// Does not call save: changes made since the last save or flush are not written.
PrefStore::~PrefStore() {
  if (!writer_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;  // what is pending is still written first
  }
  wake_.notify_one();
  writer_.join();
}

void PrefStore::open(std::string path, Log* log) {
  flush();  // the writer is done with the old path before it changes
  path_ = std::move(path);
  log_ = log;
  values_.clear();
  dirty_ = false;
  memoryOnly_ = false;
  std::error_code ec;
  if (fs::is_directory(path_, ec)) {
    memoryOnly_ = true;
    if (log_)
      log_->warning("preference path " + path_ +
                    " is a folder; it is left alone and nothing is saved this run");
    return;
  }
  removeStaleTemporaries();
  std::ifstream in(path_, std::ios::binary);
  if (!in) return;  // no file yet: an empty store
  auto size = fs::file_size(path_, ec);
  if (!ec && size > static_cast<std::uintmax_t>(kMaxFileBytes)) {
    in.close();
    dropAside("larger than " + std::to_string(kMaxFileBytes) + " bytes");
    return;
  }
  std::stringstream text;
  text << in.rdbuf();
  in.close();

  // With exceptions turned off, bad text gives a discarded value instead of a throw.
  nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    dropAside("not a JSON object");
    return;
  }
  std::vector<std::string> dropped;
  for (auto& [key, value] : j.items()) {
    if (fitsInt32(value))
      values_[key] = value.get<int>();
    else
      dropped.push_back(key);
  }
  if (dropped.empty()) return;
  // Keep the original bytes aside; the next save writes the keys that were good.
  std::string aside = asidePath(path_);
  // A copy rather than a move, so the file stays in place until the next save replaces it.
  fs::copy_file(path_, aside, ec);
  for (const std::string& key : dropped)
    if (log_)
      log_->warning("preference file " + path_ + ": key \"" + key + "\" is not a 32-bit integer; dropped it" +
                    (ec ? " (the file could not be copied to " + aside + ": " + ec.message() + ")"
                        : " (the file is copied to " + aside + ")"));
  dirty_ = true;
}

void PrefStore::dropAside(const std::string& problem) {
  values_.clear();
  std::string aside = asidePath(path_);
  std::error_code ec;
  fs::rename(path_, aside, ec);
  if (!log_) return;
  if (ec)
    log_->warning("preference file " + path_ + " is unreadable (" + problem + ") and could not be moved to " +
                  aside + ": " + ec.message() + "; starting with an empty store");
  else
    log_->warning("preference file " + path_ + " is unreadable (" + problem + "); moved it to " + aside +
                  " and started with an empty store");
}

int PrefStore::get(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

void PrefStore::set(std::string_view key, int value) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    if (it->second == value) return;  // the same value is no change
    it->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
  dirty_ = true;
}

bool PrefStore::has(std::string_view key) const { return values_.find(key) != values_.end(); }

void PrefStore::deleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

PrefStore::Snapshot PrefStore::snapshot() const { return Snapshot(values_.begin(), values_.end()); }

void PrefStore::setWriteBehind(bool on) {
  // Passing false does nothing: a started writer runs until the destructor.
  if (!on || writer_.joinable()) return;
  try {
    writer_ = std::thread([this] { writerLoop(); });
  } catch (const std::system_error&) {
    // No threads on this platform: saves stay on the caller's thread.
  }
}

// May run on the writer thread, so it works from the snapshot and reads no member but path_, which
// open changes only after a flush.
bool PrefStore::write(const Snapshot& values, std::string& error) const {
  nlohmann::json j = nlohmann::json::object();
  for (auto& [key, value] : values) j[key] = value;
  std::string text = j.dump(1) + "\n";

  fs::path target(path_);
  fs::path folder = target.parent_path();
  std::error_code ec;
  if (!folder.empty()) fs::create_directories(folder, ec);
  std::string temp = temporaryPath();
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // The data is synced before the rename, so that path_ holds either the old file or the whole new
  // one, even after a crash.
  bool ok = fd >= 0 && writeAll(fd, text) && ::fsync(fd) == 0;
  if (fd >= 0) ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(temp.c_str(), path_.c_str()) == 0;
  if (!ok) {
    error = std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  }
  syncFolder(folder);
  return true;
}

// Each process writes its own temporary file: a second game on the same
// store must never write into the file this one is about to rename.
std::string PrefStore::temporaryPath() const { return path_ + ".tmp-" + std::to_string(::getpid()); }

// Those of saves killed before their rename, this build's and older ones'.
// One of a game still running goes too: its save fails once and is retried.
void PrefStore::removeStaleTemporaries() const {
  fs::path target(path_);
  fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  std::string prefix = target.filename().string() + ".tmp";
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code removing;
    // For prefs.json the prefix is prefs.json.tmp, which also matches names that go on with a
    // process id, such as prefs.json.tmp-42.
    if (it->path().filename().string().rfind(prefix, 0) == 0) fs::remove(it->path(), removing);
  }
}

void PrefStore::failed(const std::string& error) {
  lastError_ = error;
  // It is tried again at the end of every frame; one warning is enough.
  if (log_ && !saveFailing_) log_->warning("could not save preferences to " + path_ + ": " + error);
  // Cleared by the next success, so a later failure is logged again.
  saveFailing_ = true;
}

void PrefStore::succeeded() {
  saveFailing_ = false;
  if (onSaved_) onSaved_();
}

bool PrefStore::writeNow() {
  std::string error;
  if (!write(snapshot(), error)) {
    failed(error);
    return false;
  }
  dirty_ = false;
  succeeded();
  return true;
}

bool PrefStore::save() {
  if (!writer_.joinable()) {
    if (!dirty_ || path_.empty() || memoryOnly_) return true;
    return writeNow();
  }
  // Taking the last result first lets a failed write set dirty_ again, so the values go out in
  // this same call.
  collect();
  if (dirty_ && !path_.empty() && !memoryOnly_) {
    {
      std::lock_guard lock(mutex_);
      pending_ = snapshot();  // a newer copy replaces one the writer has not taken
    }
    dirty_ = false;
    wake_.notify_one();
  }
  // Speaks for the latest collected result; the copy just handed over is reported by a later save
  // or flush.
  return !saveFailing_;
}

bool PrefStore::flush() {
  if (!writer_.joinable()) return save();
  save();
  {
    std::unique_lock lock(mutex_);
    // Checking pending_ alone would not do: it is emptied before the file is written.
    idle_.wait(lock, [this] { return !pending_ && !writing_; });
  }
  collect();
  return !saveFailing_;
}

void PrefStore::collect() {
  std::optional<std::string> outcome;
  bool busy;
  {
    std::lock_guard lock(mutex_);
    outcome.swap(outcome_);
    busy = pending_ || writing_;
  }
  if (!outcome) return;
  if (outcome->empty()) {
    succeeded();
    return;
  }
  failed(*outcome);
  if (!busy) dirty_ = true;  // nothing newer is on its way: try these values again
}

void PrefStore::writerLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return pending_ || stopping_; });
    if (!pending_) return;  // stopping, and everything is written
    Snapshot values = std::move(*pending_);
    // Moving the value out leaves the optional engaged, so it must be reset.
    pending_.reset();
    writing_ = true;
    // Unlocked during the disk work, so save waits only for a copy to change hands.
    lock.unlock();
    std::string error;
    bool ok = write(values, error);
    lock.lock();
    writing_ = false;
    outcome_ = ok ? std::string() : error;
    if (!pending_) idle_.notify_all();
  }
}

}  // namespace engine
