// A child process with its standard input and output on pipes: the game
// started by a test and driven line by line, each command one reply.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testing_support {

class Child {
 public:
  // Runs argv[0] with the arguments and the extra environment ("NAME=value").
  Child(const std::vector<std::string>& argv, const std::vector<std::string>& env);
  ~Child();  // kills it if still running
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool running() const { return pid_ > 0; }
  // Sends one driver command and waits for its reply (none on time-out or exit).
  std::optional<nlohmann::json> send(const nlohmann::json& command, int timeoutMs = 20000);
  // Waits for the exit code (-1 on time-out: the child is then killed).
  int wait(int timeoutMs = 10000);
  pid_t pid() const { return pid_; }

 private:
  std::optional<std::string> readLine(int timeoutMs);
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  std::string buffer_;
};

// Runs the game binary with the flags, the input on its standard input,
// and its two outputs kept; the exit code (-1 when it did not exit). Fails
// the test on a sanitizer report.
int runGame(const std::string& flags, const std::string& input, std::string& out, std::string& err,
            int timeoutSeconds = 120);
// The replies of a driver run, one JSON object a line.
std::vector<nlohmann::json> replyLines(const std::string& out);

}  // namespace testing_support
