#pragma once
#include <vector>

#include "kit/settings/SubLevel.h"

namespace ZIDIV {

/// The levels of one world, in play order.
class WorldLevel {
 public:
  std::vector<SubLevel> subLevels;  ///<  the world's levels, in play order
};

}  // namespace ZIDIV
