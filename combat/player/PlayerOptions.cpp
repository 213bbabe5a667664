/*
 * Getters and setters go straight to the preference store and keep no copy of their own. A setter
 * reads the old value, writes the new one and raises changed only if the two differ.
 */
#include "combat/player/PlayerOptions.h"

#include <algorithm>
#include <cmath>

#include "combat/zombies/BodyPart.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"

float PlayerOptions::aimSensitivity() const {
  const float stored = world().prefs().GetFloat(AIM_SENSITIVITY_KEY, 1.f);
  // Clamping cannot bring a NaN into range, so a stored value that is not finite reads as the
  // neutral factor.
  if (!std::isfinite(stored)) return 1.f;
  return std::clamp(stored, kMinAimSensitivity, kMaxAimSensitivity);
}

void PlayerOptions::SetAimSensitivity(float factor) {
  if (!std::isfinite(factor)) return;
  factor = std::clamp(factor, kMinAimSensitivity, kMaxAimSensitivity);
  // The old value is the clamped reading, not the raw one: with 5 stored it is 2, so setting 2
  // rewrites the store without raising changed.
  const float was = aimSensitivity();
  world().prefs().SetFloat(AIM_SENSITIVITY_KEY, factor);
  if (factor != was) changed.Invoke();
}

// A missing key reads as off, and a stored number other than 0 as on.
bool PlayerOptions::Flag(const char* key) const { return world().prefs().GetInt(key, 0) != 0; }

void PlayerOptions::SetFlag(const char* key, bool on) {
  const bool was = Flag(key);
  world().prefs().SetInt(key, on ? 1 : 0);
  if (on != was) changed.Invoke();
}

bool PlayerOptions::colorBlindPalette() const { return Flag(COLOR_BLIND_PALETTE_KEY); }
void PlayerOptions::SetColorBlindPalette(bool on) {
  // This has to be read before SetFlag overwrites it. SetFlag also raises changed, so its
  // listeners run before the parts repaint.
  const bool was = colorBlindPalette();
  SetFlag(COLOR_BLIND_PALETTE_KEY, on);
  // Parts on screen repaint now, not at their next hit.
  if (on != was) {
    for (BodyPart* part : world().FindObjectsOfType<BodyPart>()) part->RefreshColor();
  }
}
bool PlayerOptions::leftHanded() const { return Flag(LEFT_HANDED_KEY); }
void PlayerOptions::SetLeftHanded(bool on) { SetFlag(LEFT_HANDED_KEY, on); }
bool PlayerOptions::reduceMotion() const { return Flag(REDUCE_MOTION_KEY); }
void PlayerOptions::SetReduceMotion(bool on) { SetFlag(REDUCE_MOTION_KEY, on); }

std::pair<engine::Color, engine::Color> PlayerOptions::HealthColors(engine::Color full, engine::Color zero) const {
  if (!colorBlindPalette()) return {full, zero};
  return {kColorBlindFullHealth.WithAlpha(full.a), kColorBlindNoHealth.WithAlpha(zero.a)};
}
