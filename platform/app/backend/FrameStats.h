#pragma once
#include <string>
#include <vector>

namespace engine {

// Frame times and draw calls of a windowed run, for the --stats report.
class FrameStats {
 public:
  void Add(double milliseconds, int drawCalls);
  // Where a frame's time went: the engine's frame, handing the drawing to
  // the GL, and the swap (where a software GL does most of its drawing).
  void AddPhases(double update, double draw, double present);
  int frames() const { return static_cast<int>(times_.size()); }
  // Nearest rank: the smallest time at least p percent of frames took no
  // longer than; 0 with no frames.
  double Percentile(double percent) const;
  int maxDrawCalls() const { return maxDrawCalls_; }
  // The mean of each phase over the frames that gave them; zeros with none.
  struct Phases {
    double update = 0, draw = 0, present = 0;
  };
  Phases meanPhases() const;
  double meanDrawCalls() const;
  // "600 frames: p50 3.10 ms, p95 4.02 ms, p99 5.55 ms, max 9.87 ms; draw calls a frame 9.0 (at most 10);
  // mean update 1.02 ms, draw 0.51 ms, present 1.60 ms"
  std::string Report() const;

 private:
  std::vector<double> times_;
  long long drawCalls_ = 0;
  double phases_[3] = {};
  int phaseFrames_ = 0;
  int maxDrawCalls_ = 0;
};

}  // namespace engine
