#pragma once
#include <string>
#include <vector>

#include "kit/presentation/UIBehaviour.h"
#include "platform/anim/Animator.h"
#include "platform/core/Ref.h"
#include "platform/core/WeakTransform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"

/// The kit's panel: shown while the canvas on its object is enabled. Opening
/// and closing switch the canvas and, where the designer asks, fade the
/// canvas group's alpha over fadeSpeed seconds and fire the animator's
/// triggers. Neither keeps a state flag: each call runs all of its steps.
class UIBehaviourBase : public UIBehaviour {
 public:
  /// Designer values.
  bool useAnim = false;
  bool useFade = false;
  float fadeSpeed = 0.2f;  ///< seconds of one fade
  engine::Ref<engine::Animator> anim;  ///< required with useAnim
  std::string openTrigger = "Open";
  std::string closeTrigger = "Close";
  bool enabledOnAwake = false;

 private:
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::CanvasGroup> canvasGroup;

 public:
  /// Set to scale zero each time the panel opens; the open animation may bring them back.
  std::vector<engine::WeakTransform> bouncyButtons;

  /// The creation step; a derived panel calls it from its own.
  void Awake() override;

  void Open() override;
  void Close() override;

  engine::Canvas* panelCanvas() const { return canvas.get(); }
  engine::CanvasGroup* panelCanvasGroup() const { return canvasGroup.get(); }

 private:
  void BouncyButtons();
  void FadeTo(float alpha, bool disableCanvasAtEnd);
  void SetCanvasEnabled(bool enabled);
};
