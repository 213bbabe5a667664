/*
 * Runs coroutines that pause on timed waits. Start takes the handle out of the Routine, so from
 * then on the entry owns the coroutine frame. A co_await only writes into the promise what the
 * routine waits for; Frame later asks Due and resumes those whose wait is over. Ending takes two
 * steps: Finish marks an entry done, and Compact destroys and removes marked entries once nothing
 * is being resumed. Routines wait for each other by id, not by pointer, so one that has already
 * been removed simply counts as ended.
 */
#include "platform/routines/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {

coro::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
  wait = Wait::ScaledUntil;
  // Kept as an absolute moment: waiting 2 seconds at time 5 gives 7. Even a wait of 0 suspends,
  // until Frame next finds it due.
  until = scheduler->world().time().time() + w.seconds;
  return {};
}

coro::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  wait = Wait::RealUntil;
  until = scheduler->world().time().realtimeSinceStartup() + w.seconds;
  return {};
}

coro::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = Wait::NextFrame;
  // The frame it waited in: a routine that waits in a hook before step 6 must
  // not resume in that same frame's step 6.
  until = static_cast<double>(scheduler->world().time().frameCount());
  return {};
}

Routine::promise_type::AwaitRoutine Routine::promise_type::await_transform(Routine child) {
  // The child runs on the same owner; the owner is looked up by this routine's id.
  RoutineHandle started = scheduler->StartChild(id, std::move(child));
  return AwaitRoutine{*this, started.id()};
}

Routine::promise_type::AwaitRoutine Routine::promise_type::await_transform(RoutineHandle running) {
  return AwaitRoutine{*this, running.id()};
}

bool Routine::promise_type::AwaitRoutine::await_ready() const noexcept {
  // Id 0 comes from a child that ended within its first step or could not start; the parent then
  // goes on without suspending.
  return child == 0 || !self.scheduler->IsRunning(child);
}

void Routine::promise_type::AwaitRoutine::await_suspend(coro::coroutine_handle<>) noexcept {
  self.wait = Wait::Routine;
  self.awaited = child;
}

RoutineScheduler::~RoutineScheduler() { Shutdown(); }

void RoutineScheduler::Shutdown() {
  // Finish and Compact both accept a repeat, which the destructor makes after an explicit
  // Shutdown.
  for (auto& e : entries_) Finish(*e);
  Compact();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  Routine::Handle handle = routine.Release();
  if (!handle) return {};
  if (!owner.gameObject().activeInHierarchy() || owner.destroying()) {
    Log::Warning("StartRoutine on inactive object '" + owner.name() + "' ignored");
    // Release has already taken the frame from the Routine, so nothing else would destroy it.
    handle.destroy();
    return {};
  }
  auto entry = std::make_unique<Entry>(Entry{nextId_++, Ref<Component>(&owner), handle});
  // Set before the first resume: the waits read the clock through scheduler and start children
  // under id.
  handle.promise().scheduler = this;
  handle.promise().id = entry->id;
  // Refers to the Entry behind its unique_ptr, so it stays valid when the first step starts more
  // routines and entries_ reallocates.
  Entry& e = *entry;
  entries_.push_back(std::move(entry));
  const std::uint64_t id = e.id;
  Resume(e);
  return IsRunning(id) ? RoutineHandle(id) : RoutineHandle();
}

RoutineHandle RoutineScheduler::StartChild(std::uint64_t parentId, Routine child) {
  // Start may grow entries_ during this loop; returning at once means the loop's iterators are not
  // used again.
  for (auto& e : entries_)
    if (e->id == parentId && !e->done)
      if (Component* owner = e->owner.get()) return Start(*owner, std::move(child));
  return {};
}

void RoutineScheduler::Resume(Entry& entry) {
  // A count, not a flag, because a routine can start another within its own step. Exceptions end
  // up in the promise, so the decrement is still reached.
  ++resuming_;
  entry.handle.resume();
  --resuming_;
  auto& promise = entry.handle.promise();
  if (promise.error) {
    try {
      // Rethrown just to read its message; the error ends this routine and goes no further.
      std::rethrow_exception(promise.error);
    } catch (const std::exception& ex) {
      Component* owner = entry.owner.get();
      Log::Error("routine on '" + (owner ? owner->name() : std::string("?")) + "' threw: " + ex.what());
    } catch (...) {
      Log::Error("routine threw");
    }
    promise.error = nullptr;
    Finish(entry);
    return;
  }
  if (entry.handle.done()) Finish(entry);
}

void RoutineScheduler::Finish(Entry& entry) {
  if (entry.done) return;
  entry.done = true;
  // The frame may still be on the coroutine's stack (a routine stopping itself):
  // destroy the frame only when nothing is resuming.
}

bool RoutineScheduler::Due(const Entry& entry) const {
  const auto& promise = entry.handle.promise();
  const Time& time = const_cast<RoutineScheduler*>(this)->world().time();
  switch (promise.wait) {
    // Strictly later: a wait begun in frame 12 is due from frame 13.
    case Routine::Wait::NextFrame: return static_cast<double>(time.frameCount()) > promise.until;
    case Routine::Wait::ScaledUntil: return time.time() >= promise.until;
    case Routine::Wait::RealUntil: return time.realtimeSinceStartup() >= promise.until;
    case Routine::Wait::Routine: return !IsRunning(promise.awaited);
  }
  return true;
}

void RoutineScheduler::Frame() {
  // Routines started during this walk made their first step already; they wait for the next frame.
  const std::size_t count = entries_.size();
  // Walks by index because a resumed routine may add entries; removal waits for Compact below, so
  // positions do not shift.
  for (std::size_t i = 0; i < count; ++i) {
    Entry& e = *entries_[i];
    if (e.done) continue;
    Component* owner = e.owner.get();
    if (!owner || owner->destroying() || !owner->gameObject().activeInHierarchy()) {
      // An inactive owner ends the routine for good; activating it again does not resume it.
      Finish(e);
      continue;
    }
    if (Due(e)) Resume(e);
  }
  Compact();
}

void RoutineScheduler::Compact() {
  if (resuming_ > 0) return;
  std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) {
    if (!e->done) return false;
    e->handle.destroy();
    return true;
  });
}

// Only marks the entry: a routine that stops itself runs on to its next suspension and is not
// resumed after it. An empty handle matches nothing, as ids begin at 1.
void RoutineScheduler::Stop(const RoutineHandle& handle) {
  for (auto& e : entries_)
    if (e->id == handle.id()) Finish(*e);
}

void RoutineScheduler::StopAll(const Component& owner) {
  for (auto& e : entries_)
    if (!e->done && e->owner.get() == &owner) Finish(*e);
}

// An unknown id counts as not running, which is what lets a parent go on after its child's entry
// was removed.
bool RoutineScheduler::IsRunning(std::uint64_t id) const {
  for (const auto& e : entries_)
    if (e->id == id) return !e->done;
  return false;
}

std::size_t RoutineScheduler::runningCount() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->done; }));
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  return world().service<RoutineScheduler>().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(const RoutineHandle& handle) { world().service<RoutineScheduler>().Stop(handle); }

void Behaviour::StopAllRoutines() { world().service<RoutineScheduler>().StopAll(*this); }

}  // namespace engine
