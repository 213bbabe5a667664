#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/System.h"

namespace engine {

class VirtualCamera;

// The enabled virtual cameras of a world, so the brain finds the live one
// without a search of the scene.
class VirtualCameraRegistry : public System {
 public:
  using System::System;

  void Add(VirtualCamera& camera);
  void Remove(const VirtualCamera& camera);
  // The highest priority; among equals, the one enabled last. Null when none.
  VirtualCamera* live() const;

 private:
  struct Entry {
    Ref<VirtualCamera> camera;
    std::uint64_t enabledAt;
  };
  std::vector<Entry> cameras_;
  std::uint64_t nextStamp_ = 1;
};

}  // namespace engine
