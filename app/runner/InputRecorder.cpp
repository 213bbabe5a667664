/*
 * Streams a recording to disk as lines of JSON, the header first and then the frames in the order
 * they come.
 */
#include "app/runner/InputRecorder.h"

#include <nlohmann/json.hpp>

#include "app/content/ContentError.h"

InputRecorder::InputRecorder(const std::filesystem::path& file, const InputRecording::Header& header)
    : file_(file.string()), out_(file, std::ios::binary | std::ios::trunc) {
  // Flushed so that a failed write shows in the check below, before a frame is played.
  if (out_) out_ << InputRecording::HeaderLine(header) << '\n' << std::flush;
  if (!out_) throw ContentError("cannot write the recording " + file_);
}

void InputRecorder::Write(const engine::InputFrame& frame) {
  if (out_) out_ << engine::ToJson(frame).dump() << '\n';
}
