/*
 * Polls a file's time, size and existence at most every half second and reports each difference
 * from the last look once.
 */
#include "app/runner/ContentWatch.h"

#include <system_error>

namespace {

constexpr double kLookEvery = 0.5;

}  // namespace

ContentWatch::ContentWatch(std::filesystem::path file) : file_(std::move(file)), last_(Read()) {}

ContentWatch::Stamp ContentWatch::Read() const {
  std::error_code error;
  Stamp stamp;
  stamp.time = std::filesystem::last_write_time(file_, error);
  // A file missing mid-save gives the empty stamp, so its return counts as another change.
  if (error) return {};
  stamp.size = std::filesystem::file_size(file_, error);
  if (error) return {};
  stamp.exists = true;
  return stamp;
}

bool ContentWatch::Changed(double now) {
  if (now < nextLook_) return false;
  nextLook_ = now + kLookEvery;
  const Stamp stamp = Read();
  if (stamp == last_) return false;
  last_ = stamp;
  return true;
}
