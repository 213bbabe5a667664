#include "platform/packages/ads/AnalyticsLog.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/Log.h"

namespace engine {

bool AnalyticsLog::Append(const nlohmann::json& record) {
  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  // Replacing bad UTF-8 keeps one odd name from stopping the whole record.
  const std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::ofstream out(file_, std::ios::app | std::ios::binary);
  out << line;
  out.flush();
  if (!out) {
    if (!failureReported_) Log::Error("analytics: cannot append to " + file_.string());
    failureReported_ = true;
    return false;
  }
  failureReported_ = false;
  return true;
}

}  // namespace engine
