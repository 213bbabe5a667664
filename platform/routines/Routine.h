#pragma once
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/compat/Coroutine.h"

namespace engine {

class RoutineScheduler;

// Waits for seconds of scaled game time (a time scale of 0 holds it).
struct WaitForSeconds {
  float seconds;
};
// Waits for seconds of real time, whatever the time scale.
struct WaitForSecondsRealtime {
  float seconds;
};
// Resumes in the next frame.
struct NextFrame {};

// Names a running routine; empty once it has ended or was stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::uint64_t id) : id_(id) {}
  std::uint64_t id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }

 private:
  std::uint64_t id_ = 0;
};

// The return type of a timed routine. Start it on a behaviour:
//   Routine Blink() { co_await WaitForSeconds{1}; ... }
//   StartRoutine(Blink());
// It runs to its first wait inside StartRoutine, then resumes in step 6 of
// the frames that follow. `co_await OtherRoutine()` starts another routine on
// the same behaviour and waits for it; `co_await handle` waits for a running one.
class Routine {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  enum class Wait { NextFrame, ScaledUntil, RealUntil, Routine };

  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    std::uint64_t id = 0;
    Wait wait = Wait::NextFrame;
    double until = 0.0;
    std::uint64_t awaited = 0;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    coro::suspend_always await_transform(WaitForSeconds w);
    coro::suspend_always await_transform(WaitForSecondsRealtime w);
    coro::suspend_always await_transform(NextFrame);
    struct AwaitRoutine {
      promise_type& self;
      std::uint64_t child;
      bool await_ready() const noexcept;
      void await_suspend(coro::coroutine_handle<>) noexcept;
      void await_resume() const noexcept {}
    };
    AwaitRoutine await_transform(Routine child);
    AwaitRoutine await_transform(RoutineHandle running);
  };

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

}  // namespace engine
