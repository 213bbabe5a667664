#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "app/runner/InputRecording.h"
#include "platform/input/InputFrame.h"

// Writes a recording: its header at once, then one line a frame.
class InputRecorder {
 public:
  // Throws ContentError when the file cannot be written.
  InputRecorder(const std::filesystem::path& file, const InputRecording::Header& header);
  void Write(const engine::InputFrame& frame);
  // False once a write failed (a full disk): the recording is incomplete.
  bool ok() const { return static_cast<bool>(out_); }
  const std::string& file() const { return file_; }

 private:
  std::string file_;
  std::ofstream out_;
};
