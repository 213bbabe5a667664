/*
 * Rebuilds the label's text from the stored level number on each update, touching the text
 * component only when the result differs.
 */
#include "app/scenes/LevelLabel.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"

void LevelLabel::Awake() { text_ = GetComponent<engine::Text>(); }

void LevelLabel::Update() {
  engine::Text* text = text_.get();
  if (!text) return;
  const std::string shown = before + std::to_string(Shown(world().prefs().GetInt("CurrentLevelID", 0))) + after;
  if (text->text() != shown) text->SetText(shown);
}

// Widened before the addition, so 2147483647 shows as 2147483648.
long long LevelLabel::Shown(int stored) { return static_cast<long long>(stored) + 1; }
