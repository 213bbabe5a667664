#pragma once

namespace ZIDIV {

/// How the level progression is drawn: none, a bar, or the steps of a world.
enum class LevelProgressionType { None = 0, Bar = 1, Step = 2 };

}  // namespace ZIDIV
