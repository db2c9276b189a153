#include "platform/render/line_reader.h"

#include <chrono>

#include "platform/core/bounded_line.h"

namespace engine {

LineReader::LineReader(std::istream& in) : shared_(std::make_shared<Shared>()) { start(in, nullptr); }

LineReader::LineReader(std::unique_ptr<std::istream> in) : shared_(std::make_shared<Shared>()) {
  std::istream& stream = *in;
  start(stream, std::shared_ptr<std::istream>(std::move(in)));
}

void LineReader::start(std::istream& in, std::shared_ptr<std::istream> owned) {
  // The thread owns a share of the queue (and of an owned stream), so it
  // may outlive this reader.
  std::thread([shared = shared_, &in, owned = std::move(owned)] {
    std::string line;
    // A line over the cap arrives cut just past it, for the driver to refuse.
    while (readBoundedLine(in, line) != LineRead::End) {
      std::lock_guard lock(shared->mutex);
      shared->lines.push_back(std::move(line));
      shared->ready.notify_one();
    }
    std::lock_guard lock(shared->mutex);
    shared->ended = true;
    shared->ready.notify_one();
  }).detach();
}

LineReader::~LineReader() = default;

std::optional<std::string> LineReader::next(int waitMs) {
  std::unique_lock lock(shared_->mutex);
  shared_->ready.wait_for(lock, std::chrono::milliseconds(waitMs),
                          [&] { return !shared_->lines.empty() || shared_->ended; });
  // Lines left after the end are still handed out; finished() tells the end from a time-out.
  if (shared_->lines.empty()) return std::nullopt;
  std::string line = std::move(shared_->lines.front());
  shared_->lines.pop_front();
  return line;
}

bool LineReader::finished() {
  std::lock_guard lock(shared_->mutex);
  return shared_->ended && shared_->lines.empty();
}

}  // namespace engine
