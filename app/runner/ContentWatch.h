#pragma once
#include <cstdint>
#include <filesystem>

// Notices when a content file changes on disk: a designer's save, seen
// within half a second. It compares the file's time and size, so an edit
// that keeps both (rare) goes unseen until the next one.
class ContentWatch {
 public:
  explicit ContentWatch(std::filesystem::path file);

  // Call each frame with the real time; true once for each change seen.
  bool Changed(double now);
  const std::filesystem::path& file() const { return file_; }

 private:
  struct Stamp {
    std::filesystem::file_time_type time{};
    std::uintmax_t size = 0;
    bool exists = false;
    bool operator==(const Stamp&) const = default;
  };
  Stamp Read() const;

  std::filesystem::path file_;
  Stamp last_;
  double nextLook_ = 0;
};
