#pragma once
#include <string>

#include "platform/packages/ads/AdKind.h"

namespace engine {

// The full-screen ad the local SDK shows: state a renderer draws over
// everything while `visible`.
struct AdOverlay {
  bool visible = false;
  AdKind kind = AdKind::None;
  float remaining = 0.f;  // real seconds until it closes
  std::string placementName;
};

}  // namespace engine
