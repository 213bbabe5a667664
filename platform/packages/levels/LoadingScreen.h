#pragma once
#include "platform/core/Component.h"
#include "platform/routines/Routine.h"

namespace engine {

// What covers the game while a level loads. The framework makes it from a
// template when a load begins, waits for FadeIn (unless `skipFadeIn`), and
// at the end waits for FadeOut and removes it. It survives the scene load
// it covers. Subclasses provide the fades; the base's end at once.
class LoadingScreen : public Behaviour {
 public:
  bool skipFadeIn = false;

  virtual Routine FadeIn();
  virtual Routine FadeOut();
};

}  // namespace engine
