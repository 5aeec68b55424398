#pragma once
// Delayed calls of operations by name, and resumable routines (C++ coroutines):
//   Routine Ativates() { co_await waitSeconds(2); setEnabled(false); }
//   startRoutine(Ativates());

#include <coroutine>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class Behaviour;
class Scheduler;

enum class WakeKind { Now, Seconds, NextFrame, EndOfFrame };

class Routine {
 public:
  struct promise_type {
    Handle<Behaviour> owner;
    uint64_t id = 0;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using HandleType = std::coroutine_handle<promise_type>;

  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&&) = delete;
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  // Hands the coroutine frame over to the scheduler.
  HandleType release() {
    auto h = h_;
    h_ = {};
    return h;
  }

 private:
  explicit Routine(HandleType h) : h_(h) {}
  HandleType h_;
};

// Identifies a started routine so it can be stopped; empty once it has ended.
class RoutineRef {
 public:
  RoutineRef() = default;
  explicit RoutineRef(uint64_t id) : id_(id) {}
  uint64_t id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }

 private:
  uint64_t id_ = 0;
};

struct WaitAwaiter {
  WakeKind kind;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h);
  void await_resume() const noexcept {}
};
// Waits this many seconds of game time (stretched by slow motion).
inline WaitAwaiter waitSeconds(double s) { return {WakeKind::Seconds, s}; }
// Waits until the next frame's routine pass.
inline WaitAwaiter nextFrame() { return {WakeKind::NextFrame, 0}; }
// Waits until this frame has been drawn.
inline WaitAwaiter endOfFrame() { return {WakeKind::EndOfFrame, 0}; }

class Scheduler {
 public:
  ~Scheduler();

  void invoke(Component& owner, std::string op, double delay, double repeat = -1);
  bool isInvoking(const Component& owner, std::string_view op) const;
  bool isInvoking(const Component& owner) const;
  void cancelInvoke(const Component& owner, std::string_view op);
  void cancelInvoke(const Component& owner);

  RoutineRef start(Behaviour& owner, Routine routine);
  void stop(RoutineRef ref);
  void stopAll(const Behaviour& owner);
  size_t routineCount() const { return routines_.size(); }

  // Frame stage 5: due delayed calls, then routines waiting on time or the next frame.
  void runDue();
  // Frame stage 8: routines waiting for the end of the frame.
  void runEndOfFrame();
  // Drops everything (scene unload).
  void clear();

 private:
  friend struct WaitAwaiter;
  struct Call {
    Handle<Component> owner;
    std::string op;
    double due;
    double repeat;  // < 0: once
    uint64_t seq;
    bool cancelled = false;
  };
  struct Entry {
    Routine::HandleType handle;
    Handle<Behaviour> owner;
    uint64_t id;
    WakeKind kind = WakeKind::Now;
    double wakeTime = 0;
    int64_t wakeFrame = 0;
    bool running = false;
  };
  void resume(uint64_t id);
  Entry* findEntry(uint64_t id);
  void destroyEntry(size_t index);
  void sweep();

  std::vector<Call> calls_;
  std::vector<Entry> routines_;
  uint64_t nextSeq_ = 1;
  uint64_t nextRoutineId_ = 1;
  // Set while a routine runs so its awaiter can find its entry.
  Entry* suspending_ = nullptr;
};

}  // namespace engine
