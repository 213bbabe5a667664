/*
 * Warms up a fresh crowd with one 60-step walk, then walks it 60 more between an "enable" and a
 * "disable" message, so whatever listens on the control path can record the second walk alone.
 */
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include "bench/CrowdLevel.h"
namespace {
void BM_ScratchWalk(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const char* ctl = std::getenv("ZA_PERF_CTL");
  const char* ack = std::getenv("ZA_PERF_ACK");
  const int reps = std::atoi(std::getenv("ZA_SCRATCH_REPS") ? std::getenv("ZA_SCRATCH_REPS") : "1");
  auto tell = [&](const char* what) {
    if (!ctl) return;
    { std::ofstream(ctl) << what << "\n"; }
    // The closed block above has flushed the message; this read then waits for the reply.
    std::ifstream a(ack); std::string line; std::getline(a, line);
  };
  for (auto _ : state) {
    for (int rep = 0; rep < reps; ++rep) {
      bench::CrowdLevel crowd(n);
      crowd.Load();
      crowd.LaunchBullets();
      crowd.Walk(60);
      tell("enable");
      crowd.Walk(60);
      tell("disable");
    }
  }
}
BENCHMARK(BM_ScratchWalk)->Arg(100)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);
}
