/*
 * Starts the game as a child process with a pipe to its input and one from its output, and
 * exchanges one line of JSON each way per command. Once the pipes cannot be used, send answers
 * with an error reply and does not throw. The process ends either by wait, which collects the exit
 * code, or in the destructor, which terminates it.
 */
#include "tests/flow/driver_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace flow_test {

DriverProcess::DriverProcess(const std::string& binary, const std::vector<std::string>& flags) {
  int toChild[2], fromChild[2];
  if (pipe(toChild) != 0) return;
  if (pipe(fromChild) != 0) {
    close(toChild[0]);
    close(toChild[1]);
    return;
  }
  std::vector<std::string> args = {binary, "--headless", "--driver"};
  args.insert(args.end(), flags.begin(), flags.end());
  pid_ = fork();
  if (pid_ == 0) {
    dup2(toChild[0], STDIN_FILENO);
    dup2(fromChild[1], STDOUT_FILENO);
    // Its log lines are in the trace the test reads; keep the test's output clean.
    if (int quiet = open("/dev/null", O_WRONLY); quiet >= 0) dup2(quiet, STDERR_FILENO);
    // If the child kept this writing end, it would never see the end of its own input after the
    // parent closes its copy.
    close(toChild[1]);
    close(fromChild[0]);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    // Reached only when execv fails; _exit skips the exit handlers copied from the test process.
    _exit(127);
  }
  close(toChild[0]);
  // With the parent's copy closed, read reports the end of output once the child is gone.
  close(fromChild[1]);
  in_ = toChild[1];
  out_ = fromChild[0];
  if (pid_ < 0) {
    close(in_);
    close(out_);
    in_ = out_ = -1;
  }
}

DriverProcess::~DriverProcess() {
  if (in_ >= 0) close(in_);
  if (out_ >= 0) close(out_);
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

bool DriverProcess::readLine(std::string& line) {
  for (;;) {
    if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
      line = buffer_.substr(0, nl);
      // One read may bring more than a line; the rest waits here for the next call.
      buffer_.erase(0, nl + 1);
      return true;
    }
    char chunk[65536];
    ssize_t n = read(out_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    buffer_.append(chunk, static_cast<std::size_t>(n));
  }
}

nlohmann::json DriverProcess::send(const nlohmann::json& command) {
  nlohmann::json gone = {{"ok", false}, {"error", "the game's process is gone"}};
  if (in_ < 0) return gone;
  std::string text = command.dump() + "\n";
  // A pipe may take only part of the text at a time.
  for (std::size_t done = 0; done < text.size();) {
    ssize_t n = write(in_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return gone;
    done += static_cast<std::size_t>(n);
  }
  std::string line;
  if (!readLine(line)) return gone;
  nlohmann::json reply = nlohmann::json::parse(line, nullptr, false);
  return reply.is_discarded() ? nlohmann::json{{"ok", false}, {"error", "not JSON: " + line}} : reply;
}

int DriverProcess::wait() {
  if (pid_ <= 0) return -1;
  if (in_ >= 0) {
    close(in_);
    in_ = -1;
  }
  int status = 0;
  waitpid(pid_, &status, 0);
  // Keeps the destructor from signalling a process that has already been collected.
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace flow_test
