// Timed sequences and delayed calls: the behaviour routines that frame stage
// 4 resumes before the modules animate. Each belongs to its behaviour and
// ends when the behaviour goes away.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/sequence.h"

namespace engine {

class Behaviour;
class Component;
class Engine;

class Scheduler {
 public:
  explicit Scheduler(Engine& engine) : engine_(engine) {}
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  void startSequence(Behaviour& owner, Sequence sequence, std::string name);
  void stopSequences(const Behaviour& owner, std::optional<std::string_view> name);
  void invokeLater(Behaviour& owner, std::string operation, double seconds);
  void cancelInvoke(const Behaviour& owner, std::string_view operation);
  bool isInvoking(const Behaviour& owner, std::string_view operation) const;
  std::size_t runningSequences() const;  // ended ones wait in the list until the next frame

  // Frame stage 4: sequences whose wait is over, then delayed calls that are due.
  void runSequences();
  void runDelayedCalls();

  // The component is going: its sequences end and its calls are dropped.
  void forget(const Component& owner);
  // Ends every sequence (their coroutines point into behaviours).
  void clear() { sequences_.clear(); }

 private:
  struct SequenceEntry {
    Behaviour* owner;
    std::string name;
    Sequence sequence;
    WaitRequest wait;
    double until = 0;
    std::int64_t afterFrame = 0;
    bool dead = false;
  };
  struct DelayedCall {
    Behaviour* owner;
    std::string operation;
    double due;
    std::int64_t afterFrame;
    bool dead = false;
  };

  void schedule(SequenceEntry& e);

  Engine& engine_;
  std::vector<std::unique_ptr<SequenceEntry>> sequences_;
  std::vector<DelayedCall> delayed_;
  SequenceEntry* running_ = nullptr;
};

}  // namespace engine
