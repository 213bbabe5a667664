// A warm spawn and despawn from an object pool (a template of a root and a
// child, each with a listener): the cost of the pair and the heap allocations
// it makes (none expected).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/AllocationCounter.h"
#include "platform/core/World.h"
#include "platform/loop/HeadlessStepper.h"
#include "platform/packages/pool/GameObjectPool.h"
#include "platform/packages/pool/PoolListener.h"
#include "platform/packages/pool/PrefabPools.h"
#include "platform/scene/Prefab.h"

namespace {

class Listener : public engine::Behaviour, public engine::PoolListener {
 public:
  void OnSpawn() override { ++spawns; }
  void OnDespawn() override { ++despawns; }
  int spawns = 0;
  int despawns = 0;
};

engine::PrefabRef BulletTemplate(engine::World& world) {
  return engine::MakePrefab("bullet", [&world](engine::GameObject& root) {
    root.AddComponent<Listener>();
    world.CreateGameObject("trail", &root.transform())->AddComponent<Listener>();
  });
}

void BM_PoolSpawnDespawn(benchmark::State& state) {
  engine::World world(engine::WorldSettings{"/tmp/za-bench-data", {}, 1});
  engine::HeadlessStepper stepper(world, 1.f / 60.f);
  engine::GameObjectPool* pool = world.CreateGameObject("pool")->AddComponent<engine::GameObjectPool>();
  pool->prefab = BulletTemplate(world);
  engine::GameObject* muzzle = world.CreateGameObject("muzzle");
  // Warm, as a clone in play is: it has had its first frame, and both placements were used.
  pool->Spawn(muzzle->transform());
  stepper.Step();
  pool->DespawnAll();
  pool->Despawn(pool->Spawn({1, 2, 3}, engine::Quaternion::identity()));

  const std::size_t allocsBefore = bench::AllocationCount();
  std::int64_t pairs = 0;
  for (auto _ : state) {
    engine::GameObject* clone = pool->Spawn({1, 2, 3}, engine::Quaternion::identity());
    benchmark::DoNotOptimize(clone);
    pool->Despawn(clone);
    ++pairs;
  }
  state.counters["allocs_per_pair"] =
      static_cast<double>(bench::AllocationCount() - allocsBefore) / static_cast<double>(pairs);
}
BENCHMARK(BM_PoolSpawnDespawn);

void BM_PrefabPoolsSpawnDespawn(benchmark::State& state) {
  engine::World world(engine::WorldSettings{"/tmp/za-bench-data", {}, 1});
  engine::HeadlessStepper stepper(world, 1.f / 60.f);
  engine::PrefabPools& pools = world.service<engine::PrefabPools>();
  const engine::PrefabRef effect = BulletTemplate(world);
  engine::GameObject* warm = pools.Spawn(effect);  // warm: the clone has had its first frame
  stepper.Step();
  pools.Despawn(warm);

  const std::size_t allocsBefore = bench::AllocationCount();
  std::int64_t pairs = 0;
  for (auto _ : state) {
    engine::GameObject* clone = pools.Spawn(effect);
    benchmark::DoNotOptimize(clone);
    pools.Despawn(clone);
    ++pairs;
  }
  state.counters["allocs_per_pair"] =
      static_cast<double>(bench::AllocationCount() - allocsBefore) / static_cast<double>(pairs);
}
BENCHMARK(BM_PrefabPoolsSpawnDespawn);

}  // namespace
