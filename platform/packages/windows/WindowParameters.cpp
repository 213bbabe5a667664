/*
 * Holds the untyped half of the parameter store: the templates in the header convert and check
 * types, then go through Put and Slot here.
 */
#include "platform/packages/windows/WindowParameters.h"

#include "platform/core/Log.h"

namespace engine {

bool WindowParameters::Put(const std::string& key, std::any value, bool update) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(key, std::move(value));
    return true;
  }
  // Without update, putting 1 and then 2 under one key leaves 1 and returns false.
  if (!update) {
    Log::Error("WindowParameters: '" + key + "' is registered already; the first value stays");
    return false;
  }
  it->second = std::move(value);
  return true;
}

// std::map nodes do not move, so the pointer survives later insertions but not Clear.
const std::any* WindowParameters::Slot(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

void WindowParameters::RefuseDefault(const std::string& key) {
  Log::Error("WindowParameters: '" + key + "' has its type's default value; not registered");
}

void WindowParameters::ReportWrongType(std::string_view key) {
  Log::Error("WindowParameters: '" + std::string(key) + "' holds a value of another type");
}

}  // namespace engine
