#pragma once
#include "platform/core/Component.h"

namespace engine {

class Transform;

// Fades and locks a whole subtree of widgets. Groups multiply down the
// tree: a widget's alpha is the product of every enabled group at or above
// it, up to and including a group that ignores its parents.
class CanvasGroup : public Component {
 public:
  float alpha() const { return alpha_; }
  void SetAlpha(float alpha);  // clamped to [0, 1]
  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  // Off: presses pass through the subtree to whatever lies below.
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool ignore) { ignoreParentGroups_ = ignore; }

  // The combined settings of the groups at and above an object.
  static float AlphaAt(const Transform& at);
  static bool InteractableAt(const Transform& at);
  static bool BlocksRaycastsAt(const Transform& at);

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine
