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
  engine::Ref<engine::Image> levelStepImage;  ///<  the base image, white
  engine::Ref<engine::Image> levelStepCurrentLvlImage;  ///<  marker of the current level
  engine::Ref<engine::Image> levelStepCompleteLvlImage;  ///<  marker of a completed level
  engine::Ref<engine::GameObject> bossPinObject;  ///<  pin of a boss level
  engine::Ref<engine::GameObject> bonusPinObject;  ///<  pin of a bonus level

  void OnEnable() override;

  /// Activates the step's own object when `_b`, else deactivates it.
  void DoShow(bool _b);
  /// A level still to come: base white, both markers hidden.
  void DoEmpty();
  /// The current level: base white, current marker shown, completed marker hidden.
  void DoCurrent();
  /// A completed level: base white, completed marker shown, current marker hidden.
  void DoFill();
  /// Same as DoFill.
  void DoComplete();
  /// Neither pin.
  void SetNonePin();
  /// The boss pin alone.
  void SetBossPin();
  /// The bonus pin alone.
  void SetBonusPin();

 private:
  void SetMarkers(bool current, bool complete);
  void SetPins(bool boss, bool bonus);
};

}  // namespace ZIDIV
