#pragma once
#include <vector>

#include "kit/pools/Pool.h"
#include "platform/scene/DataAsset.h"

namespace ZIDIV {

/// The pools a PoolManager keeps, in pool-index order.
class PoolManagerSettings : public engine::DataAsset {
 public:
  std::vector<Pool> pools;  ///<  the pools' recipes, in pool-index order
};

}  // namespace ZIDIV
