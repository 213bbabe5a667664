// Navigation and animation costs: building the mesh of a 40 x 40 ground with
// a box, a frame of a walking crowd, and a frame of animators posing four
// children each, with the heap allocations a warm frame makes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/AllocationCounter.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/loop/HeadlessStepper.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/NavMeshSystem.h"

namespace {

using engine::Vector3;

// Adds sources only, so a caller must run Build() afterwards to get a mesh. The ground is 1 thick
// and centred at y = -0.5, which puts its top at 0; the box is centred at 0.5 and so stands on it,
// from 0 to 1.
void Arena(engine::World& world) {
  engine::GameObject* ground = world.CreateGameObject("Ground");
  ground->transform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<engine::NavMeshSource>(Vector3{40, 1, 40}, engine::NavMeshSource::Kind::Walkable);
  engine::GameObject* box = world.CreateGameObject("Box");
  box->transform().SetPosition({0, 0.5f, 0});
  box->AddComponent<engine::NavMeshSource>(Vector3{6, 1, 2}, engine::NavMeshSource::Kind::Obstacle);
}

// A layout's first build, in a world of its own each time.
void BM_NavMeshBuild(benchmark::State& state) {
  engine::Log::SetQuiet(true);
  int polygons = 0;
  for (auto _ : state) {
    // The inner block ends while the timer is paused, so both the making and the destruction of
    // the world stay out of the figure and Build() alone is timed.
    state.PauseTiming();
    {
      engine::World world(engine::WorldSettings{"/tmp/za-bench-data", {}, 1});
      Arena(world);
      auto& nav = world.service<engine::NavMeshSystem>();
      state.ResumeTiming();
      benchmark::DoNotOptimize(nav.Build());
      state.PauseTiming();
      polygons = nav.polygonCount();
    }
    state.ResumeTiming();
  }
  state.counters["polygons"] = polygons;
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

// The same layout built again, as at every level load of one arena.
void BM_NavMeshRebuildSameLayout(benchmark::State& state) {
  engine::Log::SetQuiet(true);
  engine::World world(engine::WorldSettings{"/tmp/za-bench-data", {}, 1});
  Arena(world);
  auto& nav = world.service<engine::NavMeshSystem>();
  // Built once before the loop, so the timed calls meet a layout this system has already seen. The
  // meshes_built counter then tells whether the repeats made new meshes.
  nav.Build();
  for (auto _ : state) benchmark::DoNotOptimize(nav.Build());
  state.counters["meshes_built"] = nav.meshesBuilt();
}
BENCHMARK(BM_NavMeshRebuildSameLayout)->Unit(benchmark::kMicrosecond);

void BM_CrowdFrame(benchmark::State& state) {
  engine::Log::SetQuiet(true);
  engine::World world(engine::WorldSettings{"/tmp/za-bench-data", {}, 1});
  engine::HeadlessStepper stepper(world, 1.f / 60.f);
  Arena(world);
  world.service<engine::NavMeshSystem>().Build();
  std::vector<engine::NavMeshAgent*> agents;
  for (int i = 0; i < state.range(0); ++i) {
    engine::GameObject* go = world.CreateGameObject("Agent");
    // Sixteen agents to a row, 2 apart, from the corner at -15, -15. Agent 17 is in column 1 of
    // row 1, at x = -13, z = -13; 64 agents fill four rows, up to z = -9, clear of the box.
    go->transform().SetPosition({-15.f + static_cast<float>(i % 16) * 2.f, 0, -15.f + static_cast<float>(i / 16) * 2.f});
    agents.push_back(go->AddComponent<engine::NavMeshAgent>());
  }
  stepper.Step();
  bool north = true;
  // The flag flips before it is used, so the first call sends the agents to z = -15 and the second
  // to z = 15. The x goals repeat after eight agents, from -8 to 6, so agents 1 and 9 share -6.
  auto sendAll = [&] {
    north = !north;
    for (std::size_t i = 0; i < agents.size(); ++i)
      agents[i]->SetDestination({static_cast<float>(i % 8) * 2.f - 8.f, 0, north ? 15.f : -15.f});
  };
  sendAll();
  // Half a second of walking passes before the allocation count is read, which leaves the cost of
  // setting out outside it.
  stepper.Step(30);

  const std::size_t allocsBefore = bench::AllocationCount();
  std::int64_t frames = 0;
  for (auto _ : state) {
    stepper.Step();
    // At 1/60 s a frame, 600 frames are ten seconds. The new orders fall inside the measured loop,
    // so their time and allocations are part of the averages.
    if (++frames % 600 == 0) sendAll();  // keep them walking
  }
  state.counters["agents"] = static_cast<double>(agents.size());
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - allocsBefore) / static_cast<double>(frames);
}
BENCHMARK(BM_CrowdFrame)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

const char* kWalk = R"({
  "parameters": [{"name": "NoLegs", "type": "bool"}],
  "clips": [{"name": "Walk", "length": 1, "loop": true, "events": [{"time": 0.5, "function": "Step"}],
             "curves": [
    {"path": "A", "property": "localEulerAngles", "keys": [{"t": 0, "value": [20, 0, 0]}, {"t": 0.5, "value": [-20, 0, 0]}, {"t": 1, "value": [20, 0, 0]}]},
    {"path": "B", "property": "localEulerAngles", "keys": [{"t": 0, "value": [-20, 0, 0]}, {"t": 0.5, "value": [20, 0, 0]}, {"t": 1, "value": [-20, 0, 0]}]},
    {"path": "C", "property": "localPosition", "interpolation": "hermite", "keys": [{"t": 0, "value": [0, 1, 0]}, {"t": 0.5, "value": [0, 1.1, 0]}, {"t": 1, "value": [0, 1, 0]}]},
    {"path": "C/D", "property": "localScale", "keys": [{"t": 0, "value": [1, 1, 1]}, {"t": 1, "value": [1.2, 1.2, 1.2]}]}]}],
  "states": [{"name": "Walk", "clip": "Walk"}, {"name": "Crawl"}],
  "transitions": [{"from": "Walk", "to": "Crawl", "conditions": [{"param": "NoLegs", "mode": "If"}]}]
})";

struct Stepper : engine::Component {
  int steps = 0;
  // The && stops at a wrong name, so steps rises for "Step" alone; the increment comes first,
  // which makes the result true from the first event on.
  bool ReceiveMessage(std::string_view f) override { return f == "Step" && ++steps; }
};

void BM_AnimatorFrame(benchmark::State& state) {
  engine::Log::SetQuiet(true);
  engine::World world(engine::WorldSettings{"/tmp/za-bench-data", {}, 1});
  engine::HeadlessStepper stepper(world, 1.f / 60.f);
  std::shared_ptr<engine::AnimatorController> controller = engine::AnimatorController::FromJson(nlohmann::json::parse(kWalk));
  for (int i = 0; i < state.range(0); ++i) {
    engine::GameObject* body = world.CreateGameObject("Body");
    // These names must match the curve paths in kWalk. C has to exist before D, which is hung
    // under it by looking C up.
    for (const char* name : {"A", "B", "C"}) world.CreateGameObject(name, &body->transform());
    world.CreateGameObject("D", body->transform().Find("C"));
    body->AddComponent<Stepper>();
    body->AddComponent<engine::Animator>(controller);
  }
  stepper.Step(3);
  const std::size_t allocsBefore = bench::AllocationCount();
  std::int64_t frames = 0;
  for (auto _ : state) {
    stepper.Step();
    ++frames;
  }
  state.counters["animators"] = static_cast<double>(state.range(0));
  // This is the sum over the whole set of animators in a frame, not a figure for one of them.
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - allocsBefore) / static_cast<double>(frames);
}
BENCHMARK(BM_AnimatorFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
