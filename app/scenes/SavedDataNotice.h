#pragma once
#include <cstddef>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

// Lines at the top of the screen, over every scene, while this run does
// not save something (another copy of the game holds the data folder, a
// file could not be read or is newer): the player learns it, in their
// language, before counting on progress that will not be there next time.
class SavedDataNotice : public engine::Behaviour {
 public:
  // Makes the overlay; it survives scene loads.
  static SavedDataNotice* Add(engine::World& world);

  void Update() override;

  // Height of one notice's row: room for three lines of its text, as the
  // longest translations take.
  static constexpr float kRowHeight = 58;

 private:
  void Rebuild();

  engine::Ref<engine::GameObject> area_;
  engine::Ref<engine::GameObject> strip_;
  std::size_t shown_ = 0;
};
