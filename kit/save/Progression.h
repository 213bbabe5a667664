#pragma once
#include <cstdint>

namespace ZIDIV {

/// How far the player has come, inside the saved record.
class Progression {
 public:
  std::int32_t highScore = 0;  ///<  the best score; carried in the file
  std::int64_t coins = 0;  ///<  the coin balance (the 3D coins add to it, the currency display shows it)
  std::int32_t level = 1;        ///< 1-based number of the current level
  float levelDuration = 0.f;     ///< seconds spent in the current level
};

}  // namespace ZIDIV
