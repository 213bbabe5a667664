#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

// The game's label of the level being played: "Level 1" on a first run, one
// more per win. The stored "CurrentLevelID" counts the levels won (absent:
// none), so the label shows it plus one; the kit's LinkTMPWithPlayerPref
// reads an absent number as 1 and would open the game on "Level 2".
class LevelLabel : public engine::Behaviour {
 public:
  std::string before, after;  // the words around the number

  void Awake() override;
  void OnEnable() override { Update(); }  // right as the layer shows, not a frame later
  void Update() override;

  // The number a stored level number shows: one more, never wrapping past the largest int.
  static long long Shown(int stored);

 private:
  engine::Ref<engine::Text> text_;
};
