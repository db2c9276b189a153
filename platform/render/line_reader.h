// Reads lines from a stream on a thread of its own and hands them to the
// main thread through a queue, so a window keeps drawing while the driver
// waits for its next command.
#pragma once

#include <condition_variable>
#include <deque>
#include <istream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace engine {

class LineReader {
 public:
  // Reads a stream that outlives the process's use of it (std::cin).
  explicit LineReader(std::istream& in);
  // Reads a stream it owns (a script file), which the reading thread keeps.
  explicit LineReader(std::unique_ptr<std::istream> in);
  ~LineReader();  // leaves a reader blocked on its stream behind (it ends with the process)
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The next line, waiting at most the given milliseconds; none on time-out
  // or once the stream has ended and every line was taken.
  std::optional<std::string> next(int waitMs);
  // The stream has ended and every line was taken.
  bool finished();

 private:
  struct Shared {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<std::string> lines;
    bool ended = false;
  };
  void start(std::istream& in, std::shared_ptr<std::istream> owned);
  std::shared_ptr<Shared> shared_;
};

}  // namespace engine
