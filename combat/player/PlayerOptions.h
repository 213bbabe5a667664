#pragma once
#include <utility>

#include "platform/core/System.h"
#include "platform/events/Callback.h"
#include "platform/math/Color.h"

namespace engine {
class World;
}

// The player's own choices for play, kept in the preference store under
// their keys. Each read goes to the store, so a choice shows at once and
// after a restart; a stored value out of range reads as the nearest one.
class PlayerOptions : public engine::System {
 public:
  static constexpr const char* AIM_SENSITIVITY_KEY = "AimSensitivity";
  static constexpr const char* COLOR_BLIND_PALETTE_KEY = "ColorBlindPalette";
  static constexpr const char* LEFT_HANDED_KEY = "LeftHanded";
  static constexpr const char* REDUCE_MOTION_KEY = "ReduceMotion";
  // The slider's reach around the designer's aim sensitivity.
  static constexpr float kMinAimSensitivity = 0.5f;
  static constexpr float kMaxAimSensitivity = 2.f;
  // Blue to orange: told apart with every common colour blindness.
  static constexpr engine::Color kColorBlindFullHealth{0.f, 0.447f, 0.698f, 1.f};
  static constexpr engine::Color kColorBlindNoHealth{0.902f, 0.624f, 0.f, 1.f};

  explicit PlayerOptions(engine::World& world) : System(world) {}

  // A factor on the designer's value: 1 is as designed.
  float aimSensitivity() const;
  void SetAimSensitivity(float factor);
  bool colorBlindPalette() const;
  void SetColorBlindPalette(bool on);
  bool leftHanded() const;
  void SetLeftHanded(bool on);
  // Camera shakes and other jolts stay off.
  bool reduceMotion() const;
  void SetReduceMotion(bool on);

  // The colours at full and at no health: the designer's pair, or with the
  // colour-blind palette its two ends swapped for blue and orange (the
  // designer's alpha kept).
  std::pair<engine::Color, engine::Color> HealthColors(engine::Color full, engine::Color zero) const;

  // Raised after any choice changed.
  engine::Callback<> changed;

 private:
  bool Flag(const char* key) const;
  void SetFlag(const char* key, bool on);
};
