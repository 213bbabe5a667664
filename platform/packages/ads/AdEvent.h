#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/compat/AtomicSharedPtr.h"

namespace engine {

// An event of an ad service that other threads may subscribe to: subscribe
// and unsubscribe replace the whole subscriber list with a compare-and-swap,
// retried until it succeeds, so neither takes a lock and a raise under way
// keeps the list it started with. Raising happens on the main thread, in
// subscription order.
template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = std::uint64_t;

  AdEvent() = default;
  AdEvent(const AdEvent&) = delete;
  AdEvent& operator=(const AdEvent&) = delete;

  // Returns 0, and subscribes nothing, for an empty handler.
  Id Subscribe(Handler handler) {
    if (!handler) return 0;
    const Id id = nextId_.fetch_add(1, std::memory_order_relaxed);
    auto entry = std::make_shared<const Entry>(Entry{id, std::move(handler)});
    Replace([&](List& list) { list.push_back(entry); });
    return id;
  }

  void Unsubscribe(Id id) {
    if (id == 0) return;
    Replace([id](List& list) { std::erase_if(list, [id](const auto& entry) { return entry->id == id; }); });
  }

  void Invoke(Args... args) const {
    const std::shared_ptr<const List> snapshot = list_.load();
    if (!snapshot) return;
    for (const auto& entry : *snapshot) entry->handler(args...);
  }

  bool empty() const {
    const std::shared_ptr<const List> snapshot = list_.load();
    return !snapshot || snapshot->empty();
  }

 private:
  struct Entry {
    Id id;
    Handler handler;
  };
  using List = std::vector<std::shared_ptr<const Entry>>;

  template <class Change>
  void Replace(Change change) {
    std::shared_ptr<const List> current = list_.load();
    for (;;) {
      auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
      change(*next);
      if (list_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) return;
    }
  }

  AtomicSharedPtr<const List> list_;
  std::atomic<Id> nextId_{1};
};

}  // namespace engine
