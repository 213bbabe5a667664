#pragma once

#include <memory>

#include "platform/events/SubscriptionHost.h"

namespace engine {

// Unsubscribes on destruction. Holds the callback weakly, so either side may
// go first: a subscription that outlives its callback does nothing.
class ScopedSubscription {
 public:
  using Id = SubscriptionHost::Id;

  ScopedSubscription() = default;
  ScopedSubscription(std::weak_ptr<SubscriptionHost> host, Id id);
  ~ScopedSubscription();

  ScopedSubscription(ScopedSubscription&& other) noexcept;
  ScopedSubscription& operator=(ScopedSubscription&& other) noexcept;
  ScopedSubscription(const ScopedSubscription&) = delete;
  ScopedSubscription& operator=(const ScopedSubscription&) = delete;

  // Unsubscribes now; the object reads empty afterwards.
  void Reset();
  // Forgets the subscription without unsubscribing it.
  Id Release();

  Id id() const { return id_; }
  // True while this object holds a subscription whose callback still exists.
  bool active() const { return id_ != 0 && !host_.expired(); }

 private:
  std::weak_ptr<SubscriptionHost> host_;
  Id id_ = 0;
};

}  // namespace engine
