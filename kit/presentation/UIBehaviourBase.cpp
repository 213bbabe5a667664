/*
 * Opens and closes a panel through up to three means: its canvas, a tween of the group's alpha and
 * an animator. Awake finds the canvas and the group, which the other methods then use, so a
 * derived panel must run it before opening or closing. A missing part is logged there and skipped
 * afterwards.
 */
#include "kit/presentation/UIBehaviourBase.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/packages/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"

void UIBehaviourBase::Awake() {
  canvasGroup = GetComponent<engine::CanvasGroup>();
  canvas = GetComponent<engine::Canvas>();
  if (!canvas) engine::Log::Error("Panel '" + name() + "': no canvas on its object");
  if (useFade && !canvasGroup) engine::Log::Error("Panel '" + name() + "': fades need a canvas group on its object");
  if (useAnim && !anim) engine::Log::Error("Panel '" + name() + "': useAnim is set but anim is not");

  // Must come after the lookups above, because SetCanvasEnabled does nothing while the canvas
  // reference is empty.
  SetCanvasEnabled(enabledOnAwake);
  if (useAnim) {
    // Idle until the first Open.
    if (engine::Animator* animator = anim.get()) animator->SetEnabled(false);
  }
  if (useFade) {
    // The alpha has to agree with the canvas state: a panel that starts hidden begins at 0, so its
    // first fade has a range to rise through.
    if (engine::CanvasGroup* group = canvasGroup.get()) group->SetAlpha(enabledOnAwake ? 1.f : 0.f);
  }
}

void UIBehaviourBase::SetCanvasEnabled(bool enabled) {
  if (engine::Canvas* c = canvas.get()) c->SetEnabled(enabled);
}

void UIBehaviourBase::FadeTo(float alpha, bool disableCanvasAtEnd) {
  engine::CanvasGroup* group = canvasGroup.get();
  if (!group) return;
  // The tween runs on after this call returns, so its callbacks hold Refs by value and test them
  // each time instead of keeping raw pointers or the panel itself.
  const engine::Ref<engine::CanvasGroup> target = group;
  engine::Tween fade = engine::Tweens::Float(
      *group, [target] { return target ? target->alpha() : 0.f; },
      [target](float a) {
        if (target) target->SetAlpha(a);
      },
      alpha, fadeSpeed);
  if (!disableCanvasAtEnd) return;
  const engine::Ref<engine::Canvas> hidden = canvas;
  fade.OnComplete([hidden] {
    if (hidden) hidden->SetEnabled(false);
  });
}

void UIBehaviourBase::Open() {
  SetCanvasEnabled(true);
  if (useFade) FadeTo(1.f, false);
  if (useAnim) {
    if (engine::Animator* animator = anim.get()) {
      // Awake left the animator disabled, so it is switched on before it is rebound and given its
      // trigger.
      animator->SetEnabled(true);
      animator->Rebind();
      animator->SetTrigger(openTrigger);
    }
  }
  if (!bouncyButtons.empty()) BouncyButtons();
}

void UIBehaviourBase::Close() {
  if (useFade) FadeTo(0.f, true);
  if (useAnim) {
    // The animator's close state hides the panel.
    if (engine::Animator* animator = anim.get()) animator->SetTrigger(closeTrigger);
    // Leaves before the canvas is disabled, which would hide the closing animation at once.
    return;
  }
  SetCanvasEnabled(false);
}

void UIBehaviourBase::BouncyButtons() {
  for (const engine::WeakTransform& button : bouncyButtons)
    if (engine::Transform* t = button.get()) t->SetLocalScale(engine::Vector3::zero());
}
