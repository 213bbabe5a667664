/*
 * Takes an effect from the world's shared pool service, hangs it under this object and places it
 * at the wanted point.
 */
#include "combat/money/ParticleSpawner.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/packages/pool/PrefabPools.h"

void ParticleSpawner::Spawn() { Spawn(transform().position()); }

void ParticleSpawner::Spawn(engine::Vector3 position) {
  engine::GameObject* effect = world().service<engine::PrefabPools>().Spawn(particlePrefab);
  effect->transform().SetParent(&transform(), true);
  // The pose is set after the parent, so reparenting cannot alter it.
  effect->transform().SetPosition(position);
  effect->transform().SetRotation(engine::Quaternion::identity());
}
