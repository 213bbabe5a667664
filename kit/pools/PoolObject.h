#pragma once
#include "platform/core/Component.h"

namespace ZIDIV {

/// Marks an object a PoolManager pool can hold. Init runs once right after
/// the object is made, Clear when it is sent back; both switch it off unless
/// a subclass does otherwise.
class PoolObject : public engine::Component {
 public:
  /// Once, right after its pool made the object: switches it off.
  virtual void Init();
  /// When the object is sent back to its pool: switches it off.
  virtual void Clear();
};

}  // namespace ZIDIV
