/*
 * Maps a type to its one registered component, held by Ref so that a destroyed instance reads as
 * absent.
 */
#include "platform/packages/singleton/SingletonRegistry.h"

#include "platform/core/Log.h"

namespace engine {

Component* SingletonRegistry::Find(std::type_index type) const {
  auto it = instances_.find(type);
  if (it == instances_.end()) return nullptr;
  Component* instance = it->second.get();
  return instance && !instance->destroying() ? instance : nullptr;
}

bool SingletonRegistry::Register(std::type_index type, Component& instance) {
  // Find hides a dead or dying instance, so the assignment below may replace its entry.
  if (Component* current = Find(type)) return current == &instance;
  instances_[type] = &instance;
  return true;
}

void SingletonRegistry::Unregister(std::type_index type, const Component& instance) {
  auto it = instances_.find(type);
  // Only the registered instance clears the entry; a surplus one being destroyed leaves it in
  // place.
  if (it != instances_.end() && it->second.get() == &instance) instances_.erase(it);
}

std::string SingletonRegistry::ObjectNameFor(const std::type_info& type) {
  const std::string full = DemangledTypeName(type);
  const auto colon = full.rfind("::");
  return colon == std::string::npos ? full : full.substr(colon + 2);
}

}  // namespace engine
