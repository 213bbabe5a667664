#pragma once
#include "platform/core/WeakTransform.h"
#include "platform/packages/databank/DataValue.h"

namespace engine {

// An observable transform. The asset outlives scenes, so it holds the
// transform weakly: it reads null once the object is destroyed.
class TransformData : public DataValue<WeakTransform> {
 public:
  Transform* transform() const { return value().get(); }
};

}  // namespace engine
