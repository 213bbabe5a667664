#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class DataFolder;

// Appends one JSON object a line to a file through the data folder's
// writer, off the frame; lines reach the file in the order they came. A
// file that is not a regular file (a pipe, a device, a folder, a link to
// nothing) is never opened for writing: the lines stay unwritten this run,
// said once. A write that fails is logged once until one succeeds.
class AnalyticsLog {
 public:
  AnalyticsLog(std::filesystem::path file, DataFolder& folder);
  // Writes each line at once, with a writer of its own (tools and tests).
  explicit AnalyticsLog(std::filesystem::path file);
  ~AnalyticsLog();

  bool Append(const nlohmann::json& record);
  const std::filesystem::path& file() const { return file_; }

 private:
  bool Writable();
  class Line;

  std::filesystem::path file_;
  std::unique_ptr<DataFolder> ownFolder_;
  DataFolder& folder_;
  std::unique_ptr<Line> line_;  // a record's text, in storage kept from one to the next
  bool checked_ = false, refused_ = false;
};

}  // namespace engine
