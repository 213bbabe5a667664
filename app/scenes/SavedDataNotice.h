#pragma once
#include <cstddef>

#include "platform/core/Component.h"

namespace engine {
class Image;
class Text;
class World;
}  // namespace engine

// A line at the top of the screen, over every scene, while this run does
// not save something (another copy of the game holds the data folder, a
// file could not be read or is newer): the player learns it before
// counting on progress that will not be there next time.
class SavedDataNotice : public engine::Behaviour {
 public:
  // Makes the overlay; it survives scene loads.
  static SavedDataNotice* Add(engine::World& world);

  void Update() override;

  engine::Text* text = nullptr;
  engine::Image* backdrop = nullptr;

 private:
  std::size_t shown_ = 0;
};
