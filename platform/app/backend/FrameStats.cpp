/*
 * Gathers each frame's time, draw calls and phase times, and turns them into a one-line summary.
 * Whole-frame figures and phase sums have separate counters, so frames given without phases leave
 * the phase means right. Times are kept one by one because a percentile needs them sorted.
 */
#include "platform/app/backend/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

void FrameStats::Add(double milliseconds, int drawCalls) {
  times_.push_back(milliseconds);
  drawCalls_ += drawCalls;
  maxDrawCalls_ = std::max(maxDrawCalls_, drawCalls);
}

void FrameStats::AddPhases(double update, double draw, double present) {
  phases_[0] += update;
  phases_[1] += draw;
  phases_[2] += present;
  ++phaseFrames_;
}

// Sorts a copy, so the stored times keep their order. With 10 frames, 95 percent gives rank
// ceil(9.5) = 10, index 9; 0 percent gives rank 0, which becomes index 0, the shortest time.
double FrameStats::Percentile(double percent) const {
  if (times_.empty()) return 0;
  std::vector<double> sorted = times_;
  std::sort(sorted.begin(), sorted.end());
  const double rank = std::ceil(std::clamp(percent, 0.0, 100.0) / 100.0 * static_cast<double>(sorted.size()));
  const std::size_t index = rank < 1 ? 0 : static_cast<std::size_t>(rank) - 1;
  return sorted[std::min(index, sorted.size() - 1)];
}

double FrameStats::meanDrawCalls() const {
  return times_.empty() ? 0 : static_cast<double>(drawCalls_) / static_cast<double>(times_.size());
}

FrameStats::Phases FrameStats::meanPhases() const {
  if (phaseFrames_ == 0) return {};
  const double n = phaseFrames_;
  return {phases_[0] / n, phases_[1] / n, phases_[2] / n};
}

std::string FrameStats::Report() const {
  char line[320];
  std::snprintf(line, sizeof line,
                "%d frames: p50 %.2f ms, p95 %.2f ms, p99 %.2f ms, max %.2f ms; draw calls a frame %.1f (at most %d)",
                frames(), Percentile(50), Percentile(95), Percentile(99), Percentile(100), meanDrawCalls(),
                maxDrawCalls_);
  // Copied out here because the phase text reuses the same buffer.
  std::string report = line;
  if (phaseFrames_ > 0) {
    const Phases mean = meanPhases();
    std::snprintf(line, sizeof line, "; mean update %.2f ms, draw %.2f ms, present %.2f ms", mean.update, mean.draw,
                  mean.present);
    report += line;
  }
  return report;
}

}  // namespace engine
