#pragma once

namespace ZIDIV {

/// The player's switches inside the saved record.
class Settings {
 public:
  bool isVibrationsOn = true;
  bool isSoundsOn = true;
};

}  // namespace ZIDIV
