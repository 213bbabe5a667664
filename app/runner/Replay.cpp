/*
 * Turns a recording into the options and data folder a run starts from, then hands its frames to
 * the input one at a time, in order, until Feed returns false.
 */
#include "app/runner/Replay.h"

#include <stdlib.h>

#include <system_error>

#include "app/content/ContentError.h"

Replay::Replay(RunnerOptions& options) : tape_(InputRecording::Load(options.replayPath)) {
  notes_ = tape_.ApplyTo(options);
  std::error_code ec;
  std::string pattern = (std::filesystem::temp_directory_path(ec) / "zombie-arena-replay-XXXXXX").string();
  if (ec || mkdtemp(pattern.data()) == nullptr) throw ContentError("cannot make a temporary data folder for the replay");
  folder_ = pattern;
  // A constructor that throws never reaches the destructor, so the folder goes here.
  try {
    tape_.WriteData(folder_);
  } catch (...) {
    std::filesystem::remove_all(folder_, ec);
    throw;
  }
  options.dataDir = folder_.string();
}

Replay::~Replay() {
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

bool Replay::Feed(engine::Input& input) {
  if (next_ >= tape_.frames.size()) return false;
  input.FeedFrame(tape_.frames[next_++]);
  return true;
}
