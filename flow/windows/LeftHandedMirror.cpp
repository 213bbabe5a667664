/*
 * Flips a widget's anchors, pivot and position horizontally to follow the left-handed option.
 * Enabling applies the current choice and then subscribes to changes. Disabling drops the
 * subscription, and the next enabling catches up on changes missed meanwhile.
 */
#include "flow/windows/LeftHandedMirror.h"

#include "combat/player/PlayerOptions.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"

void LeftHandedMirror::OnEnable() {
  PlayerOptions& options = world().service<PlayerOptions>();
  Apply(options.leftHanded());
  watch_ = options.changed.SubscribeScoped([this] { Apply(world().service<PlayerOptions>().leftHanded()); }, this);
}

void LeftHandedMirror::OnDisable() { watch_.Reset(); }

void LeftHandedMirror::Apply(bool mirrored) {
  engine::RectTransform& rect = engine::RectTransform::Of(gameObject());
  // Captured once, before the first flip, so that going back restores the exact starting values.
  if (!captured_) {
    captured_ = true;
    anchorMin_ = rect.anchorMin();
    anchorMax_ = rect.anchorMax();
    pivot_ = rect.pivot();
    position_ = rect.anchoredPosition();
  }
  if (mirrored == mirrored_) return;
  mirrored_ = mirrored;
  if (!mirrored) {
    rect.SetAnchors(anchorMin_, anchorMax_);
    rect.SetPivot(pivot_);
    rect.SetAnchoredPosition(position_);
    return;
  }
  // Minimum and maximum trade places to stay in order: x anchors 0.7 and 0.9 become 0.1 and 0.3.
  rect.SetAnchors({1.f - anchorMax_.x, anchorMin_.y}, {1.f - anchorMin_.x, anchorMax_.y});
  rect.SetPivot({1.f - pivot_.x, pivot_.y});
  rect.SetAnchoredPosition({-position_.x, position_.y});
}
