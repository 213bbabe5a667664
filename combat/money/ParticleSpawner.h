#pragma once
#include "platform/core/Component.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Prefab.h"

// Plays one pooled particle effect where a designer-bound event asks.
class ParticleSpawner : public engine::Behaviour {
 public:
  engine::PrefabRef particlePrefab;

  void Spawn();
  void Spawn(engine::Vector3 position);
};
