/*
 * Ties one subscription id to one holder: moves hand it over, and Reset, which the destructor and
 * move assignment call, unsubscribes it.
 */
#include "platform/events/ScopedSubscription.h"

#include <utility>

namespace engine {

ScopedSubscription::ScopedSubscription(std::weak_ptr<SubscriptionHost> host, Id id)
    : host_(std::move(host)), id_(id) {}

ScopedSubscription::~ScopedSubscription() { Reset(); }

// The zeroed id keeps the moved-from object's destructor from unsubscribing.
ScopedSubscription::ScopedSubscription(ScopedSubscription&& other) noexcept
    : host_(std::move(other.host_)), id_(std::exchange(other.id_, 0)) {}

ScopedSubscription& ScopedSubscription::operator=(ScopedSubscription&& other) noexcept {
  if (this != &other) {
    // Ends the subscription held so far, since its id is about to be overwritten.
    Reset();
    host_ = std::move(other.host_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void ScopedSubscription::Reset() {
  if (id_ != 0) {
    if (auto host = host_.lock()) host->Unsubscribe(id_);
  }
  host_.reset();
  id_ = 0;
}

ScopedSubscription::Id ScopedSubscription::Release() {
  host_.reset();
  return std::exchange(id_, 0);
}

}  // namespace engine
