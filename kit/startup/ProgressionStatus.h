/*
 * Of these states, Start and Complete make LevelProgressionEvent reset the level time.
 */
#pragma once

namespace ZIDIV::Analytics {

enum class ProgressionStatus {
  Undefined = 0,
  Start = 1,
  Complete = 2,
  Fail = 3,
};

}  // namespace ZIDIV::Analytics
