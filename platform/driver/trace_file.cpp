#include "platform/driver/trace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/trace_event.h"

namespace engine {

struct TraceFile::Sink {
  std::string path;
  int fd = -1;
  std::string error;
  bool started = false;  // before, the start reports a failure itself
  ~Sink() {
    if (fd >= 0) ::close(fd);
  }

  void write(const std::string& text) {
    if (!error.empty()) return;  // the file is already short; one warning said so
    std::size_t done = 0;
    while (done < text.size()) {
      ssize_t n = ::write(fd, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        error = std::string(n < 0 ? std::strerror(errno) : "nothing written");
        if (started)
          std::fprintf(stderr,
                       "biryani: writing the trace file %s failed (%s); the lines from here on are lost\n",
                       path.c_str(), error.c_str());
        return;
      }
      done += static_cast<std::size_t>(n);
    }
  }
};

std::string TraceFile::open(const std::string& path, Log& log) {
  auto sink = std::make_shared<Sink>();
  sink->path = path;
  // Not blocking: a FIFO nobody reads is refused instead of stalling the start.
  sink->fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
  if (sink->fd < 0) return "cannot write trace file " + path + " (" + std::strerror(errno) + ")";
  int flags = ::fcntl(sink->fd, F_GETFL);
  if (flags >= 0) ::fcntl(sink->fd, F_SETFL, flags & ~O_NONBLOCK);
  // An empty write proves nothing on a full device: the first scene's
  // scene-start line is the proof (see started()).
  sink_ = sink;
  log.onEvent([sink](const TraceEvent& e) { sink->write(Log::toJson(e).dump() + "\n"); });
  return {};
}

std::string TraceFile::started() {
  if (!sink_) return {};
  sink_->started = true;
  if (sink_->error.empty()) return {};
  return "cannot write trace file " + sink_->path + " (" + sink_->error + ")";
}

std::string TraceFile::error() const { return sink_ ? sink_->error : std::string(); }

}  // namespace engine
