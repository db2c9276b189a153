#include "platform/core/pref_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

bool writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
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

void syncFolder(const fs::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

void PrefStore::open(std::string path, Log* log) {
  path_ = std::move(path);
  log_ = log;
  values_.clear();
  dirty_ = false;
  std::ifstream in(path_, std::ios::binary);
  if (!in) return;  // no file yet: an empty store
  std::stringstream text;
  text << in.rdbuf();
  in.close();

  std::string problem;
  nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    problem = "not a JSON object";
  } else {
    for (auto& [key, value] : j.items()) {
      if (!value.is_number_integer() || value.get<long long>() < INT32_MIN ||
          value.get<long long>() > INT32_MAX) {
        problem = "key \"" + key + "\" is not a 32-bit integer";
        break;
      }
      values_[key] = value.get<int>();
    }
  }
  if (problem.empty()) return;

  values_.clear();
  std::string aside = path_ + ".bad";
  for (int n = 1; fs::exists(aside); ++n) aside = path_ + ".bad" + std::to_string(n);
  std::error_code ec;
  fs::rename(path_, aside, ec);
  if (log_) {
    if (ec)
      log_->warning("preference file " + path_ + " is unreadable (" + problem +
                    ") and could not be moved to " + aside + ": " + ec.message() +
                    "; starting with an empty store");
    else
      log_->warning("preference file " + path_ + " is unreadable (" + problem + "); moved it to " + aside +
                    " and started with an empty store");
  }
}

int PrefStore::get(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

void PrefStore::set(std::string_view key, int value) {
  auto it = values_.find(key);
  if (it != values_.end() && it->second == value) return;
  values_[std::string(key)] = value;
  dirty_ = true;
}

bool PrefStore::has(std::string_view key) const { return values_.find(key) != values_.end(); }

void PrefStore::deleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

bool PrefStore::save() {
  if (!dirty_ || path_.empty()) return true;
  nlohmann::json j = nlohmann::json::object();
  for (auto& [key, value] : values_) j[key] = value;
  std::string text = j.dump(1) + "\n";

  fs::path target(path_);
  fs::path folder = target.parent_path();
  std::error_code ec;
  if (!folder.empty()) fs::create_directories(folder, ec);
  std::string temp = path_ + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = fd >= 0 && writeAll(fd, text) && ::fsync(fd) == 0;
  if (fd >= 0) ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(temp.c_str(), path_.c_str()) == 0;
  if (!ok) {
    // It is tried again at the end of every frame; one warning is enough.
    if (log_ && !saveFailing_)
      log_->warning("could not save preferences to " + path_ + ": " + std::strerror(errno));
    saveFailing_ = true;
    ::unlink(temp.c_str());
    return false;
  }
  syncFolder(folder);
  dirty_ = false;
  saveFailing_ = false;
  if (onSaved_) onSaved_();
  return true;
}

}  // namespace engine
