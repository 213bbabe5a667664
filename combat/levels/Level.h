#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/events/BoundEvent.h"

namespace Project_::Scripts_ {
class Wave;
}

namespace ZIDIV {

// The root of a level template: starts a random wave when play begins, another
// unfinished one at each finish, and raises OnWin once, when none is left.
class Level : public engine::Behaviour {
 public:
  engine::BoundEvent<> OnWin;

  const std::vector<Project_::Scripts_::Wave*>& waves() const { return _waves; }
  int nbWavesFinished() const { return _nbWavesFinished; }
  Project_::Scripts_::Wave* currentWave() const { return _currentWave; }

  void Awake() override;
  void OnInGameEnter();

 private:
  void OnWaveFinished();

  std::vector<Project_::Scripts_::Wave*> _waves;
  std::vector<Project_::Scripts_::Wave*> _candidates;  // the next wave's draw, its storage kept
  int _nbWavesFinished = 0;
  bool _won = false;
  Project_::Scripts_::Wave* _currentWave = nullptr;
};

}  // namespace ZIDIV
