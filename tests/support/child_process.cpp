/*
 * Talks to other processes for tests in two ways. Child holds one running process on two pipes:
 * send writes a command as one JSON line, and readLine gathers bytes in buffer_ until a full line
 * is there, so replies are paired with commands by order alone. wait closes the input before it
 * waits, so nothing can be sent after it. runGame is the one-shot way, through the shell with
 * files for the three streams, and replyLines parses the output of such a run.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/scene_folder.h"

namespace testing_support {

namespace {

std::vector<char*> cStrings(const std::vector<std::string>& items) {
  std::vector<char*> out;
  for (auto& s : items) out.push_back(const_cast<char*>(s.c_str()));
  out.push_back(nullptr);
  return out;
}

}  // namespace

// When a pipe or the fork fails, pid_ and both descriptors stay -1, so running() is false and send
// returns nothing. A program that cannot be executed still counts as started and ends with code
// 127.
Child::Child(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  int toChild[2], fromChild[2];
  if (pipe(toChild) != 0) return;
  if (pipe(fromChild) != 0) {
    close(toChild[0]);
    close(toChild[1]);
    return;
  }
  pid_t pid = fork();
  if (pid == 0) {
    dup2(toChild[0], 0);
    dup2(fromChild[1], 1);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    // If the child kept this copy of its own input's write end, it would never see end of file
    // when wait closes in_.
    close(toChild[1]);
    close(fromChild[0]);
    // putenv stores the pointer, not a copy; env outlives the execv that follows, so the strings
    // are still there.
    for (auto& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args = cStrings(argv);
    execv(args[0], args.data());
    _exit(127);
  }
  close(toChild[0]);
  close(fromChild[1]);
  if (pid < 0) {
    close(toChild[1]);
    close(fromChild[0]);
    return;
  }
  pid_ = pid;
  in_ = toChild[1];
  out_ = fromChild[0];
  // This holds for the whole test process: writing to a child that has gone then fails, and send
  // returns nothing, instead of the signal ending the tests.
  signal(SIGPIPE, SIG_IGN);
}

Child::~Child() {
  if (in_ >= 0) close(in_);
  if (out_ >= 0) close(out_);
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

// One deadline spans all the reads. Bytes after the newline wait in buffer_: if "a\nb" arrives,
// "a" is returned and "b" begins the next line.
std::optional<std::string> Child::readLine(int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (std::size_t nl = buffer_.find('\n'); nl != std::string::npos) {
      std::string line = buffer_.substr(0, nl);
      buffer_.erase(0, nl + 1);
      return line;
    }
    int left = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
            .count());
    if (left <= 0) return std::nullopt;
    pollfd p{out_, POLLIN, 0};
    if (poll(&p, 1, left) <= 0) continue;
    char chunk[4096];
    ssize_t n = read(out_, chunk, sizeof chunk);
    if (n <= 0) return std::nullopt;  // the child closed its output
    buffer_.append(chunk, static_cast<std::size_t>(n));
  }
}

std::optional<nlohmann::json> Child::send(const nlohmann::json& command, int timeoutMs) {
  if (in_ < 0) return std::nullopt;
  std::string line = command.dump() + "\n";
  if (write(in_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return std::nullopt;
  std::optional<std::string> reply = readLine(timeoutMs);
  if (!reply) return std::nullopt;
  nlohmann::json j = nlohmann::json::parse(*reply, nullptr, false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}

int Child::wait(int timeoutMs) {
  if (pid_ <= 0) return -1;
  if (in_ >= 0) {
    close(in_);
    in_ = -1;
  }
  for (int waited = 0; waited < timeoutMs; waited += 20) {
    int status;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
  return -1;
}

int runGame(const std::string& flags, const std::string& input, std::string& out, std::string& err,
            int timeoutSeconds) {
  namespace fs = std::filesystem;
  SceneFolder tmp;
  fs::path in = fs::path(tmp.path()) / "in.txt", o = fs::path(tmp.path()) / "out.txt",
           e = fs::path(tmp.path()) / "err.txt";
  std::ofstream(in, std::ios::binary) << input;
  std::string command = "timeout " + std::to_string(timeoutSeconds) + " " + std::string(BIRYANI_BINARY) +
                        " " + flags + " < " + in.string() + " > " + o.string() + " 2> " + e.string();
  int status = std::system(command.c_str());
  out = slurp(o);
  err = slurp(e);
  EXPECT_EQ(err.find("Sanitizer"), std::string::npos) << err;
  EXPECT_EQ(err.find("runtime error"), std::string::npos) << err;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Empty lines are skipped and a last line needs no newline: "{}\n\n[]" gives two values. Text that
// is not JSON throws.
std::vector<nlohmann::json> replyLines(const std::string& out) {
  std::vector<nlohmann::json> r;
  std::size_t at = 0;
  while (at < out.size()) {
    std::size_t end = out.find('\n', at);
    if (end == std::string::npos) end = out.size();
    if (end > at) r.push_back(nlohmann::json::parse(out.substr(at, end - at)));
    at = end + 1;
  }
  return r;
}

}  // namespace testing_support
