#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/WeakTransform.h"
#include "platform/ui/Image.h"

namespace ZIDIV {

/// One marker of a level-progression row: a base image, a current-level and a
/// completed-level marker, and an optional boss or bonus pin. The marker
/// state and the pin state are set independently.
class LevelProgressionStep : public engine::Component {
 public:
  engine::WeakTransform parent;  ///< back to scale (1, 1, 1) whenever the step is enabled
  engine::Ref<engine::Image> levelStepImage;
  engine::Ref<engine::Image> levelStepCurrentLvlImage;
  engine::Ref<engine::Image> levelStepCompleteLvlImage;
  engine::Ref<engine::GameObject> bossPinObject;
  engine::Ref<engine::GameObject> bonusPinObject;

  void OnEnable() override;

  void DoShow(bool _b);
  void DoEmpty();
  void DoCurrent();
  void DoFill();
  void DoComplete();
  void SetNonePin();
  void SetBossPin();
  void SetBonusPin();

 private:
  void SetMarkers(bool current, bool complete);
  void SetPins(bool boss, bool bonus);
};

}  // namespace ZIDIV
