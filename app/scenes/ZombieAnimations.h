#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/content/GameConfig.h"

namespace engine {
class AnimatorController;
}

// The zombie's animation graph for each kind: the shared one, with each blow
// struck as many times as the kind's strike costs the gun, and a crawler's
// graph starting low, crawling.
class ZombieAnimations {
 public:
  std::shared_ptr<engine::AnimatorController> shared;  // as the file has it
  std::map<std::string, std::shared_ptr<engine::AnimatorController>> kinds;
  // Fields the graph has no use for, placed ("zombie.json:12:7: clips[0].lenght: unknown field, ignored").
  std::vector<std::string> warnings;

  // Throws ContentError naming the file.
  static ZombieAnimations Load(const std::filesystem::path& file, const GameConfig& config);
};
