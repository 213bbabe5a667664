#pragma once
#include <memory>
#include <vector>

#include "platform/packages/levels/LevelDescription.h"
#include "platform/scene/DataAsset.h"

namespace engine {

// An ordered list of levels.
class LevelCollection : public DataAsset {
 public:
  using LevelRef = std::shared_ptr<LevelDescription>;

  std::vector<LevelRef> levels;

  int count() const { return static_cast<int>(levels.size()); }
  LevelRef At(int index) const;  // null outside the list
  bool Contains(const LevelDescription* level) const;
  // The 0-based index of the first entry that is `level`; -1, with a
  // warning in the log, when the level is not in the collection.
  int IndexOf(const LevelDescription* level) const;
  // The level after `level`; after the last, the first when `wrapAround`,
  // else null. Null (and the warning) when `level` is not in the collection.
  LevelRef NextLevel(const LevelDescription* level, bool wrapAround) const;
};

}  // namespace engine
