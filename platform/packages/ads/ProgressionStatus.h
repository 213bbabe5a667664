#pragma once
#include <string_view>

namespace engine {

// The stage of a level that a progression event reports.
enum class ProgressionStatus { Start, Complete, Fail };

constexpr std::string_view ToString(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start: return "start";
    case ProgressionStatus::Complete: return "complete";
    case ProgressionStatus::Fail: return "fail";
  }
  return "unknown";
}

}  // namespace engine
