#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/content/GameConfig.h"

namespace engine {
class AnimatorController;
}

// The zombie's animation graph for each kind: the shared one, with each blow
// struck as many times as the kind's strike costs the gun, and a crawler's
// graph starting low, crawling.
class ZombieAnimations {
 public:
  // Throws ContentError naming the file.
  static std::map<std::string, std::shared_ptr<engine::AnimatorController>> Load(const std::filesystem::path& file,
                                                                                 const GameConfig& config);
};
