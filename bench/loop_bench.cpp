// The frame loop's own cost: 10,000 active behaviours against a plain loop of
// 10,000 virtual calls doing the same work.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "platform/core/World.h"
#include "platform/loop/HeadlessStepper.h"

namespace {

constexpr int kCount = 10000;

struct Plain {
  virtual ~Plain() = default;
  virtual void Update() = 0;
};
// noinline keeps the baseline an actual call: the compiler may otherwise
// devirtualise and inline the plain loop into a bare increment.
struct PlainCounter : Plain {
  [[gnu::noinline]] void Update() override { ++ticks; }
  int ticks = 0;
};

class Ticker : public engine::Behaviour {
 public:
  void Update() override { ++ticks; }
  int ticks = 0;
};

// Both loops run in the same iteration, so the ratio is taken under the same machine load.
void BM_FrameLoopVsPlainVirtualCalls(benchmark::State& state) {
  std::vector<std::unique_ptr<Plain>> plain;
  for (int i = 0; i < kCount; ++i) plain.push_back(std::make_unique<PlainCounter>());

  engine::World world(engine::WorldSettings{"/tmp/za-bench-data", {}, 1});
  engine::HeadlessStepper stepper(world, 1.f / 60.f);
  for (int i = 0; i < kCount; ++i) world.CreateGameObject("t")->AddComponent<Ticker>();
  stepper.Step(3);  // warm: first-frame hooks done, lists settled

  using Clock = std::chrono::steady_clock;
  Clock::duration plainTime{}, loopTime{};
  const std::size_t allocsBefore = bench::AllocationCount();
  std::int64_t frames = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (auto& item : plain) item->Update();
    benchmark::ClobberMemory();
    auto t1 = Clock::now();
    stepper.Step();
    benchmark::ClobberMemory();
    auto t2 = Clock::now();
    plainTime += t1 - t0;
    loopTime += t2 - t1;
    ++frames;
  }
  const double plainUs = std::chrono::duration<double, std::micro>(plainTime).count() / frames;
  const double loopUs = std::chrono::duration<double, std::micro>(loopTime).count() / frames;
  state.counters["plain_us"] = plainUs;
  state.counters["loop_us"] = loopUs;
  state.counters["ratio"] = loopUs / plainUs;  // target: at most 2
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - allocsBefore) / static_cast<double>(frames);
}
BENCHMARK(BM_FrameLoopVsPlainVirtualCalls)->Unit(benchmark::kMicrosecond);

}  // namespace
