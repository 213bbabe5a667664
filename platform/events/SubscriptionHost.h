#pragma once

#include <cstdint>

namespace engine {

// What a ScopedSubscription needs of the callback it came from, whatever the
// callback's argument types.
class SubscriptionHost {
 public:
  using Id = std::uint64_t;

  virtual void Unsubscribe(Id id) = 0;

 protected:
  ~SubscriptionHost() = default;
};

}  // namespace engine
