/*
 * Keeps a single pause, not a count: one unpause by its holder is enough, however many pauses were
 * asked for meanwhile.
 */
#include "flow/game/PauseGameHelper.h"

#include "platform/core/System.h"
#include "platform/core/World.h"

namespace {

// The pause's state, kept by the world rather than by the process.
struct PauseState : engine::System {
  using engine::System::System;
  bool m_isPaused = false;
  const void* m_pauseSource = nullptr;
};

}  // namespace

void PauseGameHelper::OnInitialize(engine::World& world) { ForceUnpauseGame(world); }

void PauseGameHelper::PauseGame(engine::World& world, bool pause, const void* pauseSource) {
  PauseState& state = world.service<PauseState>();
  if (pause) {
    // The first source keeps the pause: if A pauses and then B, B's unpause does nothing and A's
    // ends it.
    if (state.m_isPaused) return;
    state.m_isPaused = true;
    state.m_pauseSource = pauseSource;
    world.time().SetTimeScale(0.f);
    return;
  }
  // When nothing is paused the time scale is left untouched, so a stray unpause cannot undo a
  // scale set elsewhere.
  if (state.m_isPaused && state.m_pauseSource == pauseSource) ForceUnpauseGame(world);
}

void PauseGameHelper::ForceUnpauseGame(engine::World& world) {
  PauseState& state = world.service<PauseState>();
  state.m_isPaused = false;
  state.m_pauseSource = nullptr;
  world.time().SetTimeScale(1.f);
}

bool PauseGameHelper::IsPaused(engine::World& world) { return world.service<PauseState>().m_isPaused; }

const void* PauseGameHelper::PauseSource(engine::World& world) { return world.service<PauseState>().m_pauseSource; }
