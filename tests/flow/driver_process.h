// The game in a process of its own, driven line by line: each command is
// written to its standard input and its one reply read from its standard
// output, so a test can decide what to do next from what it sees.
#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace flow_test {

class DriverProcess {
 public:
  // Starts the binary with these flags (after "--headless --driver").
  DriverProcess(const std::string& binary, const std::vector<std::string>& flags);
  ~DriverProcess();  // ends the process if it still runs
  DriverProcess(const DriverProcess&) = delete;
  DriverProcess& operator=(const DriverProcess&) = delete;

  bool running() const { return pid_ > 0; }
  // One command, one reply; a reply {"ok": false, "error": ...} when the process is gone.
  nlohmann::json send(const nlohmann::json& command);
  int wait();  // the exit code after a quit

 private:
  bool readLine(std::string& line);

  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  std::string buffer_;
};

}  // namespace flow_test
