// The --trace file: every trace line appended the moment it is recorded.
//
// A file that cannot be opened, or that takes no bytes (a full disk,
// /dev/full), is found out at the start; a write that fails later warns once
// on standard error, and the run ends with a non-zero exit code, so a
// truncated trace never passes for a whole one.
#pragma once

#include <memory>
#include <string>

namespace engine {

class Log;

class TraceFile {
 public:
  // Opens path for appending and sends every line of the log to it. Empty,
  // or why the file cannot be written.
  std::string open(const std::string& path, Log& log);
  // Once the first scene is in (its scene-start line written): empty, or why
  // the file took none of it. From now on a failing write warns on stderr.
  std::string started();
  // Empty while every line so far reached the file; else why one did not.
  std::string error() const;
  bool failed() const { return !error().empty(); }

  // The exit code of a run that ended with code: a failed trace write turns
  // a success into kExitTraceFailed.
  static constexpr int kExitTraceFailed = 4;
  int exitCode(int code) const { return code == 0 && failed() ? kExitTraceFailed : code; }

 private:
  struct Sink;
  std::shared_ptr<Sink> sink_;
};

}  // namespace engine
