#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/events/ScopedSubscription.h"
#include "platform/events/SubscriptionHost.h"

namespace engine {

// A multicast callback, raised in subscription order.
//
// Safe to change while raising: a handler unsubscribed during a raise does
// not run later in that raise; one subscribed during a raise first runs at
// the next; raises may nest. Handlers are never destroyed while any raise is
// under way, and a callback destroyed by one of its own handlers stops the
// raise there.
template <class... Args>
class Callback {
 public:
  using Id = SubscriptionHost::Id;
  using Handler = std::function<void(Args...)>;

  Callback() = default;
  ~Callback() {
    if (state_) state_->closed = true;
  }
  Callback(Callback&&) noexcept = default;
  Callback& operator=(Callback&& other) noexcept {
    if (this != &other) {
      if (state_) state_->closed = true;
      state_ = std::move(other.state_);
    }
    return *this;
  }
  // Copying would leave the copy's subscriptions unreachable by their ids.
  Callback(const Callback&) = delete;
  Callback& operator=(const Callback&) = delete;

  // Returns 0, and subscribes nothing, for an empty handler.
  Id Subscribe(Handler fn, const void* owner = nullptr) {
    if (!fn) return 0;
    State& state = EnsureState();
    const Id id = state.nextId++;
    state.entries.push_back(std::make_unique<Entry>(Entry{id, owner, std::move(fn), true}));
    ++state.live;
    return id;
  }

  // For a subscriber that may go away first.
  [[nodiscard]] ScopedSubscription SubscribeScoped(Handler fn, const void* owner = nullptr) {
    const Id id = Subscribe(std::move(fn), owner);
    if (id == 0) return {};
    return ScopedSubscription(std::weak_ptr<SubscriptionHost>(state_), id);
  }

  void Unsubscribe(Id id) {
    if (state_) state_->Unsubscribe(id);
  }

  // A null owner names nobody: handlers subscribed without one stay.
  void UnsubscribeOwner(const void* owner) {
    if (!state_ || owner == nullptr) return;
    for (auto& entry : state_->entries) {
      if (entry->alive && entry->owner == owner) state_->Kill(*entry);
    }
    state_->CompactIfIdle();
  }

  void Invoke(Args... args) {
    if (!state_ || state_->live == 0) return;
    // Kept alive by this raise even if a handler destroys the callback.
    const std::shared_ptr<State> state = state_;
    RaiseGuard guard(*state);
    // Handlers subscribed during the raise sit past this count.
    const std::size_t count = state->entries.size();
    for (std::size_t i = 0; i < count && !state->closed; ++i) {
      Entry& entry = *state->entries[i];
      if (entry.alive) entry.fn(args...);
    }
  }

  bool empty() const { return count() == 0; }
  std::size_t count() const { return state_ ? state_->live : 0; }

 private:
  struct Entry {
    Id id;
    const void* owner;
    Handler fn;
    bool alive;
  };

  struct State final : SubscriptionHost {
    // Entries are boxed so the one running keeps its address while handlers
    // subscribe and the vector grows.
    std::vector<std::unique_ptr<Entry>> entries;
    Id nextId = 1;
    std::size_t live = 0;
    int raising = 0;
    bool closed = false;

    void Unsubscribe(Id id) override {
      if (id == 0) return;
      for (auto& entry : entries) {
        if (entry->alive && entry->id == id) {
          Kill(*entry);
          break;
        }
      }
      CompactIfIdle();
    }
    void Kill(Entry& entry) {
      entry.alive = false;
      --live;
    }
    void CompactIfIdle() {
      if (raising > 0 || live == entries.size()) return;
      std::erase_if(entries, [](const std::unique_ptr<Entry>& entry) { return !entry->alive; });
    }
  };

  // Counts nested raises; the outermost one sweeps the dead entries, even
  // when a handler throws.
  struct RaiseGuard {
    explicit RaiseGuard(State& s) : state(s) { ++state.raising; }
    ~RaiseGuard() {
      --state.raising;
      state.CompactIfIdle();
    }
    RaiseGuard(const RaiseGuard&) = delete;
    RaiseGuard& operator=(const RaiseGuard&) = delete;
    State& state;
  };

  State& EnsureState() {
    if (!state_) state_ = std::make_shared<State>();
    return *state_;
  }

  std::shared_ptr<State> state_;
};

}  // namespace engine
