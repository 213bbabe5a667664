#include "combat/levels/Level.h"

#include "combat/levels/Wave.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/events/EventTrace.h"

namespace ZIDIV {

using Project_::Scripts_::Wave;

void Level::Awake() {
  _waves = gameObject().GetComponentsInChildren<Wave>();
  _candidates.reserve(_waves.size());
  for (Wave* wave : _waves) wave->onWaveFinished.Subscribe([this] { OnWaveFinished(); }, this);
}

void Level::OnInGameEnter() {
  if (_waves.empty()) return;
  _currentWave = _waves[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(_waves.size())))];
  _currentWave->StartWave();
}

void Level::OnWaveFinished() {
  ++_nbWavesFinished;
  std::vector<Wave*>& candidates = _candidates;
  candidates.clear();
  for (Wave* wave : _waves)
    if (!wave->finished && wave != _currentWave) candidates.push_back(wave);
  if (!candidates.empty()) {
    Wave* next = candidates[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(candidates.size())))];
    next->StartWave();
    _currentWave = next;
  }
  // Won only when every wave has finished: a wave finished early must not
  // end the level while the current one's zombies still walk, nor may
  // repeated reports of one wave add up to the count of all. Waves that
  // finished together report one after another: the first report wins.
  if (_won) return;
  for (Wave* wave : _waves)
    if (!wave->finished) return;
  _won = true;
  engine::Trace(world(), "level_won");
  OnWin.Invoke();
}

}  // namespace ZIDIV
