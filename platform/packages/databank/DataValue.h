#pragma once
#include <utility>

#include "platform/events/Callback.h"
#include "platform/scene/DataAsset.h"

namespace engine {

// An observable value of the data bank: a data asset that outlives scenes,
// so displays and stores can watch it while game code writes it.
//
// Every set notifies, a set that keeps the value included: an observer that
// stores or shows the value treats a set as "the value is this now".
// Observers that may go away before the asset subscribe scoped.
template <class T>
class DataValue : public DataAsset {
 public:
  const T& value() const { return value_; }
  void SetValue(T value) {
    value_ = std::move(value);
    // A copy, so an observer that sets the value again cannot change what
    // later observers of this raise are told.
    const T current = value_;
    changed.Invoke(current);
  }

  Callback<const T&> changed;

 private:
  T value_{};
};

}  // namespace engine
