#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"

namespace engine {
class CanvasGroup;
}

namespace ZIDIV {

/// A start-up overlay: hidden at once, gone a tenth of a second of game time later.
class LoaderCanvas : public engine::Behaviour {
 public:
  engine::Ref<engine::CanvasGroup> canvasGroup;  ///<  the overlay's group, hidden on the first frame

  void Start() override;

 private:
  engine::Routine HideAndGo();
  void Hide();
};

}  // namespace ZIDIV
