/*
 * Writes a stored preference, wrapped in fixed text, into the text component that Awake caches.
 * OnEnable refreshes it once and Update repeats that only on request; both go through UpdateText,
 * which reads the store afresh.
 */
#include "flow/money/LinkTMPWithPlayerPref.h"

#include <cstdint>
#include <optional>

#include "flow/money/GeneralFloatFormat.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Text.h"

void LinkTMPWithPlayerPref::Awake() { _gui = GetComponent<engine::Text>(); }

void LinkTMPWithPlayerPref::OnEnable() { UpdateText(); }

void LinkTMPWithPlayerPref::Update() {
  if (updateInUpdate) UpdateText();
}

void LinkTMPWithPlayerPref::UpdateText() {
  const engine::PreferenceStore& prefs = world().prefs();
  std::optional<std::string> value;
  switch (type) {
    case Type::Int:
      // The sum is done in unsigned, so the largest int wraps to the lowest instead of
      // overflowing. A stored 4 shows as 5; an absent key falls back to 1 and shows as 2.
      value = std::to_string(static_cast<int>(static_cast<std::uint32_t>(prefs.GetInt(playerPrefName, 1)) + 1u));
      break;
    case Type::Float: value = FormatGeneralFloat(prefs.GetFloat(playerPrefName, 1.f) + 1.f); break;
    case Type::String: value = prefs.GetString(playerPrefName, ""); break;
  }
  if (!value) return;  // a type outside the three leaves the text as it is
  engine::Text* gui = _gui.get();
  if (!gui) {
    engine::Log::Error("LinkTMPWithPlayerPref '" + name() + "': no text on its object");
    return;
  }
  gui->SetText(before + *value + after);
}
