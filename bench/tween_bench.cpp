// One frame of 10,000 running tweens: the cost per frame and per tween, and
// the heap allocations a warm frame makes (none expected). Argument: the kind
// of every tween (0 move, 1 scale in-expo, 2 rotate, 3 getter/setter float),
// or 4 for a quarter of each.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/AllocationCounter.h"
#include "platform/core/World.h"
#include "platform/loop/HeadlessStepper.h"
#include "platform/packages/tween/Tweens.h"

namespace {

constexpr int kTweens = 10000;

class Faded : public engine::Component {
 public:
  float alpha = 1.f;
};

void BM_TweenFrame(benchmark::State& state) {
  engine::World world(engine::WorldSettings{"/tmp/za-bench-data", {}, 1});
  engine::HeadlessStepper stepper(world, 1.f / 60.f);
  namespace Tweens = engine::Tweens;
  for (int i = 0; i < kTweens; ++i) {
    engine::GameObject* go = world.CreateGameObject("t");
    const float f = static_cast<float>(i);
    switch (state.range(0) == 4 ? i % 4 : state.range(0)) {
      case 0: Tweens::Move(go->transform(), {f, 1, 2}, 1e6f); break;
      case 1: Tweens::Scale(go->transform(), 0.f, 1e6f).SetEase(engine::Ease::InExpo); break;
      case 2: Tweens::Rotate(go->transform(), {0, f, 0}, 1e6f).SetEase(engine::Ease::Linear); break;
      default: {
        Faded* faded = go->AddComponent<Faded>();
        Tweens::Float(*faded, [faded] { return faded->alpha; }, [faded](float a) { faded->alpha = a; }, 0.f, 1e6f);
      }
    }
  }
  stepper.Step(3);  // warm: start values read, lists settled

  const std::size_t allocsBefore = bench::AllocationCount();
  std::int64_t frames = 0;
  for (auto _ : state) {
    stepper.Step();
    benchmark::ClobberMemory();
    ++frames;
  }
  const double allocs = static_cast<double>(bench::AllocationCount() - allocsBefore);
  state.counters["tweens"] = static_cast<double>(world.service<engine::TweenSystem>().activeCount());
  state.counters["per_tween"] = benchmark::Counter(static_cast<double>(frames) * kTweens,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = allocs / static_cast<double>(frames);
}
BENCHMARK(BM_TweenFrame)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

}  // namespace
