// Timed sequences: behaviour routines that run across frames.
//
//   engine::Sequence Loading() {
//     co_await engine::wait(0.1);          // game seconds
//     co_await engine::waitRealtime(0.3);  // real seconds
//     co_await engine::nextFrame();
//   }
//
// A Sequence owns its coroutine: destroying the handle ends the routine, so
// a sequence cannot outlive the object that runs it. It runs at once up to
// its first wait; the engine resumes it when the wait is over. Every wait
// lasts at least until the next frame.
#pragma once

#include <exception>
#include <utility>

#include "platform/core/coroutine.h"

namespace engine {

struct WaitRequest {
  enum class Kind { None, GameTime, RealTime, Frames };
  Kind kind = Kind::None;
  double amount = 0;  // seconds, or a frame count
};

class Sequence {
 public:
  struct promise_type {
    WaitRequest request;
    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }  // game code does not throw
  };

  Sequence() = default;
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { reset(); }

  bool done() const { return !handle_ || handle_.done(); }
  // The wait it is suspended on, taken once by the engine after each resume.
  WaitRequest takeRequest() { return std::exchange(handle_.promise().request, {}); }
  void resume() {
    if (!done()) handle_.resume();
  }
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

 private:
  explicit Sequence(std::coroutine_handle<promise_type> h) : handle_(h) {}
  std::coroutine_handle<promise_type> handle_;
};

struct WaitAwaiter {
  WaitRequest request;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const noexcept {
    h.promise().request = request;
  }
  void await_resume() const noexcept {}
};

inline WaitAwaiter wait(double seconds) { return {{WaitRequest::Kind::GameTime, seconds}}; }
inline WaitAwaiter waitRealtime(double seconds) { return {{WaitRequest::Kind::RealTime, seconds}}; }
inline WaitAwaiter nextFrame() { return {{WaitRequest::Kind::Frames, 1}}; }
inline WaitAwaiter waitFrames(int frames) { return {{WaitRequest::Kind::Frames, double(frames)}}; }

}  // namespace engine
