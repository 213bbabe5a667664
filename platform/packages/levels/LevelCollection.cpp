/*
 * Looks up levels in an ordered list by position or by address. NextLevel builds on IndexOf and
 * At, so it shares the warning of the one and the range check of the other.
 */
#include "platform/packages/levels/LevelCollection.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace engine {

LevelCollection::LevelRef LevelCollection::At(int index) const {
  if (index < 0 || index >= count()) return nullptr;
  return levels[static_cast<std::size_t>(index)];
}

bool LevelCollection::Contains(const LevelDescription* level) const {
  return level && std::any_of(levels.begin(), levels.end(), [level](const LevelRef& l) { return l.get() == level; });
}

int LevelCollection::IndexOf(const LevelDescription* level) const {
  // The test of `level` keeps a null argument from matching an empty entry.
  for (int i = 0; i < count(); ++i)
    if (level && levels[static_cast<std::size_t>(i)].get() == level) return i;
  Log::Warning("LevelCollection '" + name + "': level '" + (level ? level->name : std::string("<none>")) +
               "' is not in the collection");
  return -1;
}

LevelCollection::LevelRef LevelCollection::NextLevel(const LevelDescription* level, bool wrapAround) const {
  const int index = IndexOf(level);
  if (index < 0) return nullptr;
  // In a list A, B, A, C the level after A is B, since IndexOf stops at the first A. After C comes
  // A when wrapping, else null.
  if (index + 1 < count()) return At(index + 1);
  return wrapAround ? At(0) : nullptr;
}

}  // namespace engine
