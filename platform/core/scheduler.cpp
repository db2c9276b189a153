/*
 * Resumes coroutine sequences and fires delayed calls once their wait on the engine's clock is
 * over. startSequence takes a routine already suspended at its first wait, and schedule turns that
 * wait into an end point; runSequences resumes the due entries and schedules the wait they stop at
 * next. Stopping, cancelling and forgetting mark entries dead instead of removing them, and the
 * run loops erase those at their end, so game code may call back in while a loop walks the lists.
 */
#include "platform/core/scheduler.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace engine {

// The end counts from the current clock, so a late resume is not made up: a wait of 0.1 taken at
// time 2.03 ends at 2.13. waitFrames(3) on frame 10 ends on frame 13.
void Scheduler::schedule(SequenceEntry& e) {
  e.afterFrame = engine_.clock().frame();
  switch (e.wait.kind) {
    case WaitRequest::Kind::GameTime:
      e.until = engine_.clock().time() + e.wait.amount;
      break;
    case WaitRequest::Kind::RealTime:
      e.until = engine_.clock().realTime() + e.wait.amount;
      break;
    case WaitRequest::Kind::Frames:
      e.until = static_cast<double>(engine_.clock().frame()) + e.wait.amount;
      break;
    case WaitRequest::Kind::None:
      e.until = 0;
      break;
  }
}

void Scheduler::startSequence(Behaviour& owner, Sequence sequence, std::string name) {
  if (sequence.done()) return;  // ran to its end without waiting
  auto e = std::make_unique<SequenceEntry>(SequenceEntry{&owner, std::move(name), std::move(sequence), {}});
  e->wait = e->sequence.takeRequest();
  schedule(*e);
  // Returning here destroys the entry and with it the suspended coroutine, so no entry is left
  // pointing at the dead owner.
  if (!owner.alive()) return;  // its behaviour went away while it ran
  sequences_.push_back(std::move(e));
}

void Scheduler::stopSequences(const Behaviour& owner, std::optional<std::string_view> name) {
  for (auto& e : sequences_)
    if (e->owner == &owner && !e->dead && (!name || e->name == *name)) {
      e->dead = true;
      // Destroying a coroutine while it executes is undefined, so a routine that stops itself is
      // only marked; runSequences resets it once resume returns.
      if (e.get() != running_) e->sequence.reset();
    }
}

std::size_t Scheduler::runningSequences() const {
  return static_cast<std::size_t>(
      std::count_if(sequences_.begin(), sequences_.end(), [](auto& e) { return !e->dead; }));
}

void Scheduler::runSequences() {
  std::size_t count = sequences_.size();  // ones started below wait for the next frame
  for (std::size_t i = 0; i < count; ++i) {
    SequenceEntry& e = *sequences_[i];
    if (e.dead) continue;
    // Every wait lasts at least until the next frame, waitFrames(0) included.
    bool due = engine_.clock().frame() > e.afterFrame;
    switch (e.wait.kind) {
      case WaitRequest::Kind::GameTime:
        // The epsilon lets a wait end this frame when rounding leaves the clock a hair short of
        // it.
        due = due && engine_.clock().time() >= e.until - kTimeEpsilon;
        break;
      case WaitRequest::Kind::RealTime:
        due = due && engine_.clock().realTime() >= e.until - kTimeEpsilon;
        break;
      case WaitRequest::Kind::Frames:
        due = due && static_cast<double>(engine_.clock().frame()) >= e.until;
        break;
      case WaitRequest::Kind::None:
        break;
    }
    if (!due) continue;
    engine_.dispatch([&] {
      running_ = &e;
      e.sequence.resume();
      running_ = nullptr;
    });
    SequenceEntry& after = *sequences_[i];  // the list may have grown meanwhile
    if (after.dead || after.sequence.done()) {
      after.dead = true;
      after.sequence.reset();
    } else {
      after.wait = after.sequence.takeRequest();
      schedule(after);
    }
  }
  std::erase_if(sequences_, [](auto& e) { return e->dead; });
}

void Scheduler::invokeLater(Behaviour& owner, std::string operation, double seconds) {
  if (!owner.type().operation(operation)) {
    engine_.log().warning("no operation \"" + operation + "\" on " + owner.type().name + " of \"" +
                          owner.object().name() + "\" to invoke later");
    return;
  }
  delayed_.push_back(
      {&owner, std::move(operation), engine_.clock().time() + seconds, engine_.clock().frame()});
}

void Scheduler::cancelInvoke(const Behaviour& owner, std::string_view operation) {
  for (auto& d : delayed_)
    if (d.owner == &owner && d.operation == operation) d.dead = true;
}

bool Scheduler::isInvoking(const Behaviour& owner, std::string_view operation) const {
  return std::any_of(delayed_.begin(), delayed_.end(), [&](const DelayedCall& d) {
    return !d.dead && d.owner == &owner && d.operation == operation;
  });
}

void Scheduler::runDelayedCalls() {
  std::size_t count = delayed_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (delayed_[i].dead) continue;
    if (engine_.clock().frame() <= delayed_[i].afterFrame ||
        engine_.clock().time() < delayed_[i].due - kTimeEpsilon)
      continue;
    // Copied and marked dead before the call: the operation may call invokeLater, which can
    // reallocate delayed_, and this entry must no longer count for isInvoking.
    DelayedCall call = delayed_[i];
    delayed_[i].dead = true;
    if (const auto* op = call.owner->type().operation(call.operation))
      engine_.dispatch([&] { (*op)(*call.owner, std::nullopt); });
  }
  std::erase_if(delayed_, [](const DelayedCall& d) { return d.dead; });
}

// Entries hold a raw owner pointer, so this must run before the component is freed; the run loops
// skip dead entries without following it.
void Scheduler::forget(const Component& owner) {
  for (auto& e : sequences_)
    if (e->owner == &owner && !e->dead) {
      e->dead = true;
      if (e.get() != running_) e->sequence.reset();
    }
  for (auto& d : delayed_)
    if (d.owner == &owner) d.dead = true;
}

}  // namespace engine
