#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "app/runner/InputRecording.h"
#include "app/runner/RunnerOptions.h"
#include "platform/input/Input.h"

// A recording played back: the run takes its settings from the header and
// plays in a fresh temporary data folder holding the header's saved data,
// so the player's own progress is never read or touched. The folder goes
// with the replay.
class Replay {
 public:
  // Loads options.replayPath and takes its settings into `options` (the
  // data folder included). Throws ContentError for a recording that cannot be played.
  explicit Replay(RunnerOptions& options);
  ~Replay();
  Replay(const Replay&) = delete;
  Replay& operator=(const Replay&) = delete;

  // What the command line asked that the recording overrides, one line each.
  const std::vector<std::string>& notes() const { return notes_; }
  const std::filesystem::path& folder() const { return folder_; }
  // Feeds the next frame; false when the tape has ended.
  bool Feed(engine::Input& input);

 private:
  InputRecording tape_;
  std::size_t next_ = 0;
  std::filesystem::path folder_;
  std::vector<std::string> notes_;
};
