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
  bool useAnim = false;  ///<  fire the animator's triggers on open and close
  bool useFade = false;  ///<  fade the canvas group's alpha on open and close
  float fadeSpeed = 0.2f;  ///< seconds of one fade
  engine::Ref<engine::Animator> anim;  ///< required with useAnim
  std::string openTrigger = "Open";  ///<  animator trigger Open fires
  std::string closeTrigger = "Close";  ///<  animator trigger Close fires
  bool enabledOnAwake = false;  ///<  the panel starts shown

 private:
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::CanvasGroup> canvasGroup;

 public:
  /// Set to scale zero each time the panel opens; the open animation may bring them back.
  std::vector<engine::WeakTransform> bouncyButtons;

  /// The creation step; a derived panel calls it from its own.
  void Awake() override;

  /// Shows the panel: enables its canvas; with useFade tweens the alpha to 1
  /// over fadeSpeed; with useAnim enables and rebinds the animator and fires
  /// openTrigger; sets the bouncy buttons to scale zero. Every step runs on
  /// each call, shown or not.
  void Open() override;
  /// Hides the panel: with useFade tweens the alpha to 0 (and disables the
  /// canvas when it ends); with useAnim fires closeTrigger and leaves the
  /// hiding to the animator's close state; without it disables the canvas at once.
  void Close() override;

  /// The canvas on the panel's own object, found at creation (null without one).
  engine::Canvas* panelCanvas() const { return canvas.get(); }
  /// The canvas group on the panel's own object, found at creation (null without one).
  engine::CanvasGroup* panelCanvasGroup() const { return canvasGroup.get(); }

 private:
  void BouncyButtons();
  void FadeTo(float alpha, bool disableCanvasAtEnd);
  void SetCanvasEnabled(bool enabled);
};
