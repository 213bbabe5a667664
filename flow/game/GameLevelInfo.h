#pragma once
#include "platform/packages/levels/LevelDescription.h"

// The game's level description: the scene to load and the coins its win pays.
class GameLevelInfo : public engine::LevelDescription {
 public:
  int m_coinsReward = 100;

  int CoinsReward() const { return m_coinsReward; }
};
