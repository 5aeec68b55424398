/*
 * Keeps delayed calls and suspended coroutines in two lists and runs whatever has come due. A
 * started routine runs at once, and each wait it reaches records in its Entry what should wake it;
 * runDue and runEndOfFrame first gather the ids that are ready, then resume them one by one. A
 * stopped or finished routine only loses its handle, and sweep erases the empty entry at the start
 * or end of runDue. Owners are held through handles, so work whose owner is gone is dropped
 * instead of run.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  // Rethrowing the exception in flight is what makes its message readable here. After logging, the
  // coroutine goes on to its final suspend, so resume sees it as done and frees it.
  try {
    throw;
  } catch (const std::exception& e) {
    Log::error(std::string("A routine failed: ") + e.what());
  } catch (...) {
    Log::error("A routine failed");
  }
}

Scheduler::~Scheduler() { clear(); }

void Scheduler::clear() {
  calls_.clear();
  for (auto& e : routines_)
    if (e.handle) e.handle.destroy();
  routines_.clear();
}

void Scheduler::invoke(Component& owner, std::string op, double delay, double repeat) {
  double now = Runtime::current().clock().timeExact();
  // A negative delay counts as 0. The seq breaks ties between equal due times and lets runDue find
  // the call again after the vector has moved.
  calls_.push_back({Handle<Component>(&owner), std::move(op), now + std::max(0.0, delay), repeat, nextSeq_++});
}

bool Scheduler::isInvoking(const Component& owner, std::string_view op) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& c) { return !c.cancelled && c.owner.get() == &owner && c.op == op; });
}

bool Scheduler::isInvoking(const Component& owner) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& c) { return !c.cancelled && c.owner.get() == &owner; });
}

void Scheduler::cancelInvoke(const Component& owner, std::string_view op) {
  for (auto& c : calls_)
    if (c.owner.get() == &owner && c.op == op) c.cancelled = true;
}

void Scheduler::cancelInvoke(const Component& owner) {
  for (auto& c : calls_)
    if (c.owner.get() == &owner) c.cancelled = true;
}

RoutineRef Scheduler::start(Behaviour& owner, Routine routine) {
  // From here on the entry owns the coroutine frame, not the Routine object. The id also goes into
  // the promise, because that is how a wait finds its entry.
  Routine::HandleType h = routine.release();
  if (!h) return {};
  uint64_t id = nextRoutineId_++;
  h.promise().owner = Handle<Behaviour>(&owner);
  h.promise().id = id;
  routines_.push_back({h, Handle<Behaviour>(&owner), id});
  // A routine runs at once up to its first wait.
  resume(id);
  return findEntry(id) ? RoutineRef(id) : RoutineRef();
}

Scheduler::Entry* Scheduler::findEntry(uint64_t id) {
  // Entries are appended with rising ids and removed in place, so they stay sorted by id: a
  // frame that starts many routines (one per press) stays linear.
  auto it =
      std::lower_bound(routines_.begin(), routines_.end(), id, [](const Entry& e, uint64_t v) { return e.id < v; });
  return it != routines_.end() && it->id == id ? &*it : nullptr;
}

void Scheduler::resume(uint64_t id) {
  Entry* e = findEntry(id);
  if (!e || !e->handle || e->running) return;
  e->running = true;
  // No wake pass looks for Now, so the old wait cannot wake the routine again; the next wait
  // overwrites it.
  e->kind = WakeKind::Now;
  Routine::HandleType h = e->handle;
  h.resume();
  // The vector may have grown while the routine ran.
  e = findEntry(id);
  if (!e) return;
  e->running = false;
  if (h.done()) {
    h.destroy();
    e->handle = {};
  }
}

void WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  Runtime& rt = Runtime::current();
  Scheduler::Entry* e = rt.scheduler().findEntry(h.promise().id);
  if (!e) return;
  e->kind = kind;
  e->wakeTime = rt.clock().timeExact() + seconds;
  // A wait made in frame 7 is due in frame 8, so a loop around nextFrame advances once per frame.
  e->wakeFrame = rt.clock().frameCount() + 1;
}

void Scheduler::stop(RoutineRef ref) {
  // Destroying a coroutine that is not suspended is undefined behaviour, so a running routine is
  // left alone.
  if (Entry* e = findEntry(ref.id()); e && e->handle && !e->running) {
    e->handle.destroy();
    e->handle = {};
  }
}

void Scheduler::stopAll(const Behaviour& owner) {
  for (auto& e : routines_)
    if (e.owner.get() == &owner && e.handle && !e.running) {
      e.handle.destroy();
      e.handle = {};
    }
}

void Scheduler::sweep() {
  for (auto& e : routines_)
    if (e.handle && !e.owner && !e.running) {
      e.handle.destroy();
      e.handle = {};
    }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const Entry& e) { return !e.handle; }),
                  routines_.end());
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled || !c.owner; }),
               calls_.end());
}

void Scheduler::runDue() {
  Runtime& rt = Runtime::current();
  double now = rt.clock().timeExact();
  sweep();
  // Due calls in order of due time, then of scheduling; calls made now wait for the next pass.
  std::vector<size_t> due;
  for (size_t i = 0; i < calls_.size(); ++i)
    if (!calls_[i].cancelled && calls_[i].due <= now + 1e-9) due.push_back(i);
  std::stable_sort(due.begin(), due.end(), [&](size_t a, size_t b) {
    return calls_[a].due != calls_[b].due ? calls_[a].due < calls_[b].due : calls_[a].seq < calls_[b].seq;
  });
  // Operations may schedule more calls and move the vector, so the pass keeps seq numbers instead
  // of indexes. Looking each one up again also skips a call that an earlier one has just
  // cancelled.
  std::vector<uint64_t> seqs;
  for (size_t i : due) seqs.push_back(calls_[i].seq);
  for (uint64_t seq : seqs) {
    auto it = std::find_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.seq == seq; });
    if (it == calls_.end() || it->cancelled) continue;
    Component* owner = it->owner.get();
    std::string op = it->op;
    // With repeat 0.5 and due 1.0, a pass at 2.2 runs the call once and moves due to 1.5, so the
    // next pass runs it again. Both branches update the entry before callOp, which may invalidate
    // the iterator.
    if (it->repeat >= 0) {
      // Repeating calls catch up one interval at a time.
      it->due += it->repeat > 0 ? it->repeat : 1e9;
    } else {
      it->cancelled = true;
    }
    if (owner) owner->callOp(op);
  }
  // Routines waiting on game time or on the next frame.
  std::vector<uint64_t> wake;
  int64_t frame = rt.clock().frameCount();
  for (auto& e : routines_) {
    if (!e.handle || e.running) continue;
    if ((e.kind == WakeKind::Seconds && e.wakeTime <= now + 1e-9) ||
        (e.kind == WakeKind::NextFrame && e.wakeFrame <= frame))
      wake.push_back(e.id);
  }
  for (uint64_t id : wake) {
    // A routine resumed earlier in this loop may have stopped this one or destroyed its owner, so
    // both are checked again.
    Entry* e = findEntry(id);
    if (e && e->owner) resume(id);
  }
  sweep();
}

void Scheduler::runEndOfFrame() {
  std::vector<uint64_t> wake;
  for (auto& e : routines_)
    if (e.handle && !e.running && e.kind == WakeKind::EndOfFrame) wake.push_back(e.id);
  for (uint64_t id : wake) {
    Entry* e = findEntry(id);
    if (e && e->owner) resume(id);
  }
}

}  // namespace engine
