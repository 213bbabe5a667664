#pragma once

namespace ZIDIV {

/// The kind of a level: its pin on the progression row.
enum class LevelType { Normal = 0, Bonus = 1, Boss = 2 };

}  // namespace ZIDIV
