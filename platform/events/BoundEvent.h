#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// Listeners bound by a scene recipe, the way a designer wires a button or a
// trigger. Raised in the order they were added.
template <class... Args>
class BoundEvent {
 public:
  using Listener = std::function<void(Args...)>;

  void AddListener(Listener listener) {
    if (!listener) return;
    (raising_ ? pending_ : listeners_).push_back(std::move(listener));
  }
  void RemoveAllListeners() {
    if (raising_) {
      cleared_ = true;
      pending_.clear();
    } else {
      listeners_.clear();
    }
  }

  // Raises over the list itself, without a copy: what a listener changes
  // (adds, clears) waits until the outermost raise ends, and takes effect at
  // the next raise.
  void Invoke(Args... args) const {
    if (listeners_.empty()) return;
    Raising raising(*this);
    for (std::size_t i = 0, n = listeners_.size(); i < n; ++i) listeners_[i](args...);
  }

  std::size_t listenerCount() const { return (cleared_ ? 0 : listeners_.size()) + pending_.size(); }

 private:
  // Ends a raise even when a listener throws.
  struct Raising {
    explicit Raising(const BoundEvent& event) : event_(event) { ++event_.raising_; }
    ~Raising() {
      if (--event_.raising_ == 0) event_.ApplyPending();
    }
    Raising(const Raising&) = delete;
    Raising& operator=(const Raising&) = delete;
    const BoundEvent& event_;
  };
  void ApplyPending() const {
    if (cleared_) listeners_.clear();
    cleared_ = false;
    for (Listener& l : pending_) listeners_.push_back(std::move(l));
    pending_.clear();
  }

  mutable std::vector<Listener> listeners_;
  mutable std::vector<Listener> pending_;  // added during a raise
  mutable int raising_ = 0;
  mutable bool cleared_ = false;  // cleared during a raise
};

}  // namespace engine
