#pragma once

namespace ZIDIV {

enum class LevelType { Normal = 0, Bonus = 1, Boss = 2 };

}  // namespace ZIDIV
