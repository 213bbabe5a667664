#pragma once
#include <filesystem>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// Appends one JSON object a line to a file, each line flushed as it is
// written, so a crash loses at most the line being written. The folder is
// made when missing. A write that fails is logged once until one succeeds.
class AnalyticsLog {
 public:
  explicit AnalyticsLog(std::filesystem::path file) : file_(std::move(file)) {}

  bool Append(const nlohmann::json& record);
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  bool failureReported_ = false;
};

}  // namespace engine
